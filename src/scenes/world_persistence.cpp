// The world snapshot object "adm": it rebuilds the meadow from the store when
// the scene starts (after the swarm scheduler, before the colony) and saves
// it while the game runs. Its two buttons, save-and-menu and save-and-quit,
// sit on the pause panel under the resume button.
#include "persistence/adm.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

pf::Ref template_ref(const char* name) {
    pf::Object* t = pf::engine().find_template(name);
    return t ? t->ref() : pf::Ref();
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
    });
}

}  // namespace scenes
