// The worker: bites on every food kind, what a load makes it ignore, the tips
// it takes, the delivery at the anthill, its fights and its death.
#include "ants/unr.hpp"

#include <gtest/gtest.h>

#include "ants/un.hpp"
#include "enemies/bee.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

class WorkerTest : public Meadow {
  protected:
    unr* w = nullptr;
    pf::Object* crumb = nullptr;
    void SetUp() override {
        Meadow::SetUp();
        pf::Object& o = engine.create("mr(Clone)", "mr");
        o.set_pos({10, 0, 0});
        crumb = &engine.create("et", {}, &o);
        crumb->set_active(false);
        w = o.add<unr>();
        w->et = crumb->ref();
        w->one = one;
        w->two = two;
        w->tree = tree;
        w->e1 = "e1", w->e2 = "e2", w->e3 = "e3", w->e4 = "e4";
        w->e5 = "e5", w->e6 = "e6", w->e7 = "e7", w->e8 = "e8";
        w->s = 100;
        engine.run_creation_hooks();
        colony->col = 10;
    }
    /// A food item as the scene makes it: named, tagged, with its picture.
    eat& food(const std::string& name, const std::string& tag, int hp, pf::Vec3 at = {11, 2, 0}) {
        pf::Object& o = thing(name, tag, at);
        o.sprite = pf::Sprite{"full"};
        eat& f = *o.add<eat>();
        f.hp = hp;
        // Every band shows "full" at creation, so only a worker's repaint changes it.
        for (std::string* p :
             {&f.c1, &f.s1, &f.s2, &f.c2, &f.s3, &f.s4, &f.cb1, &f.b1, &f.b2, &f.cp2, &f.p3, &f.p4})
            *p = "full";
        engine.run_creation_hooks();
        return f;
    }
    bee& enemy(pf::Vec3 at = {12, 0, 0}) {
        bee& b = spawn<bee>("bee(Clone)", "v", at);
        b.enabled = false;  // stands still: only the worker acts
        return b;
    }
};

struct Bite {
    int eatdamm;
    const char* name;
    const char* tag;
    int hp;
    int hp_after;         // when not eaten up
    const char* picture;  // "full": unchanged
    bool eaten_up;
    int col_change;
};

class WorkerBites : public WorkerTest, public ::testing::WithParamInterface<Bite> {};

TEST_P(WorkerBites, LowersTheFoodRepaintsItOrRemovesIt) {
    const Bite& c = GetParam();
    w->eatdamm = c.eatdamm;
    eat& f = food(c.name, c.tag, c.hp);
    pf::Ref item = f.obj().ref();
    w->on_enter(f.obj());

    EXPECT_EQ(w->grz, c.eatdamm);
    EXPECT_EQ(w->stat, unr::kGoingHome);
    EXPECT_TRUE(crumb->active_self());
    EXPECT_FLOAT_EQ(w->tr.x, 11);
    EXPECT_FLOAT_EQ(w->tr.y, 2);
    EXPECT_TRUE(faces(w->obj(), mi->pos()));
    EXPECT_EQ(colony->col, 10 + c.col_change);
    if (!c.eaten_up) {
        EXPECT_EQ(f.hp, c.hp_after);
        EXPECT_EQ(f.obj().sprite->picture, c.picture);
    }
    frame();
    EXPECT_EQ(static_cast<bool>(item), !c.eaten_up);
}

INSTANTIATE_TEST_SUITE_P(
    Worker, WorkerBites,
    ::testing::Values(
        // berries: e1 at 4, e2 at 3 or less
        Bite{3, "e(Clone)", "e", 5, 2, "e2", false, 0},
        Bite{1, "e(Clone)", "e", 5, 4, "e1", false, 0},
        Bite{1, "e(Clone)", "e", 6, 5, "full", false, 0},
        Bite{2, "e(Clone)", "e", 2, 0, "", true, -1}, Bite{1, "e(Clone)", "e", 1, 0, "", true, -1},
        // seeds (any other name): e3 at 6 or 7, unchanged at 5, e4 at 4 or less
        Bite{1, "e2(Clone)", "e", 6, 5, "full", false, 0},
        Bite{1, "e2(Clone)", "e", 5, 4, "e4", false, 0},
        Bite{1, "e2(Clone)", "e", 8, 7, "e3", false, 0},
        Bite{2, "e2(Clone)", "e", 10, 8, "full", false, 0},
        // small carcasses: e5 at 5 or 6, e6 at 4 or less; eaten up without touching col
        Bite{1, "dropit2(Clone)", "en", 7, 6, "e5", false, 0},
        Bite{3, "dropit2(Clone)", "en", 7, 4, "e6", false, 0},
        Bite{1, "dropit2(Clone)", "en", 1, 0, "", true, 0},
        // spiders (any other carcass): e7 at 9 to 14, e8 at 8 or less
        Bite{1, "pet(Clone)", "en", 15, 14, "e7", false, 0},
        Bite{2, "pet(Clone)", "en", 10, 8, "e8", false, 0},
        Bite{1, "pet(Clone)", "en", 16, 15, "full", false, 0},
        Bite{3, "pet(Clone)", "en", 2, 0, "", true, 0}));

