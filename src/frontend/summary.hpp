// The game's end, summed up on the game-over panel: how long the colony
// lasted, its deliveries, the ants it lost, the insects it killed, the raids
// it survived and its largest size, with a new game and the main menu under
// them. All but the largest size are the statistics the colony and the raid
// director keep; that one is kept here, in the store, as the colony grows.
#pragma once

#include "platform/api.hpp"

struct summary : pf::Script<summary> {
    static constexpr const char* kType = "summary";

    pf::Ref mi;      // the anthill (carries manager)
    pf::Ref panel;   // the game-over panel
    pf::Ref text;    // the summary's text
    int bigcol = 0;  // the largest colony so far (store "bigcol")
    int nomf = 0;    // scene: the highest cover-piece number, reset by a new game

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("panel", panel);
        v("text", text);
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
    bool starting = false;  // the new game is written at the next tick
    void write_new_game();
};
