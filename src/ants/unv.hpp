// The defender (tag "mv"): patrols around the anthill in random directions,
// turns home after six headings, fights every enemy it touches and stands its
// ground until the enemy is gone; the alarm zone sends it after intruders.
#pragma once

#include "ants/fighter.hpp"
#include "platform/api.hpp"

struct unv : pf::Script<unv>, ants::fighter {
    static constexpr const char* kType = "unv";

    // The defender's states, as `stat` holds them.
    enum State : int {
        kWandering = 0,               // random heading every 4 to 10 s
        kReturning = 1,               // walks straight on toward the anthill
        kChasing = 2,                 // follows `v`, or walks to its last known position `tr`
        kFighting = ants::kFighting,  // stands and strikes `v` every 2 s
    };

    // From the fighter: speed 0.7, 0.7, 0.9 and hp 10, 15, 20 by level; `tr`
    // is the target's last known position.
    unv() : fighter(0.7f, 10) {}

    int pov = 0;  // random headings taken since the defender last turned home

    void fields(pf::FieldVisitor& f) override {
        f("s", s);
        f("speed", speed);
        f("dam", dam);
        f("stat", stat);
        f("hp", hp);
        f("dammage", damage);
        f("lvl", lvl);
        f("pov", pov);
        f("v", v);
        f("one", one);
        f("two", two);
        f("tree", tree);
        f("tr", tr);
    }

    void on_tick() override;
    void on_enter(pf::Object& other) override;

  private:
    void die();
};
