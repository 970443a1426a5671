// The nests: a hive's bees and its colony-size brackets, the defensive swarm
// at the first damage, the damage stages, destruction; the spider nest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/pav.hpp"
#include "expedition/antreid.hpp"
#include "meadow.hpp"

namespace enemies_test {
namespace {

// Steps the hive and spider nest one frame at a time and checks what a tick leaves behind: copies
// found by name, the picture shown and the counters. A case takes its hive from hive(), sets hit
// points or the timer by hand, calls frame() and reads the result. The colony size, colm on the
// shared anthill manager, picks the bracket from which the next spawn time is drawn. The templates
// made in SetUp must exist before hive() runs, because it links them before the creation hooks.
// The spider nest case needs none of this and runs on plain Meadow.
class HiveTest : public Meadow {
  protected:
    bee* bee_tpl = nullptr;
    pf::Object* comb = nullptr;
    antreid* organiser = nullptr;

    void SetUp() override {
        Meadow::SetUp();
        bee_tpl = &make_template<bee>("bee", "v");
        comb = &engine.create_template("sot", "sot");
        // The organiser sits on the same object as the swarm scheduler, so Meadow::SetUp has to
        // run first or there is no EventSystem to find.
        organiser = engine.find("EventSystem")->add<antreid>();
        organiser->enabled = false;
    }
    // Writes hp, t and tipbool after the creation hooks, so the values a case asks for stand
    // whatever the hooks set. The default t of 1000 keeps timed bees out of short cases: at 0.25 s
    // a frame it lasts 4000 frames. Passing tipbool 1 gives a hive whose swarm is already out.
    beehome& hive(int hp, float t = 1000, int tipbool = 0) {
        pf::Object& o = engine.create("bh(Clone)", "bh");
        o.set_pos({20, 10, 0});
        o.set_rot(0);
        o.sprite = pf::Sprite{};
        auto* h = o.add<beehome>();
        h->b = bee_tpl->obj().ref();
        h->dec = comb->ref();
        for (int i = 0; i < 8; ++i) h->l.push_back("hive_" + std::to_string(i));
        engine.run_creation_hooks();
        h->hp = hp;
        h->t = t;
        h->tipbool = tipbool;
        return *h;
    }
    std::string picture(beehome& h) { return h.obj().sprite->picture; }
};

TEST_F(HiveTest, WholeHiveOnlySpawns) {
    beehome& h = hive(80, 0.25f);
    EXPECT_EQ(h.mi, mi->ref());  // found by name at creation
    frame();
    EXPECT_EQ(named("bee(Clone)").size(), 1u);
    EXPECT_EQ(swarms->colbee, 1);
    EXPECT_EQ(h.tipbool, 0);
    EXPECT_EQ(picture(h), "hive_0");
}

TEST_F(HiveTest, SpawnTimerByColonySize) {
    struct Row {
        int colm;
        int lo, hi;
        size_t bees;
    };
    const Row rows[] = {{0, 100, 199, 1},  {69, 100, 199, 1}, {70, 60, 119, 1},
                        {149, 60, 119, 1}, {150, 60, 119, 2}, {400, 60, 119, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.colm);
        colony->colm = r.colm;
        swarms->colbee = 0;
        beehome& h = hive(100, 0);  // a timer at exactly 0 fires
        int lo = 1000, hi = 0;
        // With 2000 draws both ends of a bracket are as good as certain to turn up: for 100
        // equally likely values, one given value is missed with a chance of 0.99^2000, about 2 in
        // a billion.
        for (int i = 0; i < 2000; ++i) {
            // Bees are removed, not killed, so colbee is not lowered and can be checked as a
            // running total after the loop.
            for (pf::Object* b : named("bee(Clone)")) pf::remove(*b);
            h.t = 0;
            frame();
            if (i == 0) {
                EXPECT_EQ(named("bee(Clone)").size(), r.bees);
            }
            lo = std::min(lo, int(h.t));
            hi = std::max(hi, int(h.t));
        }
        EXPECT_EQ(lo, r.lo);
        EXPECT_EQ(hi, r.hi);
        EXPECT_EQ(swarms->colbee, 2000);  // only the first bee of a spawn is counted
        // A hive left behind would spawn into the next row's counts: its last timer is at most 199
        // s, and the next row runs for 500 s.
        pf::remove(h.obj());
        for (pf::Object* b : named("bee(Clone)")) pf::remove(*b);
        frame();
    }
}

TEST_F(HiveTest, FirstDamageReleasesTenMarchingBees) {
    beehome& h = hive(80);
    frame();
    h.hp = 79;
    frame();
    auto bees = named("bee(Clone)");
    ASSERT_EQ(bees.size(), 10u);
    const pf::Vec2 offsets[] = {{0, 1}, {1, -1}, {0, -2},  {-2, 2}, {0, 0},
                                {1, 0}, {2, 1},  {-1, -2}, {-2, 0}, {1, 2}};
    // The copies are compared in creation order, so the table fixes the order of the swarm as well
    // as its places. The places are exact because the bees have not yet taken a step.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(bees[i]->pos(), pf::Vec3(20 + offsets[i].x, 10 + offsets[i].y, 0)) << i;
        EXPECT_EQ(bees[i]->get<bee>()->stat, 3);
    }
    // The bees came out in state 3 while the template reads 0, so timed bees copied later do not
    // inherit the march.
    EXPECT_EQ(bee_tpl->stat, 0);
    EXPECT_EQ(h.tipbool, 1);
    EXPECT_EQ(swarms->colbee, 0);  // the swarm is not counted
    EXPECT_EQ(picture(h), "hive_1");
    h.hp = 50;
    frame();
    EXPECT_EQ(named("bee(Clone)").size(), 10u);  // released once only
}

TEST_F(HiveTest, DamageStages) {
    struct Row {
        int hp;
        const char* shown;
    };
    // Each stage spans ten points and includes its upper end: 71 still shows hive_1, 70 already
    // hive_2. At 10 and below no stage sets a picture, so hive_7 stays from the stage before.
    const Row rows[] = {{79, "hive_1"}, {71, "hive_1"}, {70, "hive_2"}, {61, "hive_2"},
                        {60, "hive_3"}, {51, "hive_3"}, {50, "hive_4"}, {41, "hive_4"},
                        {40, "hive_5"}, {31, "hive_5"}, {30, "hive_6"}, {21, "hive_6"},
                        {20, "hive_7"}, {11, "hive_7"}, {10, "hive_7"}, {1, "hive_7"}};
    beehome& h = hive(79, 1000, 1);
    for (const Row& r : rows) {
        h.hp = r.hp;
        frame();
        EXPECT_EQ(picture(h), r.shown) << r.hp;
    }
    // Restored at hp 5: the creation hook's whole picture stays until the end.
    beehome& restored = hive(5, 1000, 1);
    frame();
    EXPECT_EQ(picture(restored), "hive_0");
}

TEST_F(HiveTest, StruckFrom80To0ReleasesTheSwarmAndFallsInOneTick) {
    organiser->colgot = 3;
    beehome& h = hive(80, 0.25f);
    // Taken before the blow because the hive is destroyed within the frame; after that h must not
    // be used, while the Ref can still be tested.
    pf::Ref r = h.obj().ref();
    h.hp = 0;
    frame();
    EXPECT_EQ(named("bee(Clone)").size(), 11u);  // its timed bee first, then the swarm
    EXPECT_FALSE(r);
    auto combs = named("sot(Clone)");
    ASSERT_EQ(combs.size(), 1u);
    EXPECT_EQ(combs[0]->pos(), pf::Vec3(20, 10, 0));
    EXPECT_EQ(organiser->colgot, 0);
}

TEST_F(Meadow, SpiderNestByColonySize) {
    auto& spider = make_template<pav>("pav", "v");
    // Both store values must be in place before the creation hooks below, which read them into t
    // and col. A timer of 0.25 runs out in the first frame.
    pf::store_set("peet", 0.25f);
    pf::store_set("colp", -2);  // raided spiders may have taken it below 0
    pf::Object& o = engine.create("nest");
    o.set_pos({-30, 20, 0});
    auto* n = o.add<phome>();
    n->b = spider.obj().ref();
    n->mi = mi->ref();
    engine.run_creation_hooks();
    EXPECT_EQ(n->col, -2);
    frame();
    ASSERT_EQ(named("pav(Clone)").size(), 1u);
    EXPECT_EQ(named("pav(Clone)")[0]->pos(), pf::Vec3(-30, 20, 0));
    EXPECT_EQ(n->col, -1);
    struct Row {
        int colm, lo, hi;
    };
    // The pairs 79/80 and 149/150 pin both bracket edges: a larger colony gets shorter waits
    // between spiders.
    for (Row r : {Row{0, 200, 359}, Row{79, 200, 359}, Row{80, 80, 199}, Row{149, 80, 199},
                  Row{150, 10, 149}}) {
        SCOPED_TRACE(r.colm);
        colony->colm = r.colm;
        int lo = 1000, hi = 0;
        for (int i = 0; i < 2000; ++i) {
            for (pf::Object* b : named("pav(Clone)")) pf::remove(*b);
            n->t = 0;
            frame();
            lo = std::min(lo, int(n->t));
            hi = std::max(hi, int(n->t));
        }
        EXPECT_EQ(lo, r.lo);
        EXPECT_EQ(hi, r.hi);
    }
}

}  // namespace
}  // namespace enemies_test
