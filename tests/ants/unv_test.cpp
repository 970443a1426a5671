// The defender: six headings then home, the chase to the last known place,
// the fight and its cooldown, the border during a fight, and its death.
#include "ants/unv.hpp"

#include <gtest/gtest.h>

#include "ants/savm.hpp"
#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

// The defender stands at x = 5 with its markers set. `d` is a plain pointer to an object in the
// engine, so it must not be used once the defender has died.
class DefenderTest : public Meadow {
  protected:
    unv* d = nullptr;
    void SetUp() override {
        Meadow::SetUp();
        d = &spawn<unv>("mv(Clone)", "mv", {5, 0, 0});
        d->one = one;
        d->two = two;
        d->tree = tree;
        // Long enough that no new heading disturbs a test that does not set the timer itself.
        d->s = 100;
    }
    template <class T = bee>
    T& enemy(pf::Vec3 at, const char* tag = "v") {
        T& b = spawn<T>("foe", tag, at);
        b.enabled = false;  // stands still: only the defender acts
        return b;
    }
};

// The sixth expiry only raises `pov` to 6; the turn home waits for the next frame, which finds the
// count full and clears it. The timer has at least 4 left by then, so it cannot be what causes the
// turn.
TEST_F(DefenderTest, TurnsHomeTheFrameAfterItsSixthHeading) {
    for (int heading = 1; heading <= 6; ++heading) {
        d->s = 0.01f;
        frame(0.02f);
        EXPECT_EQ(d->pov, heading);
        EXPECT_EQ(d->stat, unv::kWandering);
        EXPECT_GE(d->s, 4);
        EXPECT_LE(d->s, 10);
    }
    frame(0.02f);
    EXPECT_EQ(d->stat, unv::kReturning);
    EXPECT_EQ(d->pov, 0);
    EXPECT_TRUE(faces(d->obj(), mi->pos()));
}

TEST_F(DefenderTest, ChasesToTheLastKnownPlaceAndWandersThere) {
    bee& b = enemy({5, 6, 0});
    d->v = b.obj().ref();
    // The chase is set by hand, because touching the enemy through `on_enter` would start a fight
    // instead.
    d->stat = unv::kChasing;
    d->speed = 1;
    run(1, 0.1f);
    EXPECT_FLOAT_EQ(d->tr.y, 6);
    b.obj().set_pos({8, 6, 0});  // it moves on; the defender follows
    frame(0.1f);
    EXPECT_FLOAT_EQ(d->tr.x, 8);
    pf::remove(b.obj());  // then it dies
    frame(0.1f);
    // With the enemy gone nothing refreshes `tr`, so it must still hold this value on arrival.
    // About 5.7 units remain at speed 1, well within the 100 frames of 0.1 allowed below.
    const pf::Vec3 last = d->tr;
    for (int i = 0; i < 100 && d->stat == unv::kChasing; ++i) frame(0.1f);
    EXPECT_EQ(d->stat, unv::kWandering);
    EXPECT_FLOAT_EQ(d->tr.x, last.x);
    EXPECT_LT(pf::distance(d->obj().pos(), last), 0.6f);
}

// The first strike comes as the 0.5 cooldown ends, 20 to 17. The second is due two seconds later:
// not yet at 2.4, done by 2.7, leaving 14.
TEST_F(DefenderTest, StrikesEveryTwoSecondsWithItsDamageUntilTheEnemyIsGone) {
    antv& foe = enemy<antv>({6, 0, 0}, "antv");
    foe.hp = 20;
    d->damage = 3;
    d->dam = 0.5f;
    d->on_enter(foe.obj());
    EXPECT_EQ(d->stat, unv::kFighting);
    EXPECT_TRUE(faces(d->obj(), foe.obj().pos()));
    const pf::Vec3 stand = d->obj().pos();
    run(0.6f, 0.1f);
    EXPECT_EQ(foe.hp, 17);
    run(1.8f, 0.1f);
    EXPECT_EQ(foe.hp, 17);
    run(0.3f, 0.1f);
    EXPECT_EQ(foe.hp, 14);
    ASSERT_EQ(markers("tree").size(), 2u);
    EXPECT_FLOAT_EQ(markers("tree")[0]->pos().x, 6.5f);
    EXPECT_FLOAT_EQ(d->obj().pos().x, stand.x);

    pf::remove(foe.obj());
    // Two frames are needed: the foe disappears at the end of the first, and the defender notices
    // in the second.
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(d->stat, unv::kWandering);
}

TEST_F(DefenderTest, ANewEnemyReplacesTheTarget) {
    bee& a = enemy({6, 0, 0});
    bee& b = enemy({4, 0, 0});
    d->on_enter(a.obj());
    d->on_enter(b.obj());
    EXPECT_EQ(d->v.get(), &b.obj());
    EXPECT_FLOAT_EQ(d->tr.x, 4);
}

// The marker and the new cooldown of 2 do not depend on damage being dealt.
TEST_F(DefenderTest, AVictimWithoutAnEnemyBehaviourTakesNoDamageButTheCooldownRestarts) {
    Dummy& x = spawn<Dummy>("thing", "v", {6, 0, 0});
    d->dam = 0.05f;
    d->on_enter(x.obj());
    frame(0.1f);
    EXPECT_EQ(x.hp, 5);
    EXPECT_EQ(markers("one").size(), 1u);
    EXPECT_FLOAT_EQ(d->dam, 2);
}

TEST_F(DefenderTest, TheBorderEndsTheFightButKeepsTheTarget) {
    bee& b = enemy({6, 0, 0});
    d->on_enter(b.obj());
    d->on_enter(thing("border", "b", {5, 50, 0}));
    EXPECT_EQ(d->stat, unv::kReturning);
    EXPECT_EQ(d->v.get(), &b.obj());
    EXPECT_TRUE(faces(d->obj(), mi->pos()));

    // The alarm zone does not send it again while that enemy lives.
    savm& zone = spawn<savm>("savm", {});
    // The enemy goes first, so that the zone has met one before the defender arrives.
    zone.on_stay(b.obj());
    zone.on_stay(d->obj());
    EXPECT_EQ(d->stat, unv::kReturning);
}

TEST_F(DefenderTest, CoverTurnsItHome) {
    d->stat = unv::kChasing;
    d->on_enter(thing("akr (3)", "open", {5, 3, 0}));
    EXPECT_EQ(d->stat, unv::kReturning);
    EXPECT_TRUE(faces(d->obj(), mi->pos()));
}

TEST_F(DefenderTest, DiesOnceAndStrikesInItsLastTick) {
    colony->colm = 4;
    colony->defenders.live = 2;
    bee& b = enemy({6, 0, 0});
    b.hp = 5;
    d->on_enter(b.obj());
    // Less than the frame below, so the blow and the death fall in the same tick.
    d->dam = 0.01f;
    d->hp = -2;
    pf::Ref self = d->obj().ref();
    frame(0.02f);
    EXPECT_EQ(b.hp, 4);  // the last blow
    EXPECT_FALSE(self);
    EXPECT_EQ(colony->colm, 3);
    EXPECT_EQ(colony->defenders.live, 1);
    EXPECT_EQ(engine.store().get_int("deadall"), 1);
}

}  // namespace
}  // namespace ants_test
