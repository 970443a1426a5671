// The scout (tag "m"): explores the meadow in random directions, remembers the
// last food item and the last enemy it touched, clears the unexplored cover,
// and after four discoveries walks back to the anthill. It never fights.
#pragma once

#include "platform/api.hpp"

struct un : pf::Script<un> {
    static constexpr const char* kType = "un";

    // The scout's states, as `stat` holds them.
    enum State : int {
        kHatched = 0,    // just hatched inside the anthill
        kReturning = 2,  // walks straight on toward the anthill
        kWandering = 3,  // a new random heading every 3 to 12 s
    };

    float s = 0;          // wander timer, s until the next random heading (frozen while returning)
    float speed = 1.3f;   // forward speed, world units per second (1.3, 1.5, 1.8 by level)
    int stat = kHatched;  // state (State)
    int hom = 0;          // discoveries (food items, cover pieces) toward the next turn home
    int e = 0;            // 1 once the scout has touched a food item; never reset
    int lvl = 0;          // scout level at hatching; stored and restored only
    pf::Vec3 etpos;       // position of the last food item touched, world units
    pf::Ref vpos;         // the last enemy touched ("v" or "antv"); empty once it is removed

    void fields(pf::FieldVisitor& v) override {
        v("s", s);
        v("speed", speed);
        v("stat", stat);
        v("hom", hom);
        v("e", e);
        v("lvl", lvl);
        v("etpos", etpos);
        v("vpos", vpos);
    }

    void on_tick() override;
    void on_enter(pf::Object& other) override;
};
