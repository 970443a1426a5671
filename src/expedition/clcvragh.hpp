// The expedition mark on a bee hive: tapping the hive marks it as the target
// and opens the attack panel (or, while hunters already march, the notice that
// an expedition is under way); `ok` keeps the mark across a restart.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct clcvragh : pf::Script<clcvragh> {
    static constexpr const char* kType = "clcvragh";

    int ok = 0;  // 1 while this hive is the expedition's target; saved with the hive
    pf::Ref mi;  // the anthill, found by name at creation
    pf::Ref ev;  // the object "EventSystem" (carries antreid), found by name at creation

    void fields(pf::FieldVisitor& v) override {
        v("ok", ok);
        v("mi", mi);
        v("ev", ev);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("clcon", [this] { clcon(); });
    }

    void on_create() override;  // a saved target becomes the marked hive again
    void on_tap() override;     // the player taps the hive

    void clcon();  // opens the attack panel without marking a hive

  private:
    std::vector<pf::Ref> ants;  // the hunters found at the last tap
    bool m = false;             // some hunter was already marching or besieging at the tap

    void find_neighbours();  // mi and ev, by name
};
