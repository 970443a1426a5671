// The standard trigger workload the engine is compared on: N agents roaming a
// 200 x 100 meadow among food, an anthill, an alarm zone and a border, every
// collider a trigger, for 2,000 fixed steps of 0.02 s. It runs twice in one
// binary: on the engine (the agents as behaviours, the areas as scene
// objects) and as a plain hand-written grid, which is the floor the engine is
// measured against. Both draw the same random numbers in the same order and
// move the agents with the same arithmetic, so their counts agree.
#pragma once

#include <cstdint>

namespace meadow {

/// What a run counted, and how long its steps took.
struct Counts {
    int64_t agent_enters = 0;   // an agent entered another agent (each side counts)
    int64_t food_enters = 0;    // an agent entered a food circle
    int64_t border_enters = 0;  // an agent entered a border strip
    int64_t alarm_enters = 0;   // an agent entered the alarm zone
    int64_t hill_steps = 0;     // steps agents spent on the anthill
    int64_t touched = 0;        // agents whose state another agent set
};

struct Run {
    Counts counts;
    double seconds = 0;  // the steps alone, not the building of the meadow
};

constexpr int kSteps = 2000;

/// The workload on the engine.
Run run_engine(int agents, int steps = kSteps);
/// The workload on the hand-written grid.
Run run_hand(int agents, int steps = kSteps);

}  // namespace meadow
