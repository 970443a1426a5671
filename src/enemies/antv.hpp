// The hostile ant (tag "antv"): an ant of a rival colony that the raid
// director drops in alone. It fights like a bedbug and leaves no carcass.
#pragma once

#include "enemies/insect.hpp"

struct antv : pf::Script<antv>, enemies::insect {
    static constexpr const char* kType = "antv";
    static constexpr enemies::kind kKind{.march = 3,
                                         .wander_lo = 3,
                                         .wander_hi = 8,
                                         .ant_cooldown = 4,
                                         .anthill_damage = 1,
                                         .anthill_cooldown = 6,
                                         .wander_when_anthill_lost = false,
                                         .carcass = enemies::Carcass::None,
                                         .counter = enemies::Counter::None};

    void fields(pf::FieldVisitor& v) override { insect_fields(v); }
    void on_tick() override { insect_tick(obj(), kKind, {}); }
    void on_enter(pf::Object& other) override { insect_enter(obj(), other); }
};
