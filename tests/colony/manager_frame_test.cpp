// The colony's clock: the hatching queue, the food spawner, play time and
// statistics, and game over.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "colony/colony_util.hpp"
#include "enemies/raid.hpp"
#include "frontend/swipe.hpp"
#include "world_fixture.hpp"

using colony_test::World;

namespace {

// Drives the loaded world scene frame by frame and checks what the manager does as time passes. A
// test sets counters and timers by hand, often a timer shorter than one step so that the next
// step() fires it, then reads the outcome from the manager, the engine, the store or the captions.
// The hatching queue runs from its head g1 to g4 and holds kind numbers. SetUp() puts the food
// timer sp out of reach, so a test that wants food has to lower sp again before each step. The
// play time format is checked on its own, without a world.
class Clock : public World {
  protected:
    void SetUp() override {
        load(colony);
        c->sp = 1e9f;  // no food unless a test asks for it
    }
    // Objects marked for removal can still be in the engine's list, so they are left out of the
    // count.
    size_t copies(const char* name) {
        size_t n = 0;
        for (pf::Object* o : engine.objects())
            if (o->name() == name && !o->removing()) ++n;
        return n;
    }
};

// Kind 1 is scouts and kind 2 is workers. A head with nothing ordered costs a whole frame: {1, 2}
// becomes {2, 0, 0, 0} on the first step, and the workers' time starts to fall only on the second,
// by the default step of 0.02 s.
TEST_F(Clock, AKindWithoutOrdersAtTheHeadOnlyShiftsTheQueue) {
    c->g1 = 1;
    c->g2 = 2;
    c->scouts.ordered = 0;
    c->workers.ordered = 2;
    float timem0 = c->workers.time;
    step();
    EXPECT_EQ((std::vector<int>{c->g1, c->g2, c->g3, c->g4}), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_FLOAT_EQ(c->workers.time, timem0);  // nothing else this frame
    step();
    EXPECT_FLOAT_EQ(c->workers.time, timem0 - 0.02f);
}

// Both kinds have an order, so only the place in the queue can keep the scouts' timer still.
TEST_F(Clock, OnlyTheHeadKindCountsDown) {
    c->g1 = 3;
    c->g2 = 1;
    c->defenders.ordered = 1;
    c->scouts.ordered = 1;
    float times0 = c->scouts.time;
    step(0.25f);
    EXPECT_FLOAT_EQ(c->defenders.time, values::colony::kHatchDefender1 - 0.25f);
    EXPECT_FLOAT_EQ(c->scouts.time, times0);
}

// Hatching needs a time below zero. Quarter steps are exact in binary: 0.5 goes to 0.25, then to
// exactly 0 with the order still open, and the third step passes zero and hatches. The timer then
// restarts at the full rtime, without carrying over the 0.25 s.
TEST_F(Clock, ACountdownLandingOnZeroHatchesOnTheNextFrame) {
    c->g1 = 2;
    c->workers.ordered = 1;
    c->workers.time = 0.5f;
    step(0.25f);
    step(0.25f);
    EXPECT_EQ(c->workers.time, 0.0f);
    EXPECT_EQ(c->workers.ordered, 1);
    step(0.25f);
    EXPECT_EQ(c->workers.ordered, 0);
    EXPECT_FLOAT_EQ(c->workers.time, c->workers.rtime);  // the overshoot is dropped
}

TEST_F(Clock, AHatchedDefenderIsCountedStoredAndStartsFresh) {
    c->g1 = 3;
    c->defenders.ordered = 2;
    c->defenders.time = 0.01f;
    c->defenders.level = 1;
    // The template gets a state a new ant must not inherit; the copy is expected to start at 0.
    tpl<unv>().stat = 5;
    int colm0 = c->colm, colv0 = c->defenders.live, mall0 = c->mall;
    step();
    EXPECT_EQ(c->colm, colm0 + 1);
    EXPECT_EQ(c->defenders.live, colv0 + 1);
    EXPECT_EQ(c->mall, mall0 + 1);
    EXPECT_EQ(engine.store().get_int("mall"), mall0 + 1);
    EXPECT_EQ(c->defenders.ordered, 1);
    // The remaining orders are stored at the hatch as well, so the store agrees with the queue.
    EXPECT_EQ(engine.store().get_int("dv"), 1);
    pf::Object* copy = engine.find(c->defenders.tpl->name() + "(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pos(), mi->pos());
    auto* d = copy->get<unv>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stat, 0);
    // Only the kind's level was set here, not the template's, so the hatch itself has to hand the
    // level to the copy.
    EXPECT_EQ(d->lvl, 1);
}

TEST_F(Clock, TwoScoutsHatchOneDurationApartAtTheGameSpeed) {
    c->g1 = 1;
    c->scouts.ordered = 2;
    // The running timer and the restart value are set alike, so the first and the second scout
    // take equally long.
    c->scouts.time = c->scouts.rtime = 8;
    engine.set_timescale(1.5f);
    // Counts frames until at most `ds` scouts are still ordered. The cap ends the loop if the
    // queue never moves.
    auto frames_until = [&](int ds) {
        int n = 0;
        while (c->scouts.ordered > ds && n < 100000) {
            engine.frame(0.02f);
            ++n;
        }
        return n;
    };
    // 8 s of game time at 1.5 is about 5.3 s of real time: 267 frames of 20 ms.
    EXPECT_NEAR(frames_until(1), 267, 1);
    EXPECT_NEAR(frames_until(0), 267, 1);
}

// A colony size and the lowest and highest whole coordinates food may get, both ends included.
struct SpawnCase {
    int colm;
    int xlo, xhi, ylo, yhi;
};
class FoodRange : public Clock, public ::testing::WithParamInterface<SpawnCase> {};

// The range widens between 40 and 41 ants. The upper ends are one short of the mirrored lower
// ones, -50 to 49, as in a whole-number draw that leaves out its upper bound.
TEST_P(FoodRange, SpawnsWithinTheRangeForTheColonySize) {
    const SpawnCase& k = GetParam();
    c->colm = k.colm;
    c->maxcol = 100000;
    // The scene may already hold food, so only objects absent from this set are measured.
    std::set<const pf::Object*> before(engine.objects().begin(), engine.objects().end());
    int col0 = c->col;
    int xmin = 1000, xmax = -1000, ymin = 1000, ymax = -1000;
    for (int i = 0; i < 2000; ++i) {
        // 0.01 s is less than one step, so the timer runs out on each pass. The many draws are
        // needed because the test expects the extreme values themselves to turn up, not just
        // values inside the range.
        c->sp = 0.01f;
        step();
    }
    int made = 0;
    for (pf::Object* o : engine.objects()) {
        if (before.count(o)) continue;
        if (o->name() != c->mash->name() + "(Clone)" && o->name() != c->jag->name() + "(Clone)")
            continue;
        ++made;
        xmin = std::min(xmin, int(std::lround(o->pos().x)));
        xmax = std::max(xmax, int(std::lround(o->pos().x)));
        ymin = std::min(ymin, int(std::lround(o->pos().y)));
        ymax = std::max(ymax, int(std::lround(o->pos().y)));
    }
    EXPECT_GE(made, 2000);
    EXPECT_EQ(c->col - col0, made);
    EXPECT_EQ(xmin, k.xlo);
    EXPECT_EQ(xmax, k.xhi);
    EXPECT_EQ(ymin, k.ylo);
    EXPECT_EQ(ymax, k.yhi);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoodRange,
                         ::testing::Values(SpawnCase{40, -50, 49, -30, 29},
                                           SpawnCase{41, -100, 99, -50, 49}));

// With col at maxcol the timer still has to restart, at a whole number from 2 to max - 1, while
// neither the food objects nor col change.
TEST_F(Clock, AtTheLimitNoFoodIsMadeButTheTimerIsRedrawn) {
    c->col = c->maxcol;
    size_t before = copies("e(Clone)") + copies("e2(Clone)");
    for (int i = 0; i < 50; ++i) {
        c->sp = 0.01f;
        step();
        EXPECT_GE(c->sp, 2);
        EXPECT_LE(c->sp, c->max - 1);
        EXPECT_EQ(c->sp, std::floor(c->sp));
    }
    EXPECT_EQ(copies("e(Clone)") + copies("e2(Clone)"), before);
    EXPECT_EQ(c->col, c->maxcol);
}

// The draw is a whole number from 1 to 4, and 1 to 3 mean mash. Over 2000 draws the standard
// deviation of the share is about 0.01, so the tolerance of 0.04 is about four of them.
TEST_F(Clock, TheKindDrawGivesMashThreeTimesInFour) {
    c->maxcol = 100000;
    int mash = 0, n = 2000;
    for (int i = 0; i < n; ++i) {
        c->sp = 0.01f;
        step();
        EXPECT_TRUE(c->rand >= 1 && c->rand <= 4);
        mash += c->rand <= 3;
    }
    EXPECT_NEAR(double(mash) / n, 0.75, 0.04);
}

TEST_F(Clock, AFallenAnthillEndsTheGame) {
    engine.store().set_int("sav", 1);
    c->hp = 0;
    step();
    EXPECT_EQ(engine.store().get_int("sav"), 0);
    EXPECT_EQ(engine.timescale(), 0);
    EXPECT_FALSE(c->gameob->active_self());
    EXPECT_TRUE(c->gameover->active_self());
    EXPECT_TRUE(c->offgui);
    ASSERT_TRUE(c->cam && c->cam->get<swipe>());
    EXPECT_FALSE(c->cam->get<swipe>()->enabled);  // the view no longer pans or zooms
    // It stays over: resuming the clock by hand does not bring the game back.
    step();
    EXPECT_EQ(engine.timescale(), 0);
}

TEST_F(Clock, TheGameOverPanelLeadsBackToTheMainMenu) {
    c->hp = 0;
    step();
    pf::Object* back = engine.find("gameover menu");
    ASSERT_NE(back, nullptr);  // shown with the panel
    EXPECT_TRUE(back->active());
    EXPECT_EQ(back->widget->on_click.method, "save");
    ASSERT_TRUE(engine.press(back->widget->on_click));
    // The press only asks for the change of scene; the test gives it one frame to take place.
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), scenes::kMenu);
    EXPECT_EQ(engine.store().get_int("sav"), 0);  // nothing to continue
}

