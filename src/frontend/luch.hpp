// The anthill's entrance: tapping it opens the colony's home panel, and every
// twenty-first tap (counted across restarts) offers a video advert. It also
// carries the scene's wipe switch, which erases the whole preference store
// every frame while it is set.
#pragma once

#include "platform/ads.hpp"
#include "platform/api.hpp"

struct luch : pf::Script<luch> {
    static constexpr const char* kType = "luch";

    int s = 0;        // entrance taps since the last advert attempt (store "l")
    bool ng = false;  // scene switch: erase the preference store every frame

    static constexpr int kTapsBetween = 20;  // the advert comes on the tap after this many

    void fields(pf::FieldVisitor& v) override {
        v("s", s);
        v("ng", ng);
    }
    void on_tap() override;
    void on_tick() override;

    void open();  // counts the tap and attempts the advert when it is due
    /// The ad service's result: logged, nothing else changes.
    void HandleShowResult(pf::AdResult result);
};
