#include "persistence/carry.hpp"

#include "base/scene_number.hpp"
#include "persistence/adm.hpp"
#include "scenes/values.hpp"

void carry::fields(pf::FieldVisitor& v) {
    v("ask", ask);
    v("t", t);
    v("left", left);
}

void carry::handlers(pf::HandlerVisitor& h) {
    h("exportsave", [this] { exportsave(); });
    h("importask", [this] { importask(); });
    h("importyes", [this] { importyes(); });
    h("importno", [this] { importno(); });
}

void carry::on_create() {
    pf::show(t, false);
    news();
}

void carry::on_tick() {
    news();
    if (left <= 0) return;
    left -= pf::engine().real_dt();
    if (left <= 0) pf::show(t, false);
}

void carry::exportsave() {
    // In the meadow the colony as it stands goes into the file, not the last
    // snapshot: the snapshot is written first.
    if (pf::Object* o = pf::engine().find_any("adm"))
        if (auto* a = o->get<adm>()) a->write();
    say(pf::export_save());
}

void carry::importask() {
    pf::show(ask, true);
}

void carry::importyes() {
    pf::show(ask, false);
    const std::string why = pf::ask_import();
    if (!why.empty()) say(why);
}

void carry::importno() {
    pf::show(ask, false);
}

void carry::say(const std::string& text) {
    pf::set_text(t, text);
    pf::show(t, true);
    left = values::carry::kNoteSeconds;
}

// A save taken replaces the game in progress: nothing of the scene that ran
// it may be written over it, so the game goes back to the menu at once,
// without saving, and the menu tells of it.
void carry::news() {
    auto& n = pf::engine().import_news();
    if (!n) return;
    if (n->taken && !n->restarted) {
        n->restarted = true;
        pf::load_scene(scenes::kMenu);
        return;
    }
    say(n->text);
    n.reset();
}
