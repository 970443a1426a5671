// The alarm zone in the real world scene: it hears only ants and insects, so
// once its enemy is gone the marker and the music keep their last state until
// the next ant or insect comes by; the anthill's own colliders do not count.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ants/savm.hpp"
#include "enemies/bee.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace {

class AlarmWorld : public ::testing::Test {
  protected:
    pf::Engine engine;
    pf::Object* zone = nullptr;
    pf::Object* badge = nullptr;
    pf::Object* music = nullptr;

    void SetUp() override {
        scenes::register_all(engine);
        // A standing anthill with no ant at all, and no raid, hive or swarm
        // coming for a long while.
        pf::Store& s = engine.store();
        s.set_int("hp", 80);
        s.set_int("ng", 1);
        s.set_float("read", 1000);
        s.set_float("one77", 1000);
        s.set_float("peet", 1000);
        engine.load_scene_now(scenes::kWorld);
        zone = engine.find_any("savm");
        badge = engine.find_any("bocred");
        music = engine.find_any("music");
        ASSERT_TRUE(zone && zone->collider && badge && music && music->audio);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.05f);
    }
};

TEST_F(AlarmWorld, OnlyAntsAndInsectsMeetTheZone) {
    const std::set<std::string> heard = {"m", "mr", "mv", "mh", "v", "antv"};
    const pf::Collider& z = *zone->collider;
    for (pf::Object* o : engine.objects()) {
        if (o == zone || !o->collider) continue;
        const pf::Collider& c = *o->collider;
        const bool meets = (c.layer & z.mask) != 0 || (z.layer & c.mask) != 0;
        if (meets) {
            EXPECT_TRUE(heard.count(o->tag())) << o->name() << " (tag " << o->tag() << ")";
        }
    }
}

TEST_F(AlarmWorld, MarkerAndMusicKeepTheirLastStateWhenTheEnemyDiesWithNobodyNear) {
    pf::Object* tpl = engine.find_template("bee");
    ASSERT_NE(tpl, nullptr);
    pf::Ref copy = pf::copy(tpl->ref(), {6, 0, 0}, 0);
    ASSERT_TRUE(copy);
    bee* b = copy->get<bee>();
    ASSERT_NE(b, nullptr);
    b->stat = 2;  // a bee that stays where it is
    frames(5);
    ASSERT_TRUE(badge->active_self());
    ASSERT_EQ(music->audio->clip, "alarm");

    b->hp = 0;
    frames(40);
    EXPECT_FALSE(copy);
    EXPECT_EQ(engine.count_tagged("v"), 0u);
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(music->audio->clip, "alarm");
}

}  // namespace
