// The hunter on its own: the wander that turns home, the chase after a scout's
// enemy, the fight and what it goes back to (`statz`), the border, its strike
// and its death.
#include <gtest/gtest.h>

#include "expedition/meadow_fixture.hpp"

namespace {

using meadow_test::Meadow;

// Every suite below builds on this class. GoogleTest makes a new fixture object for each test, and
// `start()` runs in its `SetUp`, so counters, stored values and objects changed by one test do not
// reach the next. A derived suite that overrides `SetUp` must still call this one.
class Hunter : public Meadow {
  protected:
    void SetUp() override { start(); }
};

// ---- the wander ----

struct WanderCase {
    int collll;        // headings counted before the timer runs out
    int stat;          // state after it ran out
    int collll_after;  // count after it ran out
};
class Wander : public Hunter, public ::testing::WithParamInterface<WanderCase> {};

// The count is tested before it is raised. Below five, an expiry adds one and the hunter goes on
// wandering. From five up, it restarts at zero, turns home and still counts this expiry, which is
// why both returning rows end at 1. The timer is drawn anew, between 1 and 5, in both outcomes.
TEST_P(Wander, TimerExpiryTakesAHeadingOrTurnsHome) {
    const WanderCase& c = GetParam();
    unh& h = hunter({20, 10}, unh::kWandering, 45);
    h.collll = c.collll;
    // Shorter than the step below, so the timer runs out within that single step.
    h.s = 0.05f;
    step(0.1f);
    EXPECT_EQ(h.stat, c.stat);
    EXPECT_EQ(h.collll, c.collll_after);
    EXPECT_GE(h.s, 1.0f);
    EXPECT_LE(h.s, 5.0f);
    if (c.stat == unh::kReturning) {
        EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), mi->pos()), 0.5f);
    }
}

// 4 and 5 sit on either side of the limit; 9 shows that a count already past it turns the hunter
// home as well.
INSTANTIATE_TEST_SUITE_P(Expiries, Wander,
                         ::testing::Values(WanderCase{0, unh::kWandering, 1},
                                           WanderCase{4, unh::kWandering, 5},
                                           WanderCase{5, unh::kReturning, 1},
                                           WanderCase{9, unh::kReturning, 1}));

TEST_F(Hunter, TheSixthExpiryOfAFreshHunterTurnsItHome) {
    unh& h = hunter({20, 10});
    int expiries = 0;
    // The bound of ten ends the loop if the hunter never turns home, so the test fails on the
    // count instead of hanging.
    while (h.stat == unh::kWandering && expiries < 10) {
        // Each 0.05 step outlasts this 0.01, so one pass is exactly one expiry. Five passes bring
        // the count from 0 to 5 and the sixth finds it at the limit.
        h.s = 0.01f;
        step(0.05f);
        ++expiries;
    }
    EXPECT_EQ(expiries, 6);
    EXPECT_EQ(h.stat, unh::kReturning);
    EXPECT_EQ(h.collll, 1);  // the count restarts at the turn home, then counts it
}

// Half a second would use up the 0.05 timer many times over, so an unchanged `s` shows that
// nothing counts it down. The heading of 90 also stays: a returning hunter is not aimed anew at
// each step, it walks straight on, here 0.8 * 0.5 = 0.4 units.
TEST_F(Hunter, TheWanderTimerIsNotRunningWhileReturning) {
    unh& h = hunter({20, 10}, unh::kReturning, 90);
    h.s = 0.05f;
    pf::Vec3 before = h.obj().pos();
    run(0.5f);
    EXPECT_FLOAT_EQ(h.s, 0.05f);
    EXPECT_FLOAT_EQ(h.obj().rot(), 90);
    EXPECT_NEAR(pf::distance(before, h.obj().pos()), 0.8f * 0.5f, 1e-4f);
}

// ---- the chase after a scout's enemy ----

struct ScoutCase {
    int stat;   // the hunter's state when it meets the scout
    int after;  // its state afterwards
};
class MeetScout : public Hunter, public ::testing::WithParamInterface<ScoutCase> {};

