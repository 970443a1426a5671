// The ants' blow finds the victim's behaviour in a fixed order: bee, spider,
// bedbug, hostile ant; anything else takes no damage.
#include "ants/strike.hpp"

#include <gtest/gtest.h>

#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

// Calls `strike::hit` directly on hand-made victims and checks two separate results: which
// behaviour loses hp, and which marker copy appears. `carry` adds a behaviour with 10 hp and
// switches it off, so a changed hp comes from the blow. The striker stands at the origin turned by
// 45 degrees, a heading the marker has to take over.
class StrikeTest : public Meadow {
  protected:
    pf::Object& striker() {
        pf::Object& o = thing("striker", "mv", {0, 0, 0});
        o.set_rot(45);
        return o;
    }
    template <class T>
    T& carry(pf::Object& o) {
        T& b = *o.add<T>();
        b.hp = 10;
        b.enabled = false;
        return b;
    }
};

TEST_F(StrikeTest, TheFirstEnemyBehaviourInOrderTakesTheBlow) {
    pf::Object& a = thing("foe", "v", {3, 1, 0});
    auto& p = carry<pav>(a);
    auto& c = carry<clop>(a);
    auto& h = carry<antv>(a);
    engine.run_creation_hooks();
    EXPECT_TRUE(strike::hit(striker(), a, 2, one, two, tree));
    EXPECT_EQ(p.hp, 8);
    EXPECT_EQ(c.hp, 10);
    EXPECT_EQ(h.hp, 10);

    pf::Object& b = thing("foe", "v", {3, 1, 0});
    // The bedbug is added before the bee here, yet the bee drops from 10 to 9: the fixed search
    // order decides, not the order of adding.
    auto& c2 = carry<clop>(b);
    auto& bb = carry<bee>(b);
    engine.run_creation_hooks();
    strike::hit(striker(), b, 1, one, two, tree);
    EXPECT_EQ(bb.hp, 9);
    EXPECT_EQ(c2.hp, 10);
}

struct Amount {
    int amount;
    const char* marker;  // nullptr: none
};
class StrikeMarkers : public StrikeTest, public ::testing::WithParamInterface<Amount> {};

TEST_P(StrikeMarkers, TheMarkerOfTheAmountStandsBesideTheVictim) {
    pf::Object& foe = thing("foe", "v", {3, 1, 0});
    engine.run_creation_hooks();
    // The foe has no enemy behaviour, so the result is false, but amounts 1 to 3 still leave a
    // marker.
    EXPECT_FALSE(strike::hit(striker(), foe, GetParam().amount, one, two, tree));
    frame();
    size_t all = markers("one").size() + markers("two").size() + markers("tree").size();
    if (!GetParam().marker) {
        EXPECT_EQ(all, 0u);
        return;
    }
    ASSERT_EQ(all, 1u);
    ASSERT_EQ(markers(GetParam().marker).size(), 1u);
    const pf::Object* m = markers(GetParam().marker)[0];
    // The marker stands half a unit along x from the victim: 3 + 0.5 = 3.5, with y unchanged.
    EXPECT_FLOAT_EQ(m->pos().x, 3.5f);
    EXPECT_FLOAT_EQ(m->pos().y, 1);
    EXPECT_FLOAT_EQ(m->rot(), 45);
    EXPECT_FLOAT_EQ(foe.pos().x, 3);  // the victim stays where it was
}

INSTANTIATE_TEST_SUITE_P(Strike, StrikeMarkers,
                         ::testing::Values(Amount{1, "one"}, Amount{2, "two"}, Amount{3, "tree"},
                                           Amount{0, nullptr}, Amount{4, nullptr}));

}  // namespace
}  // namespace ants_test
