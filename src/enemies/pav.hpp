// The spider (tag "v"): bred by the spider nest "ph" and sent in the larger
// raids. It hits the anthill hardest; its marching state is 2 and its idle
// state 3. A dead spider leaves its carcass as it lay and lowers the nest's count.
#pragma once

#include "enemies/insect.hpp"

struct pav : pf::Script<pav>, enemies::insect {
    static constexpr const char* kType = "pav";
    static constexpr enemies::kind kKind{.march = 2,
                                         .wander_lo = 5,
                                         .wander_hi = 19,
                                         .ant_cooldown = 2,
                                         .anthill_damage = 3,
                                         .anthill_cooldown = 2,
                                         .wander_when_anthill_lost = false,
                                         .carcass = enemies::Carcass::Turned,
                                         .counter = enemies::Counter::Spiders};

    pf::Ref et;  // carcass template, copied at the death spot with the spider's rotation

    void fields(pf::FieldVisitor& v) override {
        insect_fields(v);
        v("et", et);
    }
    void on_tick() override { insect_tick(obj(), kKind, et); }
    void on_enter(pf::Object& other) override { insect_enter(obj(), other); }
};