TEST_P(MeetScout, OnlyAWanderingOrReturningHunterGivesChase) {
    pf::Object& enemy = idle_bee({30, 20});
    pf::Object& s = scout({20, 11}, &enemy);
    unh& h = hunter({20, 10}, GetParam().stat);
    h.on_enter(s);
    EXPECT_EQ(h.stat, GetParam().after);
    // The chasing row falls into the other branch. Its hunter was put in that state without a
    // target, so an empty `v` proves that the scout was ignored and did not start a second chase.
    if (GetParam().stat != GetParam().after) {
        EXPECT_EQ(h.v, enemy.ref());
        EXPECT_EQ(h.tr, enemy.pos());
        EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), enemy.pos()), 0.5f);
    } else {
        EXPECT_FALSE(h.v);
    }
}

INSTANTIATE_TEST_SUITE_P(States, MeetScout,
                         ::testing::Values(ScoutCase{unh::kWandering, unh::kChasing},
                                           ScoutCase{unh::kReturning, unh::kChasing},
                                           ScoutCase{unh::kChasing, unh::kChasing},
                                           ScoutCase{unh::kMustering, unh::kMustering},
                                           ScoutCase{unh::kWaiting, unh::kWaiting},
                                           ScoutCase{unh::kMarching, unh::kMarching}));

// Two ways of having no enemy: a reference whose object has died since the scout got it, and one
// that was never set. Neither may start a chase, because there would be no position to walk to.
TEST_F(Hunter, AScoutWhoseEnemyIsGoneSendsNoOne) {
    pf::Object& enemy = idle_bee({30, 20});
    pf::Object& s = scout({20, 11}, &enemy);
    pf::Object& blind = scout({20, 11}, nullptr);
    unh& h = hunter({20, 10});
    kill(enemy);
    h.on_enter(s);
    h.on_enter(blind);
    EXPECT_EQ(h.stat, unh::kWandering);
}

TEST_F(Hunter, TheChaseFollowsTheEnemyThenItsLastPlace) {
    pf::Object& enemy = idle_bee({20, 14});
    pf::Object& s = scout({20, 11}, &enemy);
    unh& h = hunter({20, 10});
    h.on_enter(s);
    enemy.set_pos({22, 14});  // it moves: the hunter turns after it
    step(0.1f);
    // `tr` is refreshed from the living enemy during the chase. Once the enemy is gone it is all
    // the hunter has left to walk to.
    EXPECT_EQ(h.tr, (pf::Vec3{22, 14, 0}));
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), enemy.pos()), 0.5f);
    kill(enemy);  // gone: the hunter walks on to where it last saw it
    ASSERT_TRUE(run_until([&] { return h.stat != unh::kChasing; }, 20));
    EXPECT_EQ(h.stat, unh::kWandering);
    EXPECT_LT(pf::distance(h.obj().pos(), {22, 14, 0}), 0.5f);
}

// ---- the fight and what comes after it ----

struct FightCase {
    const char* name;
    int stat, statz;  // before the touch
    bool hive;        // the hunter has a live hive in anthom
    const char* tag;  // what it touches
    int statz_fight;  // statz during the fight
    int stat_after;   // state once the enemy is gone
    int statz_after;
};
class Fight : public Hunter, public ::testing::WithParamInterface<FightCase> {};

// On a touch, an insect leaves in `statz` the larger of `stat` and `statz`, while a hostile ant
// writes `stat` over it. When the enemy is gone, a `statz` of 6 or 7 is resumed if the hive lives;
// otherwise the hunter goes home. A lower `statz` also means going home, and with a live hive it
// is then set to 6.
TEST_P(Fight, TheFightEndsInTheRememberedState) {
    const FightCase& c = GetParam();
    pf::Object& home = hive({40, 30});
    pf::Object& enemy = std::string(c.tag) == "v" ? idle_bee({20, 11}) : hostile_ant({20, 11});
    unh& h = hunter({20, 10}, c.stat);
    // Set before the touch, because entering the fight compares it with the current state.
    h.statz = c.statz;
    if (c.hive) h.anthom = home.ref();
    h.on_enter(enemy);
    EXPECT_EQ(h.stat, unh::kFighting);
    EXPECT_EQ(h.statz, c.statz_fight);
    EXPECT_EQ(h.v, enemy.ref());
    // The hunter does not learn of the death here; it finds its target gone in the following step
    // and leaves the fight then.
    kill(enemy);
    step(0.1f);
    EXPECT_EQ(h.stat, c.stat_after);
    EXPECT_EQ(h.statz, c.statz_after);
}

