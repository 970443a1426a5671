/*
 * Counts `t` down by each frame's time, then opens `lvl`.
 */
#include "frontend/load00.hpp"

void load00::on_tick() {
    t -= pf::dt();
    if (t <= 0) pf::load_scene(lvl);
}
