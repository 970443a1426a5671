// The goals' share of the scenes: the goals panel (in the main menu and the
// meadow), the records behind the menu's best time, and in the meadow the
// goal watch with its next-goal line under the counters and its chime.
#pragma once

#include "platform/engine.hpp"

namespace scenes {

/// The goals panel, hidden, bound to a new `goal_panel` object; `back` is the
/// panel it returns to (null in the menu), `mi` the anthill it pauses.
pf::Object& build_goals_panel(pf::Object* back, pf::Object* mi);

/// The meadow's goals: the watch, the next-goal line in the counters' bar,
/// the chime, the records and the panel (opened from the pause panel).
void build_world_goals(pf::SceneBuild& b);

}  // namespace scenes
