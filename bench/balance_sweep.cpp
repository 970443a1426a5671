// The sweep that tunes the scene values: `bench_balance [SECONDS [SEED...]]`
// plays every kind of player of the balance test over the seeds (1 to 5 by
// default) for SECONDS of game time (an hour and a half by default) and
// prints one line a game: whether the anthill held, the raids, its lowest hit
// points, the most defenders and the insects killed.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "enemies/balance_players.hpp"

int main(int argc, char** argv) {
    float seconds = 5400;
    std::vector<uint64_t> seeds = {1, 2, 3, 4, 5};
    try {
        if (argc > 1) seconds = std::stof(argv[1]);
        if (argc > 2) seeds.clear();
        for (int i = 2; i < argc; ++i) seeds.push_back(std::stoull(argv[i]));
    } catch (const std::exception&) {
        seconds = 0;
    }
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: bench_balance [SECONDS [SEED...]]\n");
        return 2;
    }
    using balance::Player;
    for (uint64_t seed : seeds) {
        balance::report("passive", seed, balance::play(Player::Passive, seed, seconds));
        balance::report("two defenders", seed, balance::play(Player::TwoDefenders, seed, seconds));
        balance::report("no upgrades", seed, balance::play(Player::NoUpgrades, seed, seconds));
        balance::report("steady", seed, balance::play(Player::Steady, seed, seconds));
    }
    return 0;
}
