// What the player can afford: every button that costs food (the orders, the
// kind upgrades, the anthill upgrades and the shop's entries) is drawn dimmed,
// its price in a warning colour, while its price is above the food store. A
// press on one the store could not pay shows a brief "Need N more food" beside
// it; the press itself does what it always does (nothing, as the food is short).
//
// Prices are read from the colony each frame; nothing here keeps a copy of them.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct afford : pf::Script<afford> {
    static constexpr const char* kType = "afford";

    /// What an entry costs, read from the colony.
    enum Price : int {
        kScout = 1,  // one ant of the kind: cenam, cenar, cenav, cenah
        kWorker = 2,
        kDefender = 3,
        kHunter = 4,
        kScoutLevel = 11,  // the kind's next level: lvlcenam .. lvlcenah (none at the top)
        kWorkerLevel = 12,
        kDefenderLevel = 13,
        kHunterLevel = 14,
        kHome2 = 21,  // the anthill's level 2 and level 3
        kHome3 = 22,
    };

    pf::Ref mi;                    // the anthill (carries manager)
    std::vector<pf::Ref> bt;       // the buttons that cost food
    std::vector<int> what;         // what each costs (Price), by entry
    std::vector<pf::Ref> cap;      // the text showing each one's price (may be empty)
    std::vector<std::string> lbl;  // a caption the price is added to ("+ Scout" -> "+ Scout 6"),
                                   // or "" to leave the button's caption as it is
    pf::Ref note;                  // the "Need N more food" notice (a text)
    float t = 0;                   // seconds of real time the notice stays shown

    static constexpr uint32_t kWarning = 0xffa65cff;  // a price above the store
    static constexpr float kNoteSeconds = 1.6f;       // the notice is read at a glance

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("bt", bt);
        v("what", what);
        v("cap", cap);
        v("lbl", lbl);
        v("note", note);
        v("t", t);
    }
    void on_tick() override;

    /// What entry `price` costs now, or -1 when it is not for sale (a kind at its top level).
    int price_of(int price) const;

  private:
    int was = 0;                   // the food store at the last tick: what a press met
    std::vector<int> seen;         // each entry's price at the last tick
    std::vector<uint32_t> normal;  // each caption's own colour, taken at the first tick
};