TEST_F(WorkerTest, BitesAHoneycombAndLeavesItsPictureToIt) {
    pf::Object& o = thing("sot(Clone)", "sot", {11, 2, 0});
    o.sprite = pf::Sprite{"m1"};
    sot& comb = *o.add<sot>();
    comb.hp = 41;
    engine.run_creation_hooks();
    w->eatdamm = 2;
    w->on_enter(o);
    EXPECT_EQ(comb.hp, 39);
    EXPECT_EQ(w->grz, 2);
    EXPECT_EQ(o.sprite->picture, "m1");
}

TEST_F(WorkerTest, AnEmptiedHoneycombAwaitingItsTickGivesNothing) {
    pf::Object& o = thing("sot(Clone)", "sot", {11, 2, 0});
    sot& comb = *o.add<sot>();
    comb.hp = 1;
    engine.run_creation_hooks();
    unr& first = spawn<unr>("mr(Clone)", "mr", {11, 0, 0});
    first.eatdamm = 2;
    first.on_enter(o);  // 1 -> -1: the comb goes at its next tick
    w->on_enter(o);     // a second worker in the same step finds it empty
    EXPECT_EQ(comb.hp, -1);
    EXPECT_EQ(first.grz, 2);
    EXPECT_EQ(w->grz, 0);
    EXPECT_EQ(w->stat, unr::kWandering);
}

TEST_F(WorkerTest, ABiteLeavesAMarkerBesideTheWorker) {
    w->eatdamm = 2;
    w->obj().set_rot(30);
    w->on_enter(food("e(Clone)", "e", 6).obj());
    frame();  // the marker's copy is made now
    ASSERT_EQ(markers("two").size(), 1u);
    const pf::Object* m = markers("two")[0];
    EXPECT_FLOAT_EQ(m->pos().x, 10.5f);
    EXPECT_FLOAT_EQ(m->pos().y, 0);
    EXPECT_TRUE(markers("one").empty());
}

TEST_F(WorkerTest, TwoBitesInOneStepEatAnItemUpOnce) {
    unr& other = spawn<unr>("mr(Clone)", "mr", {11, 0, 0});
    eat& f = food("e(Clone)", "e", 1);
    w->on_enter(f.obj());
    other.on_enter(f.obj());  // the item is already gone: nothing to take
    EXPECT_EQ(colony->col, 9);
    EXPECT_EQ(other.grz, 0);
    EXPECT_EQ(other.stat, unr::kWandering);
}

TEST_F(WorkerTest, ALoadedWorkerIgnoresFoodButNotEnemiesBordersOrCover) {
    w->on_enter(food("e(Clone)", "e", 6).obj());
    ASSERT_EQ(w->grz, 1);
    eat& second = food("e2(Clone)", "e", 15);
    eat& carcass = food("pet(Clone)", "en", 20);
    w->on_enter(second.obj());
    w->on_enter(carcass.obj());
    EXPECT_EQ(second.hp, 15);
    EXPECT_EQ(carcass.hp, 20);
    EXPECT_FLOAT_EQ(w->tr.x, 11);

    bee& b = enemy({20, 5, 0});
    w->on_enter(b.obj());
    EXPECT_EQ(w->stat, unr::kFighting);
    EXPECT_TRUE(faces(w->obj(), b.obj().pos()));
    EXPECT_EQ(w->grz, 1);  // the fight does not drop the load

    for (const char* tag : {"b", "open"}) {
        w->stat = unr::kFighting;
        w->obj().set_rot(0);
        w->on_enter(thing("wall", tag, {10, 40, 0}));
        EXPECT_EQ(w->stat, unr::kGoingHome) << tag;
        EXPECT_TRUE(faces(w->obj(), mi->pos())) << tag;
    }
}

struct Tip {
    int stat;    // the worker's state when it meets the other ant
    bool scout;  // the other ant is a scout (else a worker)
    int knows;   // scout's e, or the other worker's load
    bool taken;
};

class WorkerTips : public WorkerTest, public ::testing::WithParamInterface<Tip> {};

