// The defender (tag "mv"): patrols around the anthill in random directions,
// turns home after six headings, fights every enemy it touches and stands its
// ground until the enemy is gone; the alarm zone sends it after intruders.
#pragma once

#include "platform/api.hpp"

struct unv : pf::Script<unv> {
    static constexpr const char* kType = "unv";

    // The defender's states, as `stat` holds them.
    enum State : int {
        kWandering = 0,  // random heading every 4 to 10 s
        kReturning = 1,  // walks straight on toward the anthill
        kChasing = 2,    // follows `v`, or walks to its last known position `tr`
        kFighting = 3,   // stands and strikes `v` every 2 s
    };

    float s = 0;             // wander timer, s until the next random heading
    float speed = 0.7f;      // forward speed, world units per second (0.7, 0.7, 0.9 by level)
    float dam = 0;           // strike cooldown, s until the next strike; runs only while fighting
    int stat = kWandering;   // state (State)
    int hp = 10;             // hit points (10, 15, 20 by level); lowered by enemies and blasts
    int dammage = 1;         // damage per strike and its hit marker: 1, 2 or 3 (by level)
    int lvl = 0;             // defender level at hatching; stored and restored only
    int pov = 0;             // random headings taken since the defender last turned home
    pf::Ref v;               // current target enemy; empty once it is removed
    pf::Ref one, two, tree;  // hit-marker templates for dammage 1, 2, 3
    pf::Vec3 tr;             // last known position of the target, world units

    void fields(pf::FieldVisitor& f) override {
        f("s", s);
        f("speed", speed);
        f("dam", dam);
        f("stat", stat);
        f("hp", hp);
        f("dammage", dammage);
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
    void engage(pf::Object& enemy);
};
