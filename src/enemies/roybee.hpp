// A bee swarm: flies straight to its target point, waits there with its
// animation playing and then turns into a bee hive. While it exists it writes
// its progress into the store every frame, so a restart brings it back.
#pragma once

#include "platform/api.hpp"

struct roybee : pf::Script<roybee> {
    static constexpr const char* kType = "roybee";

    pf::Vec3 nap;   // target point, world units (z from the scene)
    int speed = 4;  // forward speed, world units per second
    pf::Ref beeh;   // the hive the swarm turns into (carries beehome)
    float t = 10;   // waiting time at the target, s

    void fields(pf::FieldVisitor& v) override {
        v("nap", nap);
        v("speed", speed);
        v("beeh", beeh);
        v("t", t);
    }
    void on_create() override;
    void on_tick() override;
};
