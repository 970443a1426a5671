// The swarm scheduler, on the object "EventSystem": places the first bee hive
// of a new game, launches a bee swarm from one of four launch points on a long
// timer (five in a whole game), re-creates a swarm that was on its way at the
// last save, and keeps the game's bee count.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct atacamanager : pf::Script<atacamanager> {
    static constexpr const char* kType = "atacamanager";

    int colbh = 0;              // swarms launched in this game, 0 to 5 (store "colbh77")
    float one = 500;            // swarm timer, s until the next launch attempt (store "one77")
    int colbee = 0;             // bees let out by hives minus bees killed (store "colbee77")
    pf::Vec3 vect;              // target point of the last swarm, world units
    pf::Ref roy;                // swarm template (carries roybee)
    pf::Ref BH;                 // the hive placed at a new game (carries beehome)
    std::vector<pf::Vec3> pos;  // the four launch points, world units
    pf::Vec3 bhvect;            // where the new game's hive is placed, world units

    void fields(pf::FieldVisitor& v) override {
        v("colbh", colbh);
        v("one", one);
        v("colbee", colbee);
        v("vect", vect);
        v("roy", roy);
        v("BH", BH);
        v("pos", pos);
        v("bhvect", bhvect);
    }
    void on_create() override;
    void on_tick() override;

    /// Launches a swarm toward a random point of the meadow (none after the fifth).
    void go();
};