TEST_P(WorkerTips, TakenOnlyWhileWanderingFromAScoutThatKnowsOrAWorkerWithLoadOne) {
    const Tip& c = GetParam();
    w->stat = c.stat;
    pf::Object* other = nullptr;
    if (c.scout) {
        un& s = spawn<un>("m(Clone)", "m", {10, 1, 0});
        s.e = c.knows;
        s.etpos = {-30, 20, 0};
        other = &s.obj();
    } else {
        unr& m = spawn<unr>("mr(Clone)", "mr", {10, 1, 0});
        m.grz = c.knows;
        m.tr = {-30, 20, 0};
        other = &m.obj();
    }
    w->tr = {5, 5, 0};
    w->on_enter(*other);
    if (c.taken) {
        EXPECT_EQ(w->stat, unr::kGoingToFood);
        EXPECT_FLOAT_EQ(w->tr.x, -30);
        EXPECT_FLOAT_EQ(w->tr.y, 20);
        EXPECT_TRUE(faces(w->obj(), {-30, 20, 0}));
    } else {
        EXPECT_EQ(w->stat, c.stat);
        EXPECT_FLOAT_EQ(w->tr.x, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Worker, WorkerTips,
                         ::testing::Values(Tip{0, true, 1, true}, Tip{1, true, 1, false},
                                           Tip{2, true, 1, false}, Tip{0, true, 0, false},
                                           Tip{0, false, 1, true}, Tip{0, false, 2, false},
                                           Tip{0, false, 0, false}, Tip{3, false, 1, false}));

TEST_F(WorkerTest, WalksToTheSpotAndWandersThere) {
    w->stat = unr::kGoingToFood;
    w->tr = {10, 3, 0};
    w->obj().face(w->tr);
    w->speed = 1;
    run(2.6f, 0.1f);
    EXPECT_EQ(w->stat, unr::kWandering);
    EXPECT_TRUE(faces(w->obj(), mi->pos()) || w->obj().pos().y > 2.5f);
    EXPECT_LT(pf::distance(w->obj().pos(), {10, 3, 0}), 0.6f);
}

TEST_F(WorkerTest, DeliversAtTheAnthillOnce) {
    colony->eat = 7;
    w->on_enter(food("e(Clone)", "e", 6, {20, 4, 0}).obj());
    w->grz = 3;
    for (int i = 0; i < 5; ++i) colony->on_stay(w->obj());  // many physics steps on the hill
    EXPECT_EQ(colony->eat, 10);
    EXPECT_EQ(engine.store().get_int("eatall"), 1);
    EXPECT_EQ(w->grz, 0);
    EXPECT_EQ(w->stat, unr::kGoingToFood);
    EXPECT_FALSE(crumb->active_self());
    EXPECT_TRUE(faces(w->obj(), {20, 4, 0}));
}

TEST_F(WorkerTest, FightsEveryFiveSecondsAndTurnsHomeWhenTheEnemyIsGone) {
    bee& b = enemy();
    b.hp = 10;
    w->dam = 1;
    w->damage = 1;
    w->on_enter(b.obj());
    const pf::Vec3 stand = w->obj().pos();
    run(0.9f, 0.1f);
    EXPECT_EQ(b.hp, 10);
    run(0.2f, 0.1f);
    EXPECT_EQ(b.hp, 9);  // the first blow after the cooldown left over
    run(4.8f, 0.1f);
    EXPECT_EQ(b.hp, 9);
    run(0.3f, 0.1f);
    EXPECT_EQ(b.hp, 8);  // then one every 5 s
    EXPECT_EQ(markers("one").size(), 2u);
    EXPECT_FLOAT_EQ(w->obj().pos().x, stand.x);  // it stood its ground

    pf::remove(b.obj());
    frame(0.1f);  // the enemy is gone at the end of this frame
    frame(0.1f);  // the worker notices: turns home without a step
    EXPECT_EQ(w->stat, unr::kGoingHome);
    EXPECT_TRUE(faces(w->obj(), mi->pos()));
    EXPECT_FLOAT_EQ(w->obj().pos().x, stand.x);
    frame(0.1f);
    EXPECT_LT(w->obj().pos().x, stand.x);
}

TEST_F(WorkerTest, AFoeWithoutAnEnemyBehaviourTakesNoDamageButGetsMarkers) {
    Dummy& d = spawn<Dummy>("thing", "antv", {11, 0, 0});
    w->dam = 0.05f;
    w->on_enter(d.obj());
    run(5.2f, 0.1f);
    EXPECT_EQ(d.hp, 5);
    EXPECT_EQ(markers("one").size(), 2u);
}

TEST_F(WorkerTest, DeathLowersTheColonysCountersOnce) {
    colony->colm = 5;
    colony->workers.live = 3;
    pf::Ref self = w->obj().ref();
    w->hp = 0;
    w->on_tick();  // a second tick in the same frame counts nothing more
    frame();
    EXPECT_FALSE(self);
    EXPECT_EQ(colony->colm, 4);
    EXPECT_EQ(colony->workers.live, 2);
    EXPECT_EQ(engine.store().get_int("deadall"), 1);
}

TEST_F(WorkerTest, ARestoredLoadedWorkerFacesHome) {
    pf::Object& o = engine.create("mr(Clone)", "mr");
    o.set_pos({-20, 10, 0});
    o.add<unr>()->grz = 2;
    engine.run_creation_hooks();
    EXPECT_TRUE(faces(o, mi->pos()));
}

}  // namespace
}  // namespace ants_test
