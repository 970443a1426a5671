// The enemies in the real world scene: what the scene wires up, and an hour
// of a new game at full speed in which raids come, insects fight and die,
// workers eat the carcasses and swarms found hives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "colony/manager.hpp"
#include "enemies/antv.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/boomc.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "enemies/phome.hpp"
#include "enemies/raid.hpp"
#include "enemies/roybee.hpp"
#include "food/eat.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace {

class WorldEnemies : public ::testing::Test {
  protected:
    pf::Engine engine;

    void new_game() {
        keys::write_new_game();
        pf::store_set("newgame78", 1);  // the tutorial has been seen: no pause at the start
        scenes::register_all(engine);
        engine.load_scene_now(scenes::kWorld);
    }
    template <class T>
    T* on_template(const char* name) {
        pf::Object* t = engine.find_template(name);
        return t ? t->get<T>() : nullptr;
    }
};

TEST_F(WorldEnemies, SceneWiring) {
    new_game();
    // The manual's cards show these for the bee, the spider and the bedbug.
    struct Insect {
        const char* name;
        const char* tag;
        int hp;
        float speed;
        const char* carcass;
    };
    auto* b = on_template<bee>("bee");
    auto* c = on_template<clop>("clop");
    auto* c1 = on_template<clop>("clop 1");
    auto* p = on_template<pav>("pav");
    auto* a = on_template<antv>("antv");
    ASSERT_TRUE(b && c && c1 && p && a);
    EXPECT_EQ(b->hp, 5);
    EXPECT_FLOAT_EQ(b->speed, 1);
    EXPECT_EQ(c->hp, 5);
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_EQ(p->hp, 10);
    EXPECT_FLOAT_EQ(p->speed, 0.8f);
    EXPECT_EQ(b->et->name(), "dropit2");
    EXPECT_EQ(c->et->name(), "dropit2");
    EXPECT_EQ(p->et->name(), "pet");
    EXPECT_EQ(b->et->tag(), "en");
    EXPECT_EQ(b->obj().tag(), "v");
    EXPECT_EQ(a->obj().tag(), "antv");
    EXPECT_TRUE(b->one);
    EXPECT_TRUE(c1->one->get<boomc>());  // the big bedbug's strikes burst
    // The burst is copied 0.5 right of the struck ant: it must reach that ant.
    for (const char* ant : {"mr", "mv", "mh"}) {
        SCOPED_TRACE(ant);
        const pf::Object* tpl = engine.find_template(ant);
        ASSERT_TRUE(tpl && tpl->collider);
        EXPECT_GT(c1->one->collider->radius + tpl->collider->radius, 0.5f);
    }

    pf::Object* director = engine.find("raid");
    ASSERT_TRUE(director);
    auto* r = director->get<raid>();
    ASSERT_EQ(r->ny.size(), 8u);
    for (const pf::Vec3& p : r->ny) {
        // Inside the meadow, the widest wave included.
        EXPECT_GT(p.x, -values::meadow::kHalfWidth);
        EXPECT_LT(p.x + 22, values::meadow::kHalfWidth);
        EXPECT_GT(p.y, -values::meadow::kHalfHeight);
        EXPECT_LT(p.y, values::meadow::kHalfHeight);
    }
    EXPECT_FLOAT_EQ(r->t, 100);  // read from the store at creation
    EXPECT_EQ(engine.find("mi")->get<manager>()->reid, director->ref());

    pf::Object* ev = engine.find("EventSystem");
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->init_order, scenes::kInitEventSystem);
    auto* sched = ev->get<atacamanager>();
    ASSERT_EQ(sched->pos.size(), 4u);
    // The first hive of a new game, placed before the colony marked the game started.
    ASSERT_EQ(engine.count_tagged("bh"), 1u);
    EXPECT_EQ(engine.tagged("bh")[0]->pos(), sched->bhvect);
    EXPECT_EQ(pf::store_int("ng"), 1);
    beehome* hive = engine.tagged("bh")[0]->get<beehome>();
    EXPECT_EQ(hive->l.size(), 8u);
    EXPECT_EQ(hive->dec->name(), "sot");
    EXPECT_EQ(hive->mi->name(), "mi");
    EXPECT_EQ(engine.tagged("bh")[0]->audio->clip, "buzz");
    EXPECT_EQ(on_template<roybee>("roy")->beeh->name(), "bh");
    EXPECT_EQ(engine.find_template("roy")->anim->frames.size(), 3u);

    pf::Object* ph = engine.find("ph");
    ASSERT_TRUE(ph);
    EXPECT_EQ(ph->get<phome>()->mi->name(), "mi");
    EXPECT_FLOAT_EQ(ph->get<phome>()->t, 600);
}

