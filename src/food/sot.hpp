// A honeycomb (tag "sot"): a large store of food lying in the meadow, left
// where a bee hive fell. Workers bite it; it repaints itself every frame and
// disappears once it is empty.
#pragma once

#include <string>

#include "platform/api.hpp"

struct sot : pf::Script<sot> {
    static constexpr const char* kType = "sot";

    int hp = 60;             // food left, food units
    std::string m1, m2, m3;  // pictures: full (above 40), half (21 to 40), low (1 to 20)

    void fields(pf::FieldVisitor& v) override {
        v("hp", hp);
        v("m1", m1);
        v("m2", m2);
        v("m3", m3);
    }

    void on_tick() override;
};
