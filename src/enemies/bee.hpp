// The bee (tag "v"): comes in raids, from hives and in the defensive swarm of
// a damaged hive. It fights the ants that touch it and strikes the anthill;
// a dead bee leaves an upright carcass and lowers the swarm scheduler's bee count.
#pragma once

#include "enemies/insect.hpp"

struct bee : pf::Script<bee>, enemies::insect {
    static constexpr const char* kType = "bee";
    static constexpr enemies::kind kKind{.march = 3,
                                         .wander_lo = 5,
                                         .wander_hi = 14,
                                         .ant_cooldown = 2,
                                         .anthill_damage = 1,
                                         .anthill_cooldown = 2,
                                         .wander_when_anthill_lost = true,
                                         .carcass = enemies::Carcass::Upright,
                                         .counter = enemies::Counter::Bees};

    pf::Ref et;  // carcass template, copied upright at the death spot

    void fields(pf::FieldVisitor& v) override {
        insect_fields(v);
        v("et", et);
    }
    void on_tick() override { insect_tick(obj(), kKind, et); }
    void on_enter(pf::Object& other) override { insect_enter(obj(), other); }
};
