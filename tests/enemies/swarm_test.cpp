// The swarm scheduler and the swarm: the first hive of a new game, at most
// five launches, the flight, the wait, the landing, and restarts mid-way.
#include <gtest/gtest.h>

#include "enemies/beehome.hpp"
#include "enemies/roybee.hpp"
#include "meadow.hpp"

namespace enemies_test {
namespace {

// Drives the swarm scheduler and the swarm it launches through quarter-second frames, with bare
// templates in place of the world scene. The scheduler and the swarm share state through the
// store: target, saved place, remaining wait and an in-flight mark. Values that a creation hook
// reads must therefore be stored before the hooks run. Tests either launch through the scheduler,
// copy the swarm template themselves, or store a half-finished flight and let creation restore it.
class SwarmTest : public ::testing::Test {
  protected:
    pf::Engine engine;
    pf::Object* hive_tpl = nullptr;
    pf::Object* swarm_tpl = nullptr;
    atacamanager* sched = nullptr;

    /// The world's swarm parts, started as a new game (ng 0) or a later start.
    void start(int ng) {
        // These three are overwritten on every call, so a test that needs another remaining wait
        // at creation cannot use this helper. Other keys stored beforehand survive it.
        pf::store_set("ng", ng);
        pf::store_set("one77", 500.0f);
        pf::store_set("t999", 10.0f);
        hive_tpl = &engine.create_template("bh", "bh");
        hive_tpl->add<beehome>()->enabled = false;
        swarm_tpl = &engine.create_template("roy");
        swarm_tpl->anim.emplace();
        auto* r = swarm_tpl->add<roybee>();
        r->speed = 4;
        r->t = 10;
        r->beeh = hive_tpl->ref();
        pf::Object& ev = engine.create("EventSystem");
        ev.set_rot(0);
        sched = ev.add<atacamanager>();
        sched->roy = swarm_tpl->ref();
        sched->BH = hive_tpl->ref();
        sched->pos = {{-95, 45, 0}, {95, 45, 0}, {95, -45, 0}, {-95, -45, 0}};
        sched->bhvect = {55, 25, 0};
        engine.run_creation_hooks();
        engine.set_timescale(1);
    }
    std::vector<pf::Object*> named(const std::string& name) const {
        std::vector<pf::Object*> out;
        // The match is exact, so "bh(Clone)" finds copies and not an object named plain "bh".
        for (pf::Object* o : engine.objects())
            if (o->name() == name) out.push_back(o);
        return out;
    }
    void run(float seconds) {
        // 0.25 has an exact binary form, so the sum does not drift: 499.75 gives 1999 frames. A
        // length that is no multiple of 0.25 is rounded up to a whole frame.
        for (float t = 0; t < seconds; t += 0.25f) engine.frame(0.25f);
    }
};

TEST_F(SwarmTest, NewGameGetsItsFirstHive) {
    start(0);
    auto hives = named("bh(Clone)");
    ASSERT_EQ(hives.size(), 1u);
    EXPECT_EQ(hives[0]->pos(), pf::Vec3(55, 25, 0));
}

TEST_F(SwarmTest, LaterStartPlacesNoHive) {
    start(1);
    EXPECT_TRUE(named("bh(Clone)").empty());
}

TEST_F(SwarmTest, AtMostFiveSwarmsInAGame) {
    start(1);
    run(499.75f);
    EXPECT_TRUE(named("roy(Clone)").empty());
    engine.frame(0.25f);  // 500 s: the first launch
    ASSERT_EQ(named("roy(Clone)").size(), 1u);
    EXPECT_EQ(sched->colbh, 1);
    EXPECT_EQ(pf::store_int("colbh77"), 1);
    // Target stored before the copy: the swarm and a restart read the same point.
    EXPECT_FLOAT_EQ(pf::store_float("vectx77"), sched->vect.x);
    EXPECT_FLOAT_EQ(pf::store_float("vecty77"), sched->vect.y);
    EXPECT_EQ(named("roy(Clone)")[0]->get<roybee>()->nap, sched->vect);
    // Zeroing the countdown makes a launch due on the next frame. Attempts 2 to 5 raise the count;
    // 6 to 8 leave it at 5, yet a new wait of 399 to 649 is still drawn.
    for (int attempt = 2; attempt <= 8; ++attempt) {
        sched->one = 0;
        engine.frame(0.25f);
        EXPECT_EQ(sched->colbh, std::min(attempt, 5));
        EXPECT_GE(sched->one, 399);
        EXPECT_LE(sched->one, 649);
    }
    // Counting both names covers a swarm that has already become a hive. A later start places no
    // first hive, so nothing else adds to the sum.
    EXPECT_EQ(named("roy(Clone)").size() + named("bh(Clone)").size(), 5u);
    EXPECT_EQ(pf::store_int("colbh77"), 5);
}

TEST_F(SwarmTest, LaunchTargetsLieInTheMeadow) {
    start(1);
    for (int i = 0; i < 200; ++i) {
        // Puts the count back below the limit of five, so that the limit does not stop any of the
        // 200 launches.
        sched->colbh = 0;
        sched->go();
        EXPECT_GE(sched->vect.x, -80);
        EXPECT_LE(sched->vect.x, 79);
        EXPECT_GE(sched->vect.y, -40);
        EXPECT_LE(sched->vect.y, 39);
        // The round trip through int leaves only whole numbers unchanged, so this proves that x is
        // drawn in whole units.
        EXPECT_EQ(sched->vect.x, float(int(sched->vect.x)));
    }
}

TEST_F(SwarmTest, FliesWaitsAndBecomesAHive) {
    start(1);
    // The target must be stored before the copy's creation hooks run, because the swarm takes its
    // heading from it there.
    pf::store_set("vectx77", 5.0f);
    pf::store_set("vecty77", 45.0f);
    pf::Ref s = engine.copy(swarm_tpl->ref(), {-95, 45, 0}, 0);
    engine.run_creation_hooks();
    EXPECT_NEAR(s->rot(), 270, 1e-3);  // facing +x, toward the target
    EXPECT_FALSE(s->anim->enabled);
    run(25);  // 100 units at 4 per second: within 1 of the target
    EXPECT_LE(pf::distance(s->pos(), {5, 45, 0}), 1.0f);
    EXPECT_EQ(pf::store_int("vl999"), 1);
    EXPECT_TRUE(s->anim->enabled);
    const pf::Vec3 landed = s->pos();
    run(9.5f);
    EXPECT_TRUE(s);
    // The stored wait is one frame behind the live one: it still holds the 0.25 s that the last
    // frame took off t.
    EXPECT_NEAR(pf::store_float("t999"), s->get<roybee>()->t + 0.25f, 1e-4);
    run(1.5f);
    EXPECT_FALSE(s);
    auto hives = named("bh(Clone)");
    ASSERT_EQ(hives.size(), 1u);
    EXPECT_EQ(hives[0]->pos(), landed);
    EXPECT_FLOAT_EQ(hives[0]->rot(), 0);
    // Landing clears the in-flight mark and puts the full wait back, so a restart would not bring
    // this swarm back.
    EXPECT_EQ(pf::store_int("vl999"), 0);
    EXPECT_FLOAT_EQ(pf::store_float("t999"), 10);
}

TEST_F(SwarmTest, ExactlyZeroWaitLandsAtTheFirstPositiveDelta) {
    start(1);
    pf::store_set("vectx77", 0.0f);
    pf::store_set("vecty77", 0.0f);
    pf::Ref s = engine.copy(swarm_tpl->ref(), {0.5f, 0, 0}, 0);
    // The swarm starts 0.5 from its target, close enough to wait at once. With time stopped the
    // wait stays at exactly 0 and nothing lands; the next 0.25 s takes it below 0.
    s->get<roybee>()->t = 0;
    engine.run_creation_hooks();
    engine.set_timescale(0);
    engine.frame(0.25f);
    EXPECT_TRUE(s);
    engine.set_timescale(1);
    engine.frame(0.25f);
    EXPECT_FALSE(s);
}

TEST_F(SwarmTest, RestoredInFlightFliesOnFromItsSavedPlace) {
    // The mark makes the scheduler recreate the swarm during start(), from the place and target
    // stored here.
    pf::store_set("vl999", 1);
    pf::store_set("px999", 30.0f);
    pf::store_set("py999", -10.0f);
    pf::store_set("vectx77", 30.0f);
    pf::store_set("vecty77", 20.0f);
    start(1);
    pf::store_set("t999", 10.0f);
    auto swarms = named("roy(Clone)");
    ASSERT_EQ(swarms.size(), 1u);
    pf::Object& s = *swarms[0];
    EXPECT_EQ(s.pos(), pf::Vec3(30, -10, 0));  // not left at the launch point pos[2]
    EXPECT_NEAR(s.rot(), 0, 1e-3);             // faces its target again (+y)
    EXPECT_EQ(s.get<roybee>()->nap, pf::Vec3(30, 20, 0));
    engine.frame(0.25f);
    // One frame covers 4 * 0.25 = 1 unit, from y -10 to -9.
    EXPECT_NEAR(s.pos().y, -9, 1e-4);
}

TEST_F(SwarmTest, RestoredWhileWaitingResumesItsWait) {
    // Its last frame of flight stored a place just over 1 from the target;
    // its last waiting frame stored 3 s left.
    pf::store_set("vl999", 1);
    // The place is 1.1 short of the target, so one more frame of flight is needed before the wait
    // resumes.
    pf::store_set("px999", 10.0f);
    pf::store_set("py999", 8.9f);
    pf::store_set("vectx77", 10.0f);
    pf::store_set("vecty77", 10.0f);
    pf::store_set("ng", 1);
    pf::store_set("one77", 500.0f);
    pf::store_set("t999", 3.0f);
    // Built by hand because start() would overwrite the stored 3 s with 10.
    hive_tpl = &engine.create_template("bh", "bh");
    hive_tpl->add<beehome>()->enabled = false;
    swarm_tpl = &engine.create_template("roy");
    auto* r = swarm_tpl->add<roybee>();
    r->speed = 4;
    r->t = 10;
    r->beeh = hive_tpl->ref();
    pf::Object& ev = engine.create("EventSystem");
    sched = ev.add<atacamanager>();
    sched->roy = swarm_tpl->ref();
    sched->pos = {{-95, 45, 0}, {95, 45, 0}, {95, -45, 0}, {-95, -45, 0}};
    engine.run_creation_hooks();
    engine.set_timescale(1);
    auto swarms = named("roy(Clone)");
    ASSERT_EQ(swarms.size(), 1u);
    EXPECT_FLOAT_EQ(swarms[0]->get<roybee>()->t, 3);
    // Thirteen frames: one flies 1 unit, to 0.1 from the target, and twelve bring the wait from 3
    // to exactly 0. Zero does not land yet, so the swarm is still there until the next frame.
    run(3.25f);  // the last short stretch, then the 3 s left
    EXPECT_EQ(named("roy(Clone)").size(), 1u);
    run(0.5f);
    EXPECT_TRUE(named("roy(Clone)").empty());
    EXPECT_EQ(named("bh(Clone)").size(), 1u);
}

}  // namespace
}  // namespace enemies_test
