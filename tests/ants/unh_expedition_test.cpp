// The hunter's expedition states: walking to the gathering point, waiting
// there, the march and the siege, and what each does when the hive is gone.
#include <gtest/gtest.h>

#include "expedition/meadow_fixture.hpp"

namespace {

using meadow_test::Meadow;

class Expedition : public Meadow {
  protected:
    void SetUp() override { start(); }
    // Read from the hunter template, so the point is known before a test spawns a hunter and can
    // serve as its starting position.
    pf::Vec3 vk() const { return hunter_tpl->get<unh>()->vk; }
};

TEST_F(Expedition, AMusteredHunterWalksToTheGatheringPointAndWaits) {
    org->beehom = hive({40, 30}).ref();
    unh& h = hunter({3, -3}, unh::kMustering);
    // Stops at the first state other than mustering, so the next check also catches a hunter that
    // gave up. The mark must be set first: without it mustering ends in wandering after one frame.
    ASSERT_TRUE(run_until([&] { return h.stat != unh::kMustering; }, 30));
    EXPECT_EQ(h.stat, unh::kWaiting);
    EXPECT_LT(pf::distance(h.obj().pos(), vk()), 0.5f);
    EXPECT_FLOAT_EQ(h.t, 2);
}

TEST_F(Expedition, WithoutAMarkedHiveMusteringAndWaitingEndInOneFrame) {
    unh& going = hunter({3, -3}, unh::kMustering);
    unh& waiting = hunter(vk(), unh::kWaiting);
    pf::Vec3 before = going.obj().pos();
    step(0.1f);
    EXPECT_EQ(going.stat, unh::kWandering);
    EXPECT_EQ(waiting.stat, unh::kWandering);
    // The muster step still ran: it faced the gathering point and walked.
    EXPECT_NEAR(going.obj().rot(), heading(before, vk()), 0.5f);
    EXPECT_GT(pf::distance(before, going.obj().pos()), 0);
}

TEST_F(Expedition, AWaitingHunterCirclesAndTakesTheMarkedHive) {
    pf::Object& target = hive({40, 30});
    org->beehom = target.ref();
    unh& h = hunter(vk(), unh::kWaiting, 0);
    // The turn timer is set to 2 by hand because this hunter never arrived by walking. The checks
    // stay 0.1 s clear of each turn: at 1.9 s none yet, at 2.1 s one (90), at 4.1 s two (180).
    h.t = 2;
    run(1.9f);
    EXPECT_FLOAT_EQ(h.obj().rot(), 0);
    EXPECT_EQ(h.anthom, target.ref());
    run(0.2f);
    EXPECT_FLOAT_EQ(h.obj().rot(), 90);  // counter-clockwise, added to the heading
    run(2.0f);
    EXPECT_FLOAT_EQ(h.obj().rot(), 180);
    EXPECT_EQ(h.stat, unh::kWaiting);
}

TEST_F(Expedition, AWaiterWithAHiveOfItsOwnKeepsWaitingWithoutAMark) {
    pf::Object& own = hive({-40, 30});
    unh& h = hunter(vk(), unh::kWaiting);
    // Only the hunter's own hive is set and org->beehom stays empty; either one is enough to keep
    // it waiting.
    h.anthom = own.ref();
    run(1);
    EXPECT_EQ(h.stat, unh::kWaiting);
    EXPECT_EQ(h.anthom, own.ref());
}

TEST_F(Expedition, AWaiterWhoseMarkedHiveFallsWanders) {
    pf::Object& marked = hive({40, 30});
    org->beehom = marked.ref();
    unh& h = hunter(vk(), unh::kWaiting);
    // This step makes the hunter take the marked hive as its own, so the fall below hits a waiter
    // that already holds a target.
    step(0.1f);
    EXPECT_EQ(h.anthom, marked.ref());
    kill(marked);
    step(0.1f);
    EXPECT_EQ(h.stat, unh::kWandering);
}

TEST_F(Expedition, TheMarchFollowsTheMarkedHive) {
    pf::Object& touched = hive({-40, 30});
    pf::Object& marked = hive({40, 30});
    unh& h = hunter({0, 10}, unh::kMarching);
    // The two hives lie on opposite sides of the hunter, so the heading shows which one it
    // follows.
    h.anthom = touched.ref();
    org->beehom = marked.ref();
    step(0.1f);
    EXPECT_EQ(h.anthom, marked.ref());
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), marked.pos()), 0.5f);
}

