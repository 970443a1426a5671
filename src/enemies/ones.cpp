// A rising marker drifts up and goes.
#include "enemies/ones.hpp"

#include "ants/motion.hpp"

void ones::on_create() {
    obj().set_rot(0);
}

void ones::on_tick() {
    motion::walk(obj(), 2);  // upright: straight up the screen
    t -= pf::dt();
    if (t < 0) pf::remove(obj());
}
