// A rising marker drifts up and goes.
#include "enemies/ones.hpp"

void ones::on_create() {
    obj().set_rot(0);
}

void ones::on_tick() {
    obj().move_forward(2 * pf::dt());
    t -= pf::dt();
    if (t < 0) pf::remove(obj());
}
