// The splash screen's timer: it plays the splash sound at the stored sound
// setting and, after a short delay, opens the main menu.
#pragma once

#include "platform/api.hpp"

struct loading : pf::Script<loading> {
    static constexpr const char* kType = "loading";

    pf::Ref au;   // the splash sound's audio source; volume 1 with sound on, 0 off
    float t = 0;  // seconds of scaled time until the main menu opens

    void fields(pf::FieldVisitor& v) override {
        v("au", au);
        v("t", t);
    }
    void on_create() override;
    void on_tick() override;
};
