// Values in the store are never checked, but none of them may crash the game
// or stop it for good: a negative order count, a stray queue code, timers
// that are not numbers, counts at the end of the integer range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "world_fixture.hpp"

using colony_test::World;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BadStore : public World {
  protected:
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step(0.1f);
    }
};

TEST_F(BadStore, ANegativeOrderCountReadsAsNoneAndOrdersHatchAgain) {
    load([](pf::Store& s) {
        colony(s);
        s.set_int("g1", 1);
        s.set_int("ds", -3);
        s.set_int("eat", 1000);
    });
    EXPECT_EQ(c->scouts.ordered, 0);
    run(2);
    EXPECT_EQ(c->g1, 0);  // shifted out like a kind without orders
    int eat0 = c->eat;
    c->mbuy();  // nothing to cancel
    EXPECT_EQ(c->eat, eat0);
    const int scouts = c->scouts.live;
    c->buy();
    EXPECT_EQ(c->scouts.ordered, 1);
    EXPECT_EQ(engine.store().get_int("ds"), 1);
    run(200);
    EXPECT_EQ(c->scouts.ordered, 0);
    EXPECT_EQ(c->scouts.live, scouts + 1);
}

// Stored ant counts far below zero once added up below the smallest integer,
// and the next ant to die took the colony's count past it. They read as none
// now, and a death never takes a count below zero: orders go on as before.
TEST_F(BadStore, AntCountsNeverGoBelowZeroWhenAnAntDies) {
    struct Case {
        const char* kind;
        const char* count;  // the dying ant's kind count
        const char* hp;     // its record's hit points
        int code;           // its kind code
    };
    const Case cases[] = {
        {"worker", "colr", "hpr0", 2},
        {"defender", "colv", "hpv0", 3},
        {"hunter", "colh", "hph0", 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        engine.store().wipe();
        load(
            [&](pf::Store& s) {
                colony(s);
                s.set_int("eat", 1000);
                for (const char* n : {"colr", "colmscout", "colv", "colh"}) s.set_int(n, INT_MIN);
                s.set_int(k.count, 1);  // one ant of the kind, with no hit points left
                s.set_int(k.hp, 0);
            },
            true);
        EXPECT_EQ(c->colm, 1);
        run(5);
        EXPECT_EQ(c->kind(k.code).live, 0);
        EXPECT_EQ(c->colm, 0);
        c->buyr();  // an order is taken, not refused
        EXPECT_EQ(c->workers.ordered, 1);
    }
}

TEST_F(BadStore, AStrayQueueCodeDoesNotBlockHatching) {
    load([](pf::Store& s) {
        colony(s);
        s.set_int("g1", 9);
        s.set_int("g2", 2);
        s.set_int("dm", 1);
    });
    run(2);
    EXPECT_EQ(c->g1, 2);
    int colr0 = c->workers.live;
    run(100);
    EXPECT_EQ(c->workers.live, colr0 + 1);
}

TEST_F(BadStore, AQueueFullOfStrayCodesRefusesAnOrderInsteadOfTakingTheFood) {
    load([](pf::Store& s) {
        colony(s);
        for (const char* k : {"g1", "g2", "g3", "g4"}) s.set_int(k, -7);
    });
    int eat0 = c->eat;
    c->buyr();
    EXPECT_EQ(c->eat, eat0);
    EXPECT_EQ(c->workers.ordered, 0);
    run(4);  // the stray codes leave one a frame
    c->buyr();
    EXPECT_EQ(c->workers.ordered, 1);
    EXPECT_EQ(c->g1, 2);
}

TEST_F(BadStore, TimersThatAreNotNumbersRunOut) {
    load([](pf::Store& s) {
        colony(s);
        s.set_float("upmt", kNaN);
        s.set_int("plslvlm", 1);
        s.set_int("onofflvlup", 1);
        s.set_float("gtime", kNaN);
    });
    c->scouts.time = kNaN;
    c->sp = kNaN;
    c->g1 = 1;
    c->scouts.ordered = 1;
    int colmscout0 = c->scouts.live;
    int col0 = c->col;
    step();
    EXPECT_EQ(c->onofflvlup, 0);  // the upgrade ended instead of blocking all others
    EXPECT_EQ(c->scouts.level, 1);
    EXPECT_EQ(c->scouts.live, colmscout0 + 1);
    EXPECT_FLOAT_EQ(c->scouts.time, c->scouts.rtime);
    EXPECT_EQ(c->col, col0 + 1);
    EXPECT_FALSE(std::isnan(c->sp));
    EXPECT_FALSE(std::isnan(c->gtime));
    c->openstat();
    step();
    EXPECT_EQ(text(c->tgtime).find("nan"), std::string::npos);
}

TEST_F(BadStore, CountsAtTheEndOfTheRangeHoldThere) {
    load([](pf::Store& s) {
        s.set_int("hp", 80);
        s.set_int("eat", INT_MAX);
        s.set_int("colr", INT_MAX);
        s.set_int("colv", INT_MAX);
        s.set_int("eatall", INT_MAX);
        s.set_int("mall", INT_MAX);
    });
    // The ant counts are those of the ants restored, at most the record limit.
    EXPECT_EQ(c->workers.live, values::snapshot::kMostRecords);
    EXPECT_EQ(c->colm, 2 * values::snapshot::kMostRecords);
    pf::Object& w = engine.create("worker", "mr");
    w.add<unr>()->grz = 5;
    c->on_stay(w);
    EXPECT_EQ(c->eat, INT_MAX);
    EXPECT_EQ(engine.store().get_int("eatall"), INT_MAX);
    c->buyr();  // 2,000 ants and more: refused
    c->colm = 5;
    c->buyr();
    c->mbuyr();
    EXPECT_EQ(c->eat, INT_MAX);
    c->workers.upprice = INT_MAX;
    c->lvlupr();
    EXPECT_EQ(c->workers.upprice, INT_MAX);
    run(5);
}

TEST_F(BadStore, AnEmptyStoreEndsTheGameAtOnce) {
    load();
    EXPECT_EQ(c->hp, 0);
    step();
    EXPECT_TRUE(c->gameover->active_self());
    EXPECT_EQ(engine.timescale(), 0);
}

}  // namespace
