/*
 * Counts down t, then rearms it and hides its object.
 */
#include "colony/off.hpp"

void off::on_tick() {
    t -= pf::dt();
    if (t < 0) {
        t = static_cast<float>(rel);
        obj().set_active(false);
    }
}
