// The goals a player chases from game to game: survive raids, grow the
// colony, tear down hives, build the anthill up, last long, gather food, and
// a few feats that ask for good play (a raid beaten without a loss). Each is
// reached once and stays reached across games, kept in the store under its
// own key; only the main menu's reset erases them.
//
// Most goals count something the current game keeps (its tally); the feats
// are marked by the world's goal watch when they happen.
#pragma once

#include <span>
#include <string>

namespace goals {

/// What a goal counts.
enum class Measure {
    Raids,        // raid waves beaten in this game, the anthill standing
    Ants,         // the largest colony of this game, ants
    Hives,        // bee hives torn down in this game
    Level,        // the anthill's level, 1 to 3
    Minutes,      // minutes the colony has lasted, real time
    Food,         // food brought home in this game, units
    CleanRaid,    // feat: a raid wave beaten without losing an ant
    DefenceOnly,  // feat: a raid wave beaten with no hunters in the colony
    CleanHive,    // feat: a hive torn down without losing a hunter
};

/// One goal of the list.
struct Goal {
    const char* key;   // store key: 1 once reached
    const char* text;  // what the player reads: "Tear down 5 hives"
    Measure measure;
    int target;  // the count that reaches it (1 for a feat)
};

/// Every goal, in the order the goals panel lists them.
std::span<const Goal> list();

/// What the current game has reached so far, one figure per counting measure.
struct Tally {
    int raids = 0;
    int ants = 0;
    int hives = 0;
    int level = 1;
    int minutes = 0;
    int food = 0;
};

/// The tally's figure for a goal's measure (0 for a feat).
int figure(const Tally& t, Measure m);
/// True when the goal's measure is a feat, reached by an event rather than a count.
bool is_feat(Measure m);

/// The tally of the saved game, read from the store (the main menu's view).
Tally saved_tally();

/// Whether the goal is reached (its store key holds 1).
bool reached(const Goal& g);
/// Marks the goal reached in the store.
void mark(const Goal& g);
/// How many goals are reached.
int reached_count();

/// "Tear down 5 hives: 1 / 5", or "Tear down 5 hives: done" once reached.
std::string progress_line(const Goal& g, const Tally& t);
/// The first goal in the list not yet reached, or null when all are.
const Goal* next(const Tally& t);

/// Erases every reached goal (the main menu's reset).
void erase();

}  // namespace goals