// The clamp has to come before the caption is written in the same frame, or the player would read
// "eat:-5".
TEST_F(Clock, NegativeFoodBecomesZeroBeforeItIsShown) {
    c->eat = -5;
    step();
    EXPECT_EQ(c->eat, 0);
    EXPECT_EQ(text(c->eatt), "eat:0");
}

// 50 frames of 0.02 s add 1 s to gtime although 1.5 s of game time pass. At time scale 0 the same
// frames add nothing.
TEST_F(Clock, PlayTimeCountsRealTimeAndStandsStillWhilePaused) {
    c->gtime = 0;
    engine.set_timescale(1.5f);
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    EXPECT_NEAR(c->gtime, 1.0, 1e-4);
    engine.set_timescale(0);
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    EXPECT_NEAR(c->gtime, 1.0, 1e-4);
}

struct TimeCase {
    float seconds;
    const char* shown;
};
class PlayTimeText : public ::testing::TestWithParam<TimeCase> {};

// Seconds are divided by 60 and rounded to a tenth, and a zero decimal is dropped: 600 gives "10".
// Ties go to the even tenth: 3 s is 0.05 min and gives "0", 9 s is 0.15 and gives "0.2", 27 s is
// 0.45 and gives "0.4". A small negative time shows no minus sign, and values that are not finite
// show "0".
TEST_P(PlayTimeText, MinutesWithOneDecimalRoundedHalfToEven) {
    EXPECT_EQ(colony_util::play_time(GetParam().seconds), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayTimeText,
                         ::testing::Values(TimeCase{0, "0"}, TimeCase{1302, "21.7"},
                                           TimeCase{600, "10"}, TimeCase{60, "1"},
                                           TimeCase{90, "1.5"},
                                           // 1.5 s and 4.5 s are halfway: to the even tenth
                                           TimeCase{3, "0"}, TimeCase{9, "0.2"},
                                           TimeCase{27, "0.4"}, TimeCase{2, "0"},
                                           TimeCase{4, "0.1"}, TimeCase{-3, "0"},
                                           // a long game stays in plain decimals
                                           TimeCase{6e6f, "100000"}, TimeCase{6e7f, "1000000"},
                                           TimeCase{std::numeric_limits<float>::quiet_NaN(), "0"},
                                           TimeCase{std::numeric_limits<float>::infinity(), "0"}));

TEST_F(Clock, StatisticsAreRefreshedOnlyWhileThePanelIsOpen) {
    engine.store().set_int("deadall", 3);
    engine.store().set_int("eatall", 7);
    engine.store().set_int("killins", 2);
    c->gtime = 1302;
    c->openstat();
    // A step of zero length refreshes the texts without adding to the 1302 s set above.
    step(0);
    // 1302 s of play are 21.7 minutes.
    EXPECT_EQ(text(c->tgtime), "Time: 21.7 min");
    EXPECT_EQ(text(c->tdedall), "ants lost: 3");
    EXPECT_EQ(text(c->teatall), "deliveries: 7");
    EXPECT_EQ(text(c->tdadedall), "insects killed: 2");
    EXPECT_EQ(text(c->treid), "raids so far: 0");
    ASSERT_TRUE(c->reid);  // the scene's raid director
    // The raid count comes from the director's own field, while the three counts above come from
    // the store.
    c->reid->get<raid>()->colraid = 12;
    step(0);
    EXPECT_EQ(text(c->treid), "raids so far: 12");
    c->closestat();
    // The store changes after the panel is closed, so the old text proves that the refresh has
    // stopped.
    engine.store().set_int("deadall", 9);
    step(0);
    EXPECT_EQ(text(c->tdedall), "ants lost: 3");
}

}  // namespace
