// A honeycomb shows how full it is every frame and goes once it is empty.
#include "food/sot.hpp"

void sot::on_tick() {
    if (hp <= 0) {
        pf::remove(obj());
        return;
    }
    if (!obj().sprite) return;
    obj().sprite->picture = hp > 40 ? m1 : hp > 20 ? m2 : m3;
}
