// The colony's records: the best of each figure a game-over panel tells (how
// long the colony lasted, its deliveries, insects killed, raids survived, its
// largest size and the hives it tore down), kept in the store from game to
// game. A new game leaves them; the main menu's reset erases them.
//
// The behaviour `records` shows them: the main menu tells the best time
// lasted, and scripts read its fields.
#pragma once

#include <string>

#include "platform/api.hpp"

namespace goals {

/// The figures of one game, or the best of every game.
struct Figures {
    float seconds = 0;   // time lasted, real seconds
    int deliveries = 0;  // loads brought home
    int kills = 0;       // insects killed
    int raids = 0;       // raid waves beaten
    int colony = 0;      // largest colony, ants
    int hives = 0;       // hives torn down
};

/// Which figures of a game beat the records.
struct NewRecords {
    bool seconds = false, deliveries = false, kills = false, raids = false, colony = false,
         hives = false;
    bool any() const { return seconds || deliveries || kills || raids || colony || hives; }
};

/// The records as the store keeps them.
Figures best();
/// Keeps every figure of a finished game that beats its record; says which did.
NewRecords settle(const Figures& game);
/// A time lasted as the player reads it: "12 min", or "45 s" under a minute.
std::string lasted(float seconds);
/// Erases the records (the main menu's reset).
void erase_records();

}  // namespace goals

struct records : pf::Script<records> {
    static constexpr const char* kType = "records";

    float time = 0;      // the longest a colony lasted, real seconds (store "recgtime")
    int deliveries = 0;  // the most deliveries of a game (store "receatall")
    int kills = 0;       // the most insects killed in a game (store "reckillins")
    int raids = 0;       // the most raids survived in a game (store "recraidwon")
    int colony = 0;      // the largest colony, ants (store "recbigcol")
    int hives = 0;       // the most hives torn down in a game (store "rechivedown")
    pf::Ref text;  // scene: a text that tells the best time lasted, hidden while there is none

    void fields(pf::FieldVisitor& v) override {
        v("time", time);
        v("deliveries", deliveries);
        v("kills", kills);
        v("raids", raids);
        v("colony", colony);
        v("hives", hives);
        v("text", text);
    }
    void on_create() override;
    void on_tick() override;

  private:
    void refresh();
};
