// A small timer that hides its own object some seconds after it was (re)armed:
// the ant-count popup closes itself with it.
#pragma once

#include "platform/api.hpp"

struct off : pf::Script<off> {
    static constexpr const char* kType = "off";

    float t = 0;  // seconds of scaled time left before the object hides itself
    int rel = 3;  // display time, seconds; t is reset to it

    void fields(pf::FieldVisitor& v) override {
        v("t", t);
        v("rel", rel);
    }
    void on_tick() override;
};
