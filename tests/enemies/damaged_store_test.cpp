// A damaged store that holds floats that are not numbers or are infinite:
// the raid timer, the spider nest's timer, the swarm timer and a saved
// swarm's wait and place read as 0, so the enemies go on instead of waiting
// for ever (a timer that is not a number never runs out).
#include <gtest/gtest.h>

#include <limits>

#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/pav.hpp"
#include "enemies/raid.hpp"
#include "enemies/roybee.hpp"
#include "meadow.hpp"

namespace enemies_test {
namespace {

class DamagedStore : public Meadow, public ::testing::WithParamInterface<float> {};

TEST_P(DamagedStore, EnemyTimersAndPlacesReadAsZero) {
    const float bad = GetParam();
    for (const char* key :
         {"read", "peet", "one77", "vectx77", "vecty77", "t999", "px999", "py999"})
        pf::store_set(key, bad);
    pf::store_set("vl999", 1);  // a swarm was on its way

    auto& bee_tpl = make_template<bee>("bee", "v");
    auto& spider_tpl = make_template<pav>("pav", "v");
    pf::Object& hive_tpl = engine.create_template("bh", "bh");
    hive_tpl.add<beehome>()->enabled = false;
    auto& swarm_tpl = make_template<roybee>("roy");
    swarm_tpl.beeh = hive_tpl.ref();

    pf::Object& d = engine.create("raid");
    auto* director = d.add<raid>();
    director->bee = bee_tpl.obj().ref();
    director->pav = spider_tpl.obj().ref();
    director->ny.assign(8, {10, 0, 0});
    director->t2 = director->t3 = 1e9f;
    pf::Object& ph = engine.create("nest");
    auto* spiders = ph.add<phome>();
    spiders->b = spider_tpl.obj().ref();
    pf::Object& ev = engine.create("sched");
    auto* sched = ev.add<atacamanager>();
    sched->roy = swarm_tpl.obj().ref();
    sched->pos = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    pf::store_set("ng", 1);
    engine.run_creation_hooks();

    EXPECT_EQ(director->t, 0);
    EXPECT_EQ(spiders->t, 0);
    EXPECT_EQ(sched->one, 0);
    EXPECT_EQ(sched->vect, pf::Vec3(0, 0, 0));
    auto swarm = named("roy(Clone)");
    ASSERT_EQ(swarm.size(), 1u);
    EXPECT_EQ(swarm[0]->pos(), pf::Vec3(0, 0, 0));
    EXPECT_EQ(swarm[0]->get<roybee>()->t, 0);

    frame();
    EXPECT_EQ(director->colraid, 1);            // raid 0 went out at once
    EXPECT_EQ(named("pav(Clone)").size(), 1u);  // and the nest let out a spider
    EXPECT_EQ(sched->colbh, 1);                 // a swarm was launched
    EXPECT_EQ(named("bh(Clone)").size(), 1u);   // the restored swarm settled
    EXPECT_GE(director->t, 200);
    EXPECT_GE(spiders->t, 200);
    EXPECT_GE(sched->one, 400);
}

// A swarm stored far off the meadow, flying to a target further off still,
// comes back to the meadow's edge and flies to the edge instead.
TEST_F(Meadow, SwarmPlacesOffTheMeadowComeBackToItsEdge) {
    const float kw = values::meadow::kKeepHalfWidth, kh = values::meadow::kKeepHalfHeight;
    pf::store_set("vl999", 1);
    pf::store_set("px999", 3e38f);
    pf::store_set("py999", -1e10f);
    pf::store_set("vectx77", -3e38f);
    pf::store_set("vecty77", 7.0f);
    auto& swarm_tpl = make_template<roybee>("roy");
    pf::Object& ev = engine.create("sched");
    auto* sched = ev.add<atacamanager>();
    sched->roy = swarm_tpl.obj().ref();
    sched->pos = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    pf::store_set("ng", 1);
    engine.run_creation_hooks();
    EXPECT_EQ(sched->vect, pf::Vec3(-kw, 7, 0));
    auto swarm = named("roy(Clone)");
    ASSERT_EQ(swarm.size(), 1u);
    EXPECT_EQ(swarm[0]->pos(), pf::Vec3(kw, -kh, 0));
    EXPECT_EQ(swarm[0]->get<roybee>()->nap, pf::Vec3(-kw, 7, 0));
}

INSTANTIATE_TEST_SUITE_P(, DamagedStore,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity()));

}  // namespace
}  // namespace enemies_test
