/*
 * Keeps the colony's largest size in the store and, once the panel is active, fills in the closing
 * figures and the records they beat. Each tick takes one of two paths: the normal update, or,
 * after `ng`, only the writing of a new game.
 */
#include "frontend/summary.hpp"

#include <string>

#include "base/counts.hpp"
#include "base/scene_number.hpp"
#include "colony/colony_util.hpp"
#include "colony/manager.hpp"
#include "goals/records.hpp"
#include "persistence/keys.hpp"

void summary::on_create() {
    bigcol = pf::store_int("bigcol");
}

void summary::on_tick() {
    if (starting) {
        write_new_game();
        return;
    }
    pf::Object* hill = mi.get();
    manager* c = hill ? hill->get<manager>() : nullptr;
    if (!c) return;
    // Done before the panel check, so the peak is followed during play too: with 12 stored, a
    // colony of 15 writes 15, and a later fall to 9 changes nothing.
    if (c->colm > bigcol) {
        bigcol = c->colm;
        pf::store_set("bigcol", bigcol);
    }
    pf::Object* p = panel.get();
    if (!p || !p->active()) return;
    const goals::Figures game{
        c->gtime, counts::read("eatall"),  counts::read("killins"), counts::read("raidwon"),
        bigcol,   counts::read("hivedown")};
    // The records are settled once, when the panel first shows the game's end.
    if (!settled) {
        // The result stays in a member because the text is rebuilt every tick, while settling
        // happens only on the first.
        fresh = goals::settle(game);
        settled = true;
    }
    pf::set_text(text, "The colony lasted " + colony_util::play_time(c->gtime) + " min\n" +
                           "Deliveries: " + std::to_string(pf::store_int("eatall")) + "\n" +
                           "Ants lost: " + std::to_string(pf::store_int("deadall")) + "\n" +
                           "Insects killed: " + std::to_string(pf::store_int("killins")) + "\n" +
                           "Raids survived: " + std::to_string(game.raids) + "\n" +
                           "Largest colony: " + std::to_string(bigcol) + " ants\n" +
                           "Hives torn down: " + std::to_string(game.hives));
    // Joins the beaten records with commas: deliveries and raids alone give "New record:
    // deliveries, raids survived", and none gives an empty text.
    std::string beaten;
    auto name = [&](bool b, const char* what) {
        if (b) beaten += (beaten.empty() ? "" : ", ") + std::string(what);
    };
    name(fresh.seconds, "time lasted");
    name(fresh.deliveries, "deliveries");
    name(fresh.kills, "insects killed");
    name(fresh.raids, "raids survived");
    name(fresh.colony, "largest colony");
    name(fresh.hives, "hives torn down");
    pf::set_text(fresh_text, beaten.empty() ? "" : "New record: " + beaten);
}

void summary::ng() {
    // Written at this frame's tick, after the fallen colony's own, which
    // marks every frame that there is no game to continue.
    starting = true;
    pf::load_scene(scenes::kLoading);
}

// Repeated on every tick until this scene is gone; the values are fixed, so writing them again
// does no more than the first time.
void summary::write_new_game() {
    keys::write_new_game();
    for (int n = 0; n <= nomf; ++n) pf::store_set(keys::cover_key(n), 0);
}