// For example, {2, 6} touched by an insect keeps 6, the larger, and marches. The same hunter
// touched by a hostile ant gets 2, goes home, and has 6 written for its next fight because the
// hive lives.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fight,
    ::testing::Values(FightCase{"WanderingGoesHome", 0, 0, false, "v", 0, 1, 0},
                      FightCase{"MarchingMarchesOn", 6, 0, true, "v", 6, 6, 6},
                      FightCase{"BesiegingBesiegesOn", 7, 0, true, "v", 7, 7, 7},
                      FightCase{"MarchWithoutHiveGoesHome", 6, 0, false, "v", 6, 1, 6},
                      FightCase{"HomeWithHiveLeavesForTheMarchLater", 1, 0, true, "v", 1, 1, 6},
                      FightCase{"StatzAboveIsKeptByAnInsect", 2, 6, true, "v", 6, 6, 6},
                      FightCase{"HostileAntOverwritesStatz", 2, 6, true, "antv", 2, 1, 6},
                      FightCase{"HostileAntDuringASiege", 7, 0, true, "antv", 7, 7, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hunter, AHostileAntMetWhileFightingSendsTheBesiegerHome) {
    pf::Object& home = hive({40, 30});
    pf::Object& insect = idle_bee({20, 11});
    pf::Object& ant = hostile_ant({21, 10});
    unh& h = hunter({20, 10}, unh::kBesieging);
    h.anthom = home.ref();
    h.on_enter(insect);
    EXPECT_EQ(h.statz, unh::kBesieging);
    h.on_enter(ant);  // statz = 3, whatever it was
    EXPECT_EQ(h.statz, unh::kFighting);
    EXPECT_EQ(h.v, ant.ref());
    // The insect is still alive beside the hunter, but `v` holds one target, the last one touched,
    // so the death of the ant alone ends the fight.
    kill(ant);
    step(0.1f);
    EXPECT_EQ(h.stat, unh::kReturning);
    EXPECT_EQ(h.statz, unh::kMarching);
    // With the hive still standing its next fight against an insect ends in the march.
    pf::Object& next = idle_bee({20, 11});
    step(0);
    h.on_enter(next);
    kill(next);
    step(0.1f);
    EXPECT_EQ(h.stat, unh::kMarching);
}

// The cooldown of 0.5 has 0.1 left after the first run, and the first strike falls before 0.6. The
// next is due two seconds later, so nothing happens up to 2.4 and the second strike falls before
// 2.7: 100, 98, 96.
TEST_F(Hunter, AFighterStandsAndStrikesEveryTwoSeconds) {
    pf::Object& enemy = idle_bee({20, 11}, 100);
    unh& h = hunter({20, 10});
    h.dam = 0.5f;
    h.damage = 2;
    h.on_enter(enemy);
    pf::Vec3 at = h.obj().pos();
    run(0.4f);
    EXPECT_EQ(enemy.get<bee>()->hp, 100);
    run(0.2f);  // the leftover cooldown runs out: the first strike
    EXPECT_EQ(enemy.get<bee>()->hp, 98);
    run(1.8f);
    EXPECT_EQ(enemy.get<bee>()->hp, 98);
    run(0.3f);
    EXPECT_EQ(enemy.get<bee>()->hp, 96);
    EXPECT_EQ(h.obj().pos(), at);
}

struct MarkerCase {
    int damage;
    const char* marker;
};
class Markers : public Hunter, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Markers, EachDamageShowsItsOwnMarkerBesideTheVictim) {
    pf::Object& enemy = idle_bee({20, 11}, 10);
    unh& h = hunter({20, 10}, unh::kWandering, 30);
    // With no cooldown left, the strike comes in the very first step.
    h.dam = 0;
    h.damage = GetParam().damage;
    h.on_enter(enemy);
    step(0.1f);
    // The marker is a copy, and the suffix in its name tells it apart from the template it was
    // made from.
    std::string name = std::string(GetParam().marker) + "(Clone)";
    pf::Object* m = engine.find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->pos(), (enemy.pos() + pf::Vec3{0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(m->rot(), h.obj().rot());
    EXPECT_EQ(enemy.get<bee>()->hp, 10 - GetParam().damage);
    EXPECT_FLOAT_EQ(h.dam, 2);
}

INSTANTIATE_TEST_SUITE_P(Damage, Markers,
                         ::testing::Values(MarkerCase{1, "one"}, MarkerCase{2, "two"},
                                           MarkerCase{3, "tree"}));

// ---- the border and the cover ----

class Border : public Hunter, public ::testing::WithParamInterface<int> {};

// The border turns the hunter home without changing its state. `statz` is only ever raised here:
// from 2, state 0 leaves it at 2 and state 7 makes it 7.
TEST_P(Border, KeepsTheStateAndRemembersIt) {
    const int stat = GetParam();
    pf::Object& edge = engine.create("border", "b");
    unh& h = hunter({20, 10}, stat, 180);
    h.statz = 2;
    h.on_enter(edge);
    EXPECT_EQ(h.stat, stat);
    EXPECT_EQ(h.statz, std::max(2, stat));
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), mi->pos()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(States, Border, ::testing::Range(0, 8));

TEST_F(Hunter, AMarcherTurnedByTheBorderFacesTheHiveAgain) {
    pf::Object& target = hive({40, 30});
    pf::Object& edge = engine.create("border", "b");
    unh& h = hunter({20, 10}, unh::kMarching);
    h.anthom = target.ref();
    h.on_enter(edge);
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), mi->pos()), 0.5f);
    // The march aims at the hive in `anthom` again on its next step, so the turn at the border
    // does not last while the state stays marching.
    step(0.1f);
    EXPECT_EQ(h.stat, unh::kMarching);
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), target.pos()), 0.5f);
}

