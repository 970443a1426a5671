// The expedition organiser on "EventSystem": it calls the hunters home for an
// expedition against the marked bee hive, counts the ones ready at the
// gathering point on the muster panel, and sends them off at the launch order.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct antreid : pf::Script<antreid> {
    static constexpr const char* kType = "antreid";

    pf::Ref mi;                 // the anthill (carries manager)
    pf::Ref beehom;             // the marked hive; empty when none
    int colgot = 0;  // hunters gathered and ready, kept between 0 and manager.hunters.live
    int i = 0;                  // loop index of the muster and launch loops
    pf::Ref panr;               // the muster panel: the ready text and the launch button
    pf::Ref panatc;             // a panel hidden when the muster starts (the attack panel)
    pf::Ref col;                // the ready text, "hunters ready: " + colgot + "/" + colh
    std::vector<pf::Ref> ants;  // the hunters found by the last muster or launch
    pf::Ref pancvr;             // the notice that marching hunters turned back at the cover

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("beehom", beehom);
        v("colgot", colgot);
        v("i", i);
        v("panr", panr);
        v("panatc", panatc);
        v("col", col);
        v("ants", ants);
        v("pancvr", pancvr);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("clcstart", [this] { clcstart(); });
        h("clcgo", [this] { clcgo(); });
    }

    void on_create() override;  // resumes a muster the store remembers
    void on_tick() override;    // the ready count and its text while mustering

    void clcstart();  // the muster order: every hunter home, then to the gathering point
    void clcgo();     // the launch order: the ready hunters march on the marked hive
    /// A marching hunter met unexplored ground and turned back: the player is told.
    void cover_stop();
};
