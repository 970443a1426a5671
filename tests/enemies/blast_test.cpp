// Blasts hurt each ant once per entry and shove it; rising markers drift up
// and go.
#include <gtest/gtest.h>

#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "enemies/bee.hpp"
#include "enemies/boomc.hpp"
#include "enemies/ones.hpp"
#include "meadow.hpp"
#include "scenes/ui.hpp"

namespace enemies_test {
namespace {

class BlastTest : public Meadow {
  protected:
    pf::Object* blast = nullptr;
    pf::Object* marker = nullptr;

    void SetUp() override {
        Meadow::SetUp();
        marker = &marker_template();
        blast = &engine.create("boom(Clone)");
        blast->collider = pf::Collider{};
        blast->collider->radius = 1.2f;
        blast->collider->layer = layers::kEffects;
        blast->collider->mask = layers::kAnts;
        auto* b = blast->add<boomc>();
        b->t = 100;
        b->one = marker->ref();
    }
    /// An ant of the tag at `at` with its own behaviour held still; its hp.
    int* ant(const std::string& tag, pf::Vec3 at, pf::Object** out) {
        pf::Object& o = engine.create("ant", tag);
        o.set_pos(at);
        o.collider = pf::Collider{};
        o.collider->radius = 0.4f;
        o.collider->layer = layers::kAnts;
        int* hp = nullptr;
        if (tag == "mr") hp = &hold(o.add<unr>())->hp;
        if (tag == "mv") hp = &hold(o.add<unv>())->hp;
        if (tag == "mh") hp = &hold(o.add<unh>())->hp;
        engine.run_creation_hooks();
        *hp = 20;
        *out = &o;
        return hp;
    }
    template <class T>
    T* hold(T* b) {
        b->enabled = false;
        return b;
    }
};

TEST_F(BlastTest, HurtsEachAntOncePerEntryAndShovesIt) {
    for (const char* tag : {"mr", "mv", "mh"}) {
        SCOPED_TRACE(tag);
        pf::Object* a = nullptr;
        int* hp = ant(tag, {0, 0.5f, 0}, &a);
        frame();
        EXPECT_EQ(*hp, 13);
        EXPECT_EQ(a->pos(), pf::Vec3(0.5f, 0.5f, 0));  // shoved along +x, and it stays there
        auto marks = named("one(Clone)");
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->pos(), a->pos());  // at the ant's new place
        run(1);                                // still inside: not hurt again
        EXPECT_EQ(*hp, 13);
        a->set_pos({10, 0, 0});
        frame();
        a->set_pos({0, 0, 0});
        frame();  // back in: hurt again
        EXPECT_EQ(*hp, 6);
        EXPECT_EQ(a->pos(), pf::Vec3(0.5f, 0, 0));
        pf::remove(*a);
        for (pf::Object* m : named("one(Clone)")) pf::remove(*m);
        frame();
    }
}

TEST_F(BlastTest, LeavesScoutsAndInsectsAlone) {
    pf::Object& scout = engine.create("scout", "m");
    scout.collider = pf::Collider{};
    scout.set_pos({0.2f, 0, 0});
    pf::Object& insect = engine.create("bee(Clone)", "v");
    insect.collider = pf::Collider{};
    insect.add<bee>()->stat = 2;
    frame();
    EXPECT_EQ(scout.pos(), pf::Vec3(0.2f, 0, 0));
    EXPECT_EQ(insect.pos(), pf::Vec3(0, 0, 0));
    EXPECT_TRUE(named("one(Clone)").empty());
}

TEST_F(BlastTest, EndsAfterItsLife) {
    blast->get<boomc>()->t = 0.5f;
    pf::Ref r = blast->ref();
    frame();
    EXPECT_TRUE(r);
    frame();  // at exactly 0 it goes
    EXPECT_FALSE(r);
}

TEST_F(Meadow, RisingMarkerDriftsUpAndGoes) {
    pf::Object& tpl = marker_template();
    tpl.add<ones>();
    pf::Ref m = engine.copy(tpl.ref(), {3, 4, 0}, 135);  // copied turned like its striker
    engine.run_creation_hooks();
    EXPECT_FLOAT_EQ(m->rot(), 0);  // upright
    engine.set_timescale(0);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(m->pos(), pf::Vec3(3, 4, 0));  // frozen while paused
    engine.set_timescale(1);
    run(1);  // its life is 1 s: at exactly 0 it stays
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->pos().y, 6, 1e-4);  // 2 units a second, straight up
    EXPECT_NEAR(m->pos().x, 3, 1e-4);
    frame();
    EXPECT_FALSE(m);
}

}  // namespace
}  // namespace enemies_test