// Unlike the border, cover changes the state too, so a marcher gives up its march.
TEST_F(Hunter, CoverSendsItHome) {
    pf::Object& cover = engine.create("akr (3)", "open");
    unh& h = hunter({20, 10}, unh::kMarching, 0);
    h.on_enter(cover);
    EXPECT_EQ(h.stat, unh::kReturning);
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), mi->pos()), 0.5f);
}

// ---- death ----

class Death : public Hunter, public ::testing::WithParamInterface<int> {};

TEST_P(Death, CountersDropAndOnlyAMusteredHunterLowersTheReadyCount) {
    const int stat = GetParam();
    unh& h = hunter({20, 10}, stat);
    // The step below destroys the hunter and leaves `h` dangling. Only this reference may be asked
    // about it afterwards.
    pf::Ref r = h.self();
    // Starting values above zero show that the counters are changed by one and not simply
    // overwritten.
    org->colgot = 2;
    engine.store().set_int("deadall", 4);
    int colm = colony->colm, colh = colony->hunters.live;
    h.hp = 0;
    step(0.1f);
    EXPECT_FALSE(r);
    EXPECT_EQ(colony->colm, colm - 1);
    EXPECT_EQ(colony->hunters.live, colh - 1);
    EXPECT_EQ(engine.store().get_int("deadall"), 5);
    // Every state from mustering upwards counts as ready, so hunters that wait, march or besiege
    // lower the number too.
    EXPECT_EQ(org->colgot, stat >= unh::kMustering ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(States, Death, ::testing::Range(0, 8));

}  // namespace
