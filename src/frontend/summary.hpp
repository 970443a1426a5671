// The game's end, summed up on the game-over panel: how long the colony
// lasted, its deliveries, the ants it lost, the insects it killed, the raids
// it survived, its largest size and the hives it tore down, with a new game
// and the main menu under them. All but the largest size are the statistics
// the colony, the raid director and the hives keep; that one is kept here, in
// the store, as the colony grows. A figure that beats the colony's record is
// marked so, and kept as the new record.
#pragma once

#include "goals/records.hpp"
#include "platform/api.hpp"

struct summary : pf::Script<summary> {
    static constexpr const char* kType = "summary";

    pf::Ref mi;      // the anthill (carries manager)
    pf::Ref panel;   // the game-over panel
    pf::Ref text;    // the summary's text
    pf::Ref fresh_text;  // the line naming the figures that beat a record
    int bigcol = 0;  // the largest colony so far (store "bigcol")
    int nomf = 0;    // scene: the highest cover-piece number, reset by a new game

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("panel", panel);
        v("text", text);
        v("fresh_text", fresh_text);
        v("bigcol", bigcol);
        v("nomf", nomf);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("ng", [this] { ng(); });
    }
    void on_create() override;
    void on_tick() override;

    void ng();  // a new game from the game-over panel, as the main menu's does

  private:
    bool starting = false;    // the new game is written at the next tick
    bool settled = false;     // the game's figures have been set against the records
    goals::NewRecords fresh;  // which of them beat a record
    void write_new_game();
};
