// The players of the balance checks: how long the anthill stands against the
// raids in the real world scene for a player who orders nothing, one who keeps
// two defenders, one who never upgrades and one who orders defenders steadily
// as the food allows and repairs the anthill when it is hurt. The balance test
// and the balance sweep (bench/balance_sweep.cpp) play them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "colony/manager.hpp"
#include "enemies/raid.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"
#include "scenes/world.hpp"

namespace balance {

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
inline const char* order(Player p, const manager& c) {
    if (p == Player::Passive) return nullptr;
    const int workers = c.workers.live + c.workers.ordered,
              defenders = c.defenders.live + c.defenders.ordered;
    if (p == Player::TwoDefenders) return workers < 6 ? "buyr" : defenders < 2 ? "buyv" : "buyr";
    // Enough workers to feed the colony, then a defender for every two.
    const char* ant = workers < 6                                ? "buyr"
                      : defenders < (c.workers.live + 1) / 2 + 2 ? "buyv"
                                                                 : "buyr";
    // Once twenty workers feed it, the colony saves for the defenders' levels,
    // then the workers'.
    if (p == Player::Steady && c.workers.live >= 20 && c.onofflvlup == 0) {
        if (c.defenders.level < 2 && c.defenders.running == 0)
            return c.eat >= c.defenders.upprice ? "lvlupv" : nullptr;
        if (c.workers.level < 2 && c.workers.running == 0)
            return c.eat >= c.workers.upprice ? "lvlupr" : nullptr;
    }
    return ant;
}

inline Outcome play(Player p, uint64_t seed, float seconds) {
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

inline void report(const char* who, uint64_t seed, const Outcome& o) {
    std::printf(
        "%-13s seed %2llu: %s at %5.0f s, raids %2d, lowest hp %3d, defenders %2d, killed %3d\n",
        who, static_cast<unsigned long long>(seed), o.fell ? "fell " : "holds", o.game_time,
        o.raids, o.lowest_hp, o.most_defenders, o.killed);
}

}  // namespace balance
