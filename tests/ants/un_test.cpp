// The scout: discoveries send it home at the next frame tick, the border turns
// it, cover pieces are cleared for good, and what it learnt stays with it.
#include "ants/un.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ants/unr.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

class ScoutTest : public Meadow {
  protected:
    un* scout = nullptr;
    void SetUp() override {
        Meadow::SetUp();
        scout = &spawn<un>("m(Clone)", "m", {10, 0, 0}, 90);
        scout->stat = un::kWandering;
        scout->s = 100;  // no random heading unless a test wants one
    }
    pf::Object& food(pf::Vec3 at) { return thing("e(Clone)", "e", at); }
    pf::Object& cover(int n, pf::Vec3 at = {12, 0, 0}) {
        return thing("akr (" + std::to_string(n) + ")", "open", at);
    }
};

struct Discoveries {
    const char* what;  // e: food item, o: cover piece, s: honeycomb, n: carcass
    bool home;
    int hom;  // discoveries counted after the tick
};

class ScoutDiscoveries : public ScoutTest, public ::testing::WithParamInterface<Discoveries> {};

TEST_P(ScoutDiscoveries, FourSendItHomeOnTheNextFrameTick) {
    int n = 0;
    for (const char* c = GetParam().what; *c; ++c, ++n) {
        pf::Vec3 at{10.0f + n, 3.0f + n, 0};
        if (*c == 'e') scout->on_enter(food(at));
        if (*c == 'o') scout->on_enter(cover(n, at));
        if (*c == 's') scout->on_enter(thing("sot(Clone)", "sot", at));
        if (*c == 'n') scout->on_enter(thing("pet(Clone)", "en", at));
    }
    EXPECT_EQ(scout->stat, un::kWandering);  // nothing happens before the tick
    frame();
    if (GetParam().home) {
        EXPECT_EQ(scout->stat, un::kReturning);
        EXPECT_TRUE(faces(scout->obj(), mi->pos()));
    } else {
        EXPECT_EQ(scout->stat, un::kWandering);
    }
    EXPECT_EQ(scout->hom, GetParam().hom);
}

INSTANTIATE_TEST_SUITE_P(Scout, ScoutDiscoveries,
                         ::testing::Values(Discoveries{"eeeo", true, 0},
                                           Discoveries{"oooo", true, 0},
                                           // five: all of them go with the turn home
                                           Discoveries{"eoeoe", true, 0},
                                           Discoveries{"eeo", false, 3},
                                           // honeycombs and carcasses are no discoveries
                                           Discoveries{"eeosn", false, 3}));

TEST_F(ScoutTest, ClearsACoverPieceForGood) {
    pf::Object& piece = cover(17);
    pf::Ref r = piece.ref();
    scout->on_enter(piece);
    EXPECT_EQ(scout->hom, 1);
    frame();
    EXPECT_FALSE(r);
    EXPECT_EQ(engine.store().get_int("akr (17)"), 1);
}

TEST_F(ScoutTest, BorderTurnsItHomeAndKeepsTheCount) {
    scout->on_enter(food({20, 5, 0}));
    scout->on_enter(thing("border", "b", {10, 50, 0}));
    EXPECT_EQ(scout->stat, un::kReturning);
    EXPECT_TRUE(faces(scout->obj(), mi->pos()));
    EXPECT_EQ(scout->hom, 1);  // the border does not reset the discoveries

    // Touching the border again while returning: faces home again, stays 2.
    scout->obj().set_rot(0);
    scout->on_enter(thing("border", "b", {10, 50, 0}));
    EXPECT_EQ(scout->stat, un::kReturning);
    EXPECT_TRUE(faces(scout->obj(), mi->pos()));
}

TEST_F(ScoutTest, KeepsWhatItKnowsAfterReturningAndTellsAWorker) {
    pf::Object& item = food({20, 5, 0});
    scout->on_enter(item);
    pf::remove(item);  // the food is eaten meanwhile
    scout->on_enter(thing("border", "b", {10, 50, 0}));
    frame();
    scout->stat = un::kWandering;  // home again (the colony's contact stay)
    frame();
    EXPECT_EQ(scout->e, 1);
    EXPECT_FLOAT_EQ(scout->etpos.x, 20);
    EXPECT_FLOAT_EQ(scout->etpos.y, 5);

    unr& w = spawn<unr>("mr(Clone)", "mr", scout->obj().pos());
    w.on_enter(scout->obj());
    EXPECT_EQ(w.stat, unr::kGoingToFood);
    EXPECT_FLOAT_EQ(w.tr.x, 20);
    EXPECT_FLOAT_EQ(w.tr.y, 5);
}

TEST_F(ScoutTest, ForgetsNothingButARemovedEnemy) {
    pf::Object& bee = thing("bee(Clone)", "v", {11, 0, 0});
    scout->on_enter(bee);
    EXPECT_TRUE(scout->vpos);
    pf::Object& foe = thing("antv(Clone)", "antv", {12, 0, 0});
    scout->on_enter(foe);
    EXPECT_EQ(scout->vpos.get(), &foe);
    pf::remove(foe);
    frame();
    EXPECT_FALSE(scout->vpos);
}

TEST_F(ScoutTest, WandersOnWholeHeadingsAndFreezesItsTimerWhileReturning) {
    scout->s = 0.01f;
    frame(0.02f);
    const float rot = scout->obj().rot();
    EXPECT_EQ(rot, std::floor(rot));
    EXPECT_GE(scout->s, 3);
    EXPECT_LE(scout->s, 12);

    scout->stat = un::kReturning;
    const float s = scout->s;
    const pf::Vec3 before = scout->obj().pos();
    frame(0.25f);
    EXPECT_FLOAT_EQ(scout->s, s);
    EXPECT_NEAR(pf::distance(before, scout->obj().pos()), scout->speed * 0.25f, 1e-4f);
}

}  // namespace
}  // namespace ants_test
