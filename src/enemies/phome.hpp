// The spider nest "ph": indestructible, lets out one spider at a time on a
// timer that quickens as the colony grows. Its timer and its count of spiders
// survive restarts through the store ("peet", "colp").
#pragma once

#include "platform/api.hpp"

struct phome : pf::Script<phome> {
    static constexpr const char* kType = "phome";

    int col = 0;    // spiders let out minus spiders killed; may fall below 0 (store "colp")
    float t = 600;  // spawn timer, s until the next spider (store "peet")
    pf::Ref b;      // spider template
    pf::Ref mi;     // the anthill "mi" (scene, else found at creation): its colony size sets t

    void fields(pf::FieldVisitor& v) override {
        v("col", col);
        v("t", t);
        v("b", b);
        v("mi", mi);
    }
    void on_create() override;
    void on_tick() override;
};
