// A delayed loader: after `t` seconds it opens the scene numbered `lvl`. The
// manual scene uses it to return to the main menu once the book is closed.
#pragma once

#include "platform/api.hpp"

struct load00 : pf::Script<load00> {
    static constexpr const char* kType = "load00";

    float t = 0;  // seconds of scaled time until the scene opens
    int lvl = 1;  // number of the scene to open

    void fields(pf::FieldVisitor& v) override {
        v("t", t);
        v("lvl", lvl);
    }
    void on_tick() override;
};