TEST_F(Expedition, AMarcherWithNoHiveLeftTurnsHomeWithoutAStep) {
    unh& h = hunter({20, 10}, unh::kMarching);
    pf::Vec3 at = h.obj().pos();
    step(0.1f);
    EXPECT_EQ(h.stat, unh::kReturning);
    // Exact equality: the turn home replaces this frame's walk, whereas a musterer that gives up
    // still moves in that frame.
    EXPECT_EQ(h.obj().pos(), at);
    EXPECT_NEAR(h.obj().rot(), heading(at, mi->pos()), 0.5f);
}

// The state before touching a hive and the state expected right after, with no frame stepped in
// between.
struct TouchCase {
    int stat;
    int after;
};
class TouchHive : public Expedition, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchHive, OnlyAMarcherLocksOnByEnterOrStay) {
    pf::Object& target = hive({20, 11});
    for (bool stay : {false, true}) {
        // A fresh hunter for each contact, so a lock made by enter cannot pass for one made by
        // stay.
        unh& h = hunter({20, 10}, GetParam().stat);
        if (stay)
            h.on_stay(target);
        else
            h.on_enter(target);
        EXPECT_EQ(h.stat, GetParam().after) << (stay ? "stay" : "enter");
        // The besieging row matters here: its state is unchanged, yet it must not take the touched
        // hive as its target.
        EXPECT_EQ(h.anthom == target.ref(), GetParam().stat == unh::kMarching);
    }
}

INSTANTIATE_TEST_SUITE_P(States, TouchHive,
                         ::testing::Values(TouchCase{unh::kWandering, unh::kWandering},
                                           TouchCase{unh::kReturning, unh::kReturning},
                                           TouchCase{unh::kWaiting, unh::kWaiting},
                                           TouchCase{unh::kMarching, unh::kBesieging},
                                           TouchCase{unh::kBesieging, unh::kBesieging}));

TEST_F(Expedition, TheSiegeStrikesTheMarkedHiveEveryTwoSeconds) {
    pf::Object& touched = hive({20, 11});
    pf::Object& marked = hive({40, 30});
    org->beehom = marked.ref();
    unh& h = hunter({20, 10}, unh::kMarching, 30);
    // The first strike falls at about 0.5 s and takes the marked hive from 80 to 77. The next is
    // due near 2.5 s, so 2.4 s still shows 77 and 2.7 s shows 74.
    h.dam = 0.5f;
    h.damage = 3;
    h.on_enter(touched);
    pf::Vec3 at = h.obj().pos();
    run(0.6f);
    EXPECT_EQ(marked.get<beehome>()->hp, 77);
    EXPECT_EQ(touched.get<beehome>()->hp, 80);
    pf::Object* m = engine.find("tree(Clone)");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pos(), (marked.pos() + pf::Vec3{0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(m->rot(), h.obj().rot());
    run(1.8f);
    EXPECT_EQ(marked.get<beehome>()->hp, 77);
    run(0.3f);
    EXPECT_EQ(marked.get<beehome>()->hp, 74);
    EXPECT_EQ(h.obj().pos(), at);  // it stands where it touched the hive
}

TEST_F(Expedition, TheSiegeEndsWhenTheHiveFalls) {
    pf::Object& target = hive({20, 11}, 2);
    // Kept apart from the reference because the hive is removed during the run; afterwards only
    // the ref may be tested.
    pf::Ref gone = target.ref();
    org->beehom = gone;
    unh& h = hunter({20, 10}, unh::kMarching);
    h.dam = 0;
    h.on_enter(target);
    ASSERT_TRUE(run_until([&] { return h.stat != unh::kBesieging; }, 5));
    EXPECT_FALSE(gone);
    EXPECT_EQ(h.stat, unh::kReturning);
    EXPECT_EQ(h.statz, unh::kReturning);
    EXPECT_NEAR(h.obj().rot(), heading(h.obj().pos(), mi->pos()), 0.5f);
}

}  // namespace
