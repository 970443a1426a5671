// The world snapshot object "adm": it rebuilds the meadow from the store when
// the scene starts (after the swarm scheduler, before the colony) and saves
// it while the game runs. Its two buttons, save-and-menu and save-and-quit,
// sit on the pause panel under the resume button, and under them the saved
// game as a file: export it, import one (after a question of its own).
#include "persistence/adm.hpp"
#include "persistence/carry.hpp"
#include "scenes/arrange.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

pf::Ref template_ref(const char* name) {
    pf::Object* t = pf::engine().find_template(name);
    return t ? t->ref() : pf::Ref();
}

// Export and import on the pause panel. The note of what came of them is a
// line of the panel; the question stands over the panel, modal in its turn.
void build_carry(pf::Object& pause) {
    pf::Engine& e = pf::engine();
    pf::Object& files = e.create("carry");
    auto* cr = files.add<carry>();
    ui::button("export_save", {20, 360, 195, 60}, "Export save", "", &files, "carry", "exportsave",
               &pause)
        .widget->font_size = 20;
    ui::button("import_save", {225, 360, 195, 60}, "Import save", "", &files, "carry", "importask",
               &pause)
        .widget->font_size = 20;
    pf::Object& note = ui::text("carry_note", {20, 430, 400, 40}, "", &pause, 18);
    note.set_active(false);
    cr->t = note.ref();

    pf::Object& bring =
        ui::panel("import_confirm", {-260, -105, 520, 210, 0.5f, 0.5f}, nullptr, false);
    bring.widget->modal = true;
    cr->ask = bring.ref();
    ui::text("import_confirm text", {24, 20, 472, 90},
             "Import a save from a file?\nIt replaces the game in progress.", &bring, 24);
    ui::button("import_confirm yes", {24, 126, 224, 60}, "Import", "", &files, "carry", "importyes",
               &bring);
    ui::button("import_confirm no", {272, 126, 224, 60}, "Cancel", "", &files, "carry", "importno",
               &bring);
    ui::arrange_as_column(bring, ui::Column{520});
}

}  // namespace

void build_world_persistence(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object& o = e.create("adm");
        o.init_order = kInitSnapshot;
        o.set_rot(values::snapshot::kStartRotation);
        auto* s = o.add<adm>();
        s->mash = template_ref("e");
        s->jagadka = template_ref("e2");
        s->eatb = template_ref("dropit2");
        s->eatp = template_ref("pet");
        s->m = template_ref("m");
        s->mr = template_ref("mr");
        s->mv = template_ref("mv");
        s->mh = template_ref("mh");
        s->bee = template_ref("bee");
        s->clop = template_ref("clop");
        s->pav = template_ref("pav");
        s->antv = template_ref("antv");
        s->bh = template_ref("bh");
        s->sot = template_ref("sot");
        if (pf::Object* mi = e.find_any("mi")) s->mi = mi->ref();
        for (pf::Object* d : e.objects())
            if (d->behaviour("raid")) s->read = d->ref();

        // The game-over panel's way back to the menu saves and opens it too.
        if (pf::Object* back = e.find_any("gameover menu"); back && back->widget)
            back->widget->on_click = {o.ref(), "adm", "save"};

        // The pause panel grows a row for the two saving buttons; without
        // one they go on the in-game interface root.
        pf::Object* pause = e.find_any("panelpaus");
        pf::Object* parent = pause ? pause : e.find_any("gameob");
        if (!parent) return;
        ui::Place at_save{20, 290, 195, 60}, at_quit{225, 290, 195, 60};
        if (pause && pause->widget) {
            pause->widget->y -= 40;
            pause->widget->h += 80;
        } else {
            at_save = {-420, -150, 200, 60, 1, 1};
            at_quit = {-210, -150, 200, 60, 1, 1};
        }
        // A size down from the panel's other buttons, so each caption fits beside its icon.
        ui::button("save", at_save, "Save, menu", "icon_home", &o, "adm", "save", parent)
            .widget->font_size = 20;
        ui::button("exidos", at_quit, "Save, quit", "icon_close", &o, "adm", "exidos", parent)
            .widget->font_size = 20;
        if (pause) build_carry(*pause);
    });
}

}  // namespace scenes
