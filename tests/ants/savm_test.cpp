// The alarm zone: it remembers the last enemy, shows its badge and plays the
// alarm while that enemy lives, and sends idle defenders after it.
#include "ants/savm.hpp"

#include <gtest/gtest.h>

#include "ants/unv.hpp"
#include "meadow.hpp"

namespace ants_test {
namespace {

class AlarmTest : public Meadow {
  protected:
    savm* zone = nullptr;
    pf::Object* badge = nullptr;
    pf::Object* music = nullptr;
    void SetUp() override {
        Meadow::SetUp();
        badge = &thing("bocred", {});
        badge->set_active(false);
        music = &thing("music", {});
        music->audio = std::make_unique<pf::Audio>();
        music->audio->clip = "calm";
        zone = &spawn<savm>("savm", {});
        zone->bocred = badge->ref();
        zone->mi = music->ref();
        zone->a = "alarm";
        zone->b = "calm";
    }
    unv& defender() { return spawn<unv>("mv(Clone)", "mv", {3, 0, 0}); }
};

TEST_F(AlarmTest, AnEnemyRaisesTheAlarmOnceAndIdleDefendersAreSent) {
    pf::Object& bee = thing("bee(Clone)", "v", {6, 0, 0});
    unv& idle = defender();
    unv& busy = defender();
    pf::Object& other = thing("bee(Clone)", "v", {-6, 0, 0});
    busy.v = other.ref();
    busy.stat = unv::kFighting;

    for (int step = 0; step < 3; ++step) zone->on_stay(bee);
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(music->audio->clip, "alarm");
    EXPECT_EQ(music->audio->plays, 1u);  // started once, not at every step

    zone->on_stay(idle.obj());
    zone->on_stay(busy.obj());
    EXPECT_EQ(idle.v.get(), &bee);
    EXPECT_EQ(idle.stat, unv::kChasing);
    EXPECT_EQ(busy.v.get(), &other);
    EXPECT_EQ(busy.stat, unv::kFighting);
}

TEST_F(AlarmTest, CalmReturnsWithTheNextObjectInTheZoneNotBefore) {
    pf::Object& bee = thing("bee(Clone)", "v", {6, 0, 0});
    zone->on_stay(bee);
    pf::remove(bee);
    frame();
    EXPECT_FALSE(zone->vpos);
    // Nobody in the zone: badge and music keep their last state.
    frame();
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(music->audio->clip, "alarm");

    unv& d = defender();
    zone->on_stay(d.obj());
    EXPECT_FALSE(badge->active_self());
    EXPECT_EQ(music->audio->clip, "calm");
    EXPECT_EQ(music->audio->plays, 2u);
    EXPECT_FALSE(d.v);  // nothing to send it after
    EXPECT_EQ(d.stat, unv::kWandering);
}

TEST_F(AlarmTest, AHostileAntWithNoEnemyRememberedRestartsTheAlarmMusic) {
    music->audio->clip = "alarm";  // the alarm outlived its enemy
    pf::Object& foe = thing("antv(Clone)", "antv", {6, 0, 0});
    zone->on_stay(foe);
    EXPECT_EQ(music->audio->clip, "alarm");
    EXPECT_EQ(music->audio->plays, 2u);  // calm for a moment, then the alarm from the start
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(zone->vpos.get(), &foe);
}

}  // namespace
}  // namespace ants_test
