// The bedbug (tag "v"), templates "clop" (raid waves) and "clop 1" (the larger
// variant, dropped in alone by the raid director). Slow to strike but hard to
// shift; a dead bedbug leaves an upright carcass.
#pragma once

#include "enemies/insect.hpp"

struct clop : pf::Script<clop>, enemies::insect {
    static constexpr const char* kType = "clop";
    static constexpr enemies::kind kKind{.march = 3,
                                         .wander_lo = 3,
                                         .wander_hi = 8,
                                         .ant_cooldown = 4,
                                         .anthill_damage = 1,
                                         .anthill_cooldown = 6,
                                         .wander_when_anthill_lost = false,
                                         .carcass = enemies::Carcass::Upright,
                                         .counter = enemies::Counter::None};

    pf::Ref et;  // carcass template, copied upright at the death spot

    void fields(pf::FieldVisitor& v) override {
        insect_fields(v);
        v("et", et);
    }
    void on_tick() override { insect_tick(obj(), kKind, et); }
    void on_enter(pf::Object& other) override { insect_enter(obj(), other); }
};
