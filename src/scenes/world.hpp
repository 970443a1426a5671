// The world scene (number 3) is built by parts, one per subsystem, each in its
// own file. A later part finds what an earlier one made by name
// (engine().find_any("mi"), engine().find_template("m")).
#pragma once

#include "platform/engine.hpp"

namespace scenes {

// The order of the world scene's creation hooks, stated once (Object::init_order):
//   1. "EventSystem": the swarm scheduler reads the store flag "ng" before the
//      colony's creation hook writes 1 under it, or a new game gets no first hive.
//   2. the snapshot object: restores the meadow and sets the time scale to 1.
//   3. "mi": the colony reads its keys and sets the time scale to 1.5, which holds.
//   4. everything else (the tutorial reads the time scale the colony set).
inline constexpr int kInitEventSystem = -30;
inline constexpr int kInitSnapshot = -20;
inline constexpr int kInitHint = -15;  // the first-tap hint reads "ng" before the colony too
inline constexpr int kInitColony = -10;
inline constexpr int kInitDefault = 0;

// The parts, in the order build_world runs them: templates first, then the
// objects that link to them.
void build_world_ground(pf::SceneBuild& b);      ///< meadow ground, border, cover pieces, camera
void build_world_food(pf::SceneBuild& b);        ///< food, carcass and honeycomb templates
void build_world_ants(pf::SceneBuild& b);        ///< ant templates, hit markers, alarm zone
void build_world_enemies(pf::SceneBuild& b);     ///< insect templates, raid director, nests, swarms
void build_world_colony(pf::SceneBuild& b);      ///< the anthill "mi" and the colony's panels
void build_world_expedition(pf::SceneBuild& b);  ///< expedition panels and organiser
void build_world_frontend(
    pf::SceneBuild& b);  ///< camera swipe, speed/sound, shop, entrance, alert, minimap, summary
void build_world_persistence(pf::SceneBuild& b);  ///< the snapshot object and its buttons
void build_world_pages(pf::SceneBuild& b);   ///< the tutorial's pages and the first-tap hint, made
                                             ///< after every panel so the pages lie over them all
void build_world_layout(pf::SceneBuild& b);  ///< the interface arranged for the screen

}  // namespace scenes
