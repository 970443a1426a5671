/*
 * Runs two countdowns together and opens the menu once both have run out.
 */
#include "frontend/loading.hpp"

#include "base/scene_number.hpp"

void loading::on_create() {
    pf::set_volume(au, pf::store_int("zvint") != 0 ? 1.0f : 0.0f);
}

void loading::on_tick() {
    if (!begun) {
        begun = true;
        // This may take t below zero; least then decides alone.
        t -= pf::engine().start_lead;
    }
    t -= pf::dt();
    least -= pf::dt();
    if (t <= 0 && least <= 0) pf::load_scene(scenes::kMenu);
}
