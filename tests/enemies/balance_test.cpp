// How long the anthill stands against the raids in the real world scene, for
// a few kinds of player: one who orders nothing, one who keeps two defenders,
// and one who orders defenders steadily as the food allows and switches to
// repair when the anthill is hurt. The steady player must hold a long game;
// the passive one must lose (the raids are a threat, not scenery).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "colony/manager.hpp"
#include "enemies/raid.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"
#include "scenes/world.hpp"

namespace {

enum class Player { Passive, TwoDefenders, NoUpgrades, Steady };

struct Outcome {
    float game_time = 0;  // seconds of game time played
    bool fell = false;    // the anthill fell before the end
    int raids = 0;        // raids sent
    int lowest_hp = 0;    // the anthill's lowest hit points
    int most_defenders = 0;
    int killed = 0;  // insects killed ("killins")
};

/// What the player presses now, or nothing.
const char* order(Player p, const manager& c) {
    if (p == Player::Passive) return nullptr;
    const int workers = c.workers.live + c.workers.ordered, defenders = c.defenders.live + c.defenders.ordered;
    if (p == Player::TwoDefenders) return workers < 6 ? "buyr" : defenders < 2 ? "buyv" : "buyr";
    // Enough workers to feed the colony, then a defender for every two.
    const char* ant = workers < 6 ? "buyr" : defenders < (c.workers.live + 1) / 2 + 2 ? "buyv" : "buyr";
    // Once twenty workers feed it, the colony saves for the defenders' levels,
    // then the workers'.
    if (p == Player::Steady && c.workers.live >= 20 && c.onofflvlup == 0) {
        if (c.defenders.level < 2 && c.defenders.running == 0) return c.eat >= c.defenders.upprice ? "lvlupv" : nullptr;
        if (c.workers.level < 2 && c.workers.running == 0) return c.eat >= c.workers.upprice ? "lvlupr" : nullptr;
    }
    return ant;
}

Outcome play(Player p, uint64_t seed, float seconds) {
    pf::EngineConfig cfg;
    cfg.seed = seed;
    pf::Engine engine(std::move(cfg));
    keys::write_new_game();
    pf::store_set("newgame78", 1);  // the tutorial has been seen: no pause at the start
    scenes::register_all(engine);
    engine.load_scene_now(scenes::kWorld);
    pf::Object* mi = engine.find("mi");
    manager* colony = mi->get<manager>();
    raid* director = engine.find("raid")->get<raid>();
    engine.frame(0.02f);
    engine.set_timescale(3);

    Outcome out;
    out.lowest_hp = colony->hp;
    for (int frame = 0; out.game_time < seconds; ++frame) {
        if (frame % 10 == 0) {
            if (const char* o = order(p, *colony)) engine.call_handler(*mi, "manager", o);
            // The ordering players repair a hurt anthill and stop when it is whole.
            if (p >= Player::NoUpgrades && colony->recoverb == (colony->hp >= colony->maxp))
                engine.call_handler(*mi, "manager", "recover");
        }
        engine.frame(1.0f / 30);
        out.game_time += engine.dt();
        out.lowest_hp = std::min(out.lowest_hp, colony->hp);
        out.most_defenders = std::max(out.most_defenders, colony->defenders.live);
        if (colony->hp <= 0) {
            out.fell = true;
            break;
        }
        if (engine.dt() <= 0) break;  // the clock stopped for another reason
    }
    out.raids = director->colraid;
    out.killed = pf::store_int("killins");
    return out;
}

void report(const char* who, uint64_t seed, const Outcome& o) {
    std::printf(
        "%-13s seed %2llu: %s at %5.0f s, raids %2d, lowest hp %3d, defenders %2d, killed %3d\n",
        who, static_cast<unsigned long long>(seed), o.fell ? "fell " : "holds", o.game_time,
        o.raids, o.lowest_hp, o.most_defenders, o.killed);
}

// Forty minutes of game time: raids 0 to 9 (the first large wave), the big
// bedbugs and hostile ants, the first hive's bees and the first swarms.
TEST(Balance, SteadyDefendersHoldFortyMinutes) {
    const Outcome o = play(Player::Steady, 4, 2400);
    report("steady", 4, o);
    EXPECT_FALSE(o.fell);
    EXPECT_GE(o.raids, 9);
}

TEST(Balance, APassivePlayerLoses) {
    const Outcome o = play(Player::Passive, 1, 1800);
    report("passive", 1, o);
    EXPECT_TRUE(o.fell);
}

// The sweep used to tune the scene values: every player over a few seeds and
// an hour and a half. Run with --gtest_also_run_disabled_tests.
TEST(Balance, DISABLED_Sweep) {
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        report("passive", seed, play(Player::Passive, seed, 5400));
        report("two defenders", seed, play(Player::TwoDefenders, seed, 5400));
        report("no upgrades", seed, play(Player::NoUpgrades, seed, 5400));
        report("steady", seed, play(Player::Steady, seed, 5400));
    }
}

}  // namespace
