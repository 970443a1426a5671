/*
 * Assembles the world scene by passing one SceneBuild through its part builders in dependency
 * order.
 */
#include "scenes/world.hpp"
#include "scenes/builders.hpp"
#include "scenes/goals.hpp"

namespace scenes {

void build_world(pf::SceneBuild& b) {
    build_world_ground(b);
    build_world_food(b);
    build_world_ants(b);
    build_world_enemies(b);
    // After ground, ants and enemies: it links their objects by name, and one not found stays
    // unlinked.
    build_world_colony(b);
    build_world_expedition(b);
    build_world_frontend(b);
    build_world_persistence(b);
    build_world_goals(b);
    build_world_pages(b);
    build_world_layout(b);  // last: it arranges every part's widgets
}

}  // namespace scenes
