/*
 * Holds the fixed table of goals and answers questions about it: which are reached, how far a
 * tally has come and which goal to show next. Callers pass in a Tally, either from saved_tally or
 * one they filled themselves, and figure picks out the number a goal is measured by. The reached
 * state is kept only in the store under each goal's key, so nothing here is remembered between
 * calls.
 */
#include "goals/goal_list.hpp"

#include <algorithm>
#include <cmath>

#include "base/counts.hpp"
#include "platform/api.hpp"

namespace goals {

namespace {

using M = Measure;

// clang-format off
const Goal kGoals[] = {
    {"glraid5",   "Survive 5 raids",               M::Raids,   5},
    {"glraid10",  "Survive 10 raids",              M::Raids,   10},
    {"glraid25",  "Survive 25 raids",              M::Raids,   25},
    {"glant50",   "Grow to 50 ants",               M::Ants,    50},
    {"glant100",  "Grow to 100 ants",              M::Ants,    100},
    {"glant200",  "Grow to 200 ants",              M::Ants,    200},
    {"glhive1",   "Tear down a hive",              M::Hives,   1},
    {"glhive5",   "Tear down 5 hives",             M::Hives,   5},
    {"glhive20",  "Tear down 20 hives",            M::Hives,   20},
    {"gllvl2",    "Build the anthill to level 2",  M::Level,   2},
    {"gllvl3",    "Build the anthill to level 3",  M::Level,   3},
    {"glmin10",   "Last 10 minutes",               M::Minutes, 10},
    {"glmin30",   "Last 30 minutes",               M::Minutes, 30},
    {"glmin60",   "Last 60 minutes",               M::Minutes, 60},
    {"glfood1k",  "Bring home 1,000 food",         M::Food,    1000},
    {"glfood10k", "Bring home 10,000 food",        M::Food,    10000},
    {"glclean",   "Beat a raid without losing an ant",        M::CleanRaid,   1},
    {"gldef",     "Beat a raid with defenders only",          M::DefenceOnly, 1},
    {"glhunt",    "Tear down a hive without losing a hunter", M::CleanHive,   1},
};
// clang-format on

// 10000 reads "10,000".
std::string grouped(int n) {
    std::string digits = std::to_string(n < 0 ? 0 : n);
    // Commas go in from the right, so an insertion never shifts the places still to come. For
    // 10000 the only stop is i = 2; three digits or fewer get no comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
    return digits;
}

}  // namespace

// The span views a static table, so a pointer to one of its goals stays valid for the whole run.
std::span<const Goal> list() {
    return kGoals;
}

// Must name the same measures that figure leaves to its default, or a feat would be treated as a
// count stuck at 0.
bool is_feat(Measure m) {
    return m == M::CleanRaid || m == M::DefenceOnly || m == M::CleanHive;
}

int figure(const Tally& t, Measure m) {
    switch (m) {
        case M::Raids:
            return t.raids;
        case M::Ants:
            return t.ants;
        case M::Hives:
            return t.hives;
        case M::Level:
            return t.level;
        case M::Minutes:
            return t.minutes;
        case M::Food:
            return t.food;
        default:
            return 0;
    }
}

Tally saved_tally() {
    Tally t;
    t.raids = counts::read("raidwon");
    t.ants = counts::read("bigcol");
    t.hives = counts::read("hivedown");
    const int lvl = pf::store_int("lvlhome");
    t.level = lvl == 2 || lvl == 3 ? lvl : 1;
    const float s = pf::store_float("gtime");
    // The finite test and the cap come before the conversion, since turning a NaN or an oversized
    // float into an int is undefined. 150 seconds gives 2 minutes.
    t.minutes = std::isfinite(s) && s > 0 ? int(std::min(s / 60.0f, 1.0e6f)) : 0;
    t.food = counts::read("foodall");
    return t;
}

bool reached(const Goal& g) {
    return pf::store_int(g.key) == 1;
}

void mark(const Goal& g) {
    pf::store_set(g.key, 1);
}

int reached_count() {
    return int(std::count_if(std::begin(kGoals), std::end(kGoals),
                             [](const Goal& g) { return reached(g); }));
}

std::string progress_line(const Goal& g, const Tally& t) {
    std::string s = g.text;
    if (reached(g)) return s + ": done";
    if (is_feat(g.measure)) return s;
    // Capped at the target, so 7 hives toward a goal of 5 reads "5 / 5" while the goal is not yet
    // marked.
    const int now = std::min(figure(t, g.measure), g.target);
    return s + ": " + grouped(now) + " / " + grouped(g.target);
}

const Goal* next(const Tally& t) {
    // The counting goal nearest to being reached; the feats when only they remain.
    const Goal* best = nullptr;
    // Below every possible share, so a goal still at 0 is chosen over none.
    double best_share = -1;
    const Goal* feat = nullptr;
    for (const Goal& g : kGoals) {
        if (reached(g)) continue;
        if (is_feat(g.measure)) {
            if (!feat) feat = &g;
            continue;
        }
        const double share = double(std::max(0, figure(t, g.measure))) / double(g.target);
        // Strictly greater, so a tie keeps the goal earlier in the table. Level starts at 1, which
        // puts "level 2" at 0.5 from the outset; 3 raids of 5 (0.6) overtake it.
        if (share > best_share) {
            best = &g;
            best_share = share;
        }
    }
    return best ? best : feat;
}

void erase() {
    for (const Goal& g : kGoals) pf::store_set(g.key, 0);
}

}  // namespace goals
