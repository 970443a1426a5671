// How long the anthill stands against the raids in the real world scene, for
// a few kinds of player: one who orders nothing, one who keeps two defenders,
// and one who orders defenders steadily as the food allows and switches to
// repair when the anthill is hurt. The steady player must hold a long game;
// the passive one must lose (the raids are a threat, not scenery).
#include <gtest/gtest.h>

#include "balance_players.hpp"

namespace {

using balance::Outcome;
using balance::play;
using balance::Player;
using balance::report;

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

}  // namespace
