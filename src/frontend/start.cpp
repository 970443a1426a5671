/*
 * Runs the main menu, with the store as the link between scenes: `on_create` arranges the buttons
 * and sound from stored flags, and the button handlers change those flags or load another scene.
 * Handlers that write the store do so before they ask for the next scene. The sound setting is
 * held both in `zvint` and in the store, and the two are changed together.
 */
#include "frontend/start.hpp"

#include <climits>

#include "base/scene_number.hpp"
#include "goals/goal_list.hpp"
#include "goals/records.hpp"
#include "persistence/keys.hpp"

void start::fields(pf::FieldVisitor& v) {
    v("zvint", zvint);
    v("au", au);
    v("im", im);
    v("on", on);
    v("off", off);
    v("bt1", bt1);
    v("bt2", bt2);
    v("bt3", bt3);
    v("bt4", bt4);
    v("bt5", bt5);
    v("bt6", bt6);
    v("bt7", bt7);
    v("panel", panel);
    v("pan7", pan7);
    v("book", book);
    v("webnote", webnote);
    v("nomf", nomf);
    v("nom", nom);
}

void start::handlers(pf::HandlerVisitor& h) {
    h("one", [this] { one(); });
    h("ng", [this] { ng(); });
    h("gotovnost1", [this] { gotovnost1(); });
    h("zero", [this] { zero(); });
    h("s4", [this] { s4(); });
    h("zv", [this] { zv(); });
    h("canok", [this] { canok(); });
    h("cancall", [this] { cancall(); });
    h("openbooking", [this] { openbooking(); });
    h("ss", [this] { ss(); });
    h("exidos", [this] { exidos(); });
}

void start::set_sound(bool on_) {
    if (pf::Object* a = au.get(); a && a->audio) a->audio->volume = on_ ? 1.0f : 0.0f;
    pf::set_picture(im, on_ ? on : off);
}

void start::on_create() {
    pf::set_timescale(1);
    if (pf::store_int("sav") == 0) {
        pf::show(bt1, false);
        pf::show(bt2, false);
        pf::show(bt6, false);
        pf::show(bt3, true);
        pf::show(bt5, true);
    }
    // While "raz" reads 0 the sound is switched on and the flag set, so later starts keep the
    // player's choice. This must come before `zvint` is read below, or the menu would show the old
    // setting.
    if (pf::store_int("raz") == 0) {
        pf::store_set("zvint", 1);
        pf::store_set("raz", 1);
    }
    zvint = pf::store_int("zvint");
    set_sound(zvint != 0);
}

void start::one() {
    pf::load_scene(scenes::kLoading);
}

void start::ng() {
    keys::write_new_game();
    // Both ends are included: with `nomf` at 2, the keys for pieces 0, 1 and 2 are cleared; a
    // negative `nomf` clears none.
    for (nom = 0; nom <= nomf; ++nom) {
        pf::store_set(keys::cover_key(nom), 0);
        // With `nomf` at INT_MAX the condition could never turn false and the increment would
        // overflow, so the loop ends here after the last key.
        if (nom == INT_MAX) break;
    }
    pf::load_scene(scenes::kLoading);
}

void start::gotovnost1() {
    pf::store_set("ng", 0);
    pf::store_set("newgame78", 0);
    pf::store_set("sav", 0);
    // `recl` counts its starts under this same key, so the reset also moves the advert's count.
    pf::store_set("s", 1);
    // The reset erases the player's goals and records with the saved game.
    goals::erase();
    goals::erase_records();
    // Loading the menu afresh runs `on_create` again, which now finds "sav" at 0 and shows the
    // buttons for no saved game.
    pf::load_scene(scenes::kMenu);
}

void start::zero() {
    pf::load_scene(scenes::kMenu);
}
void start::s4() {
    pf::load_scene(scenes::kManual);
}

void start::zv() {
    if (zvint != 0) {
        zvint = 0;
        set_sound(false);
        pf::store_set("zvint", 0);
    } else {
        zvint = 1;
        set_sound(true);
        pf::store_set("zvint", 1);
    }
}

void start::canok() {
    pf::show(pan7, false);
    pf::show(panel, true);
    for (pf::Ref* b : {&bt1, &bt2, &bt4, &bt6, &bt7}) pf::show(*b, false);
}

void start::cancall() {
    pf::show(pan7, true);
    pf::show(panel, false);
    for (pf::Ref* b : {&bt1, &bt2, &bt4, &bt6, &bt7}) pf::show(*b, true);
}

void start::openbooking() {
    pf::show(book, true);
}

void start::ss() {
    const std::string page =
        pf::engine().setting("web_page", "https://antmeadow.example/community");
    if (pf::engine().open_url(page)) return;
    pf::set_text(webnote, "No browser opened. The page is at " + page);
    pf::show(webnote, true);
}

void start::exidos() {
    pf::engine().quit();
}