TEST_F(WorldEnemies, AnHourOfANewGameAtFullSpeed) {
    new_game();
    pf::Object* mi = engine.find("mi");
    ASSERT_TRUE(mi);
    manager* colony = mi->get<manager>();
    raid* director = engine.find("raid")->get<raid>();
    atacamanager* sched = engine.find("EventSystem")->get<atacamanager>();
    engine.frame(0.02f);
    engine.set_timescale(3);

    std::set<int> raids_seen;
    std::set<uint64_t> hives_seen, carcasses_seen, carcasses_bitten;
    int most_swarms = 0;
    float game_time = 0;
    bool fell = false;
    const int max_frames = 3600 * 30 / 3 * 2;  // twice the frames an hour at full speed takes
    int frame = 0;
    for (; game_time < 3600 && frame < max_frames; ++frame) {
        // The player keeps ordering: workers first, then defenders and hunters.
        if (frame % 30 == 0) {
            const char* order = colony->workers.live < 6                                ? "buyr"
                                : colony->defenders.live < colony->workers.live / 2 + 2 ? "buyv"
                                : colony->hunters.live < 3                              ? "buyh"
                                                                                        : "buyr";
            engine.call_handler(*mi, "manager", order);
        }
        engine.frame(1.0f / 30);
        game_time += engine.dt();
        if (colony->hp <= 0) {
            fell = true;  // the game is over: the colony stopped the clock
            EXPECT_EQ(pf::timescale(), 0);
            break;
        }
        raids_seen.insert(director->colraid);
        for (pf::Object* h : engine.tagged("bh")) hives_seen.insert(h->serial());
        for (pf::Object* e : engine.tagged("en")) {
            carcasses_seen.insert(e->serial());
            if (auto* food = e->get<eat>();
                food && food->hp < (e->name() == "pet(Clone)" ? 20 : 10))
                carcasses_bitten.insert(e->serial());
        }
        most_swarms = std::max(most_swarms, sched->colbh);
    }
    ASSERT_LT(frame, max_frames) << "the clock stopped without the anthill falling";
    // Raids 0..11 come by 3,440 s of game time.
    if (!fell) {
        EXPECT_GE(director->colraid, 12);
        EXPECT_GE(engine.count_tagged("mr") + engine.count_tagged("mv"), 1u);
    } else {
        EXPECT_GE(director->colraid, 1);
    }
    EXPECT_GT(pf::store_int("killins"), 0);
    EXPECT_FALSE(carcasses_seen.empty());
    EXPECT_FALSE(carcasses_bitten.empty()) << "no worker ate from a carcass";
    if (game_time > 1200) {
        EXPECT_GE(most_swarms, 1);
        EXPECT_GE(hives_seen.size(), 2u);  // the first hive and one a swarm founded
    }
    std::printf("game time %.0f s, raids %d, killed %d, anthill %s (hp %d), hives %zu, swarms %d\n",
                game_time, director->colraid, pf::store_int("killins"), fell ? "fell" : "holds",
                colony->hp, hives_seen.size(), most_swarms);
}

}  // namespace
