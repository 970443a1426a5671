// The splash screen's timer: it plays the splash sound at the stored sound
// setting and, after a short delay, opens the main menu. The delay counts
// from the game's start (on a page, the time it took to load is already
// off it), and the title stays at least a moment once it is on screen, as
// a slow phone may take most of the delay to show it.
#pragma once

#include "platform/api.hpp"

struct loading : pf::Script<loading> {
    static constexpr const char* kType = "loading";

    pf::Ref au;          // the splash sound's audio source; volume 1 with sound on, 0 off
    float t = 0;         // seconds of scaled time until the main menu opens, from the start
    float least = 0;     // and at the least from the splash's first frame
    bool begun = false;  // the time before the first frame is taken off t

    void fields(pf::FieldVisitor& v) override {
        v("au", au);
        v("t", t);
        v("least", least);
        v("begun", begun);
    }
    void on_create() override;
    void on_tick() override;
};
