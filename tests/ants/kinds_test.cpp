// What the three fighting kinds (worker, defender, hunter) share: the blow
// finds its victim's behaviour in one order, and a death lowers the colony's
// count of that kind and of all ants once, leaving the other kinds' counts.
#include <gtest/gtest.h>

#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

enum class Kind { kWorker, kDefender, kHunter };

class Kinds : public Meadow, public ::testing::WithParamInterface<Kind> {
  protected:
    /// An ant of the tested kind at `at` striking for 2, its wander timer far off.
    pf::Object& ant(pf::Vec3 at) {
        pf::Object& o = GetParam() == Kind::kWorker     ? spawn<unr>("mr(Clone)", "mr", at).obj()
                        : GetParam() == Kind::kDefender ? spawn<unv>("mv(Clone)", "mv", at).obj()
                                                        : spawn<unh>("mh(Clone)", "mh", at).obj();
        ants::fighter& f = core(o);
        f.one = one, f.two = two, f.tree = tree;
        f.damage = 2;
        f.s = 100;
        return o;
    }
    /// What every fighting kind shares, on the ant `a`.
    static ants::fighter& core(pf::Object& a) { return *a.get<ants::fighter>(); }
    /// Engages `foe` with its cooldown run out, as a contact would.
    static void engage(pf::Object& a, pf::Object& foe) {
        a.behaviours().front()->on_enter(foe);
        core(a).dam = 0;
    }
    static void set_hp(pf::Object& a, int hp) { core(a).hp = hp; }
    /// An enemy behaviour at 10 hit points that stands still.
    template <class T>
    T& carry(pf::Object& o) {
        T& b = *o.add<T>();
        b.hp = 10;
        b.enabled = false;
        return b;
    }
};

TEST_P(Kinds, EveryStrikerHitsTheFirstOfBeeSpiderBedbugHostileAnt) {
    pf::Object& a = ant({5, 0, 0});

    pf::Object& three = thing("foe", "v", {6, 0, 0});
    auto& p = carry<pav>(three);
    auto& c = carry<clop>(three);
    auto& h = carry<antv>(three);
    // thing() does not run the creation hooks as spawn() does, so they run here, once the
    // behaviours are attached.
    engine.run_creation_hooks();
    engage(a, three);
    frame(0.1f);
    EXPECT_EQ(p.hp, 8);
    EXPECT_EQ(c.hp, 10);
    EXPECT_EQ(h.hp, 10);

    // The tag says antv, yet the bedbug's behaviour must take the blow: the choice goes by
    // behaviour, not by tag.
    pf::Object& two_left = thing("foe", "antv", {6, 0, 0});
    auto& c2 = carry<clop>(two_left);
    auto& h2 = carry<antv>(two_left);
    engine.run_creation_hooks();
    engage(a, two_left);
    frame(0.1f);
    EXPECT_EQ(c2.hp, 8);
    EXPECT_EQ(h2.hp, 10);

    pf::Object& with_bee = thing("foe", "v", {6, 0, 0});
    // The hostile ant is attached before the bee, so a search in order of attachment would hit the
    // wrong one.
    auto& h3 = carry<antv>(with_bee);
    auto& b3 = carry<bee>(with_bee);
    engine.run_creation_hooks();
    engage(a, with_bee);
    frame(0.1f);
    EXPECT_EQ(b3.hp, 8);
    EXPECT_EQ(h3.hp, 10);
}

TEST_P(Kinds, ADeathLowersItsOwnCountAndAllAntsOnce) {
    colony->colm = 10;
    colony->scouts.live = 4, colony->workers.live = 4, colony->defenders.live = 4,
    colony->hunters.live = 4;
    pf::Object& a = ant({5, 0, 0});
    pf::Ref self = a.ref();
    set_hp(a, 0);
    frame();
    frame();
    EXPECT_FALSE(self);
    EXPECT_EQ(colony->colm, 9);
    EXPECT_EQ(colony->scouts.live, 4);
    EXPECT_EQ(colony->workers.live, GetParam() == Kind::kWorker ? 3 : 4);
    EXPECT_EQ(colony->defenders.live, GetParam() == Kind::kDefender ? 3 : 4);
    EXPECT_EQ(colony->hunters.live, GetParam() == Kind::kHunter ? 3 : 4);
    EXPECT_EQ(engine.store().get_int("deadall"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ants, Kinds,
                         ::testing::Values(Kind::kWorker, Kind::kDefender, Kind::kHunter),
                         [](const auto& info) {
                             // GoogleTest needs a unique name for each value, so a new kind needs
                             // its own case here too.
                             switch (info.param) {
                                 case Kind::kWorker:
                                     return "Worker";
                                 case Kind::kDefender:
                                     return "Defender";
                                 default:
                                     return "Hunter";
                             }
                         });

}  // namespace
}  // namespace ants_test
