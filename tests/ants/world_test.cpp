// Twenty minutes of the real world scene with ants ordered through the
// colony's buttons: scouts clear the cover for good, workers feed the store
// by their deliveries alone, defenders patrol and come home, and the live
// ants by tag always match the colony's counters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ants/un.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "colony/manager.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"
#include "scenes/values.hpp"

namespace {

// Twenty minutes of game time; ANTS_WORLD_SECONDS shortens it for a quick look.
const float kGameSeconds = [] {
    const char* env = std::getenv("ANTS_WORLD_SECONDS");
    return env ? std::strtof(env, nullptr) : 20 * 60.0f;
}();

class WorldAnts : public ::testing::Test {
  protected:
    pf::Engine engine;
    manager* colony = nullptr;
    pf::Object* mi = nullptr;

    void SetUp() override {
        scenes::register_all(engine);
        // A live colony; raids may come, and the test keeps the anthill standing.
        engine.store().set_int("hp", 5000);
        engine.store().set_int("eat", 500);
        engine.load_scene_now(scenes::kWorld);
        mi = engine.find("mi");
        ASSERT_NE(mi, nullptr);
        colony = mi->get<manager>();
        ASSERT_NE(colony, nullptr);
    }
    void press(const char* handler, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(engine.call_handler(*mi, "manager", handler));
    }
    static uint64_t id(const pf::Object& o) { return o.serial(); }
};

TEST_F(WorldAnts, TwentyMinutesOfScoutsWorkersAndDefenders) {
    namespace vm = values::meadow;
    ASSERT_EQ(engine.count_tagged("open"), size_t(vm::kCoverPieces));
    ASSERT_NE(engine.find("akr (0)"), nullptr);
    ASSERT_NE(engine.find("akr (" + std::to_string(vm::kCoverPieceLast) + ")"), nullptr);

    press("buy", 3);
    press("buyr", 6);
    press("buyv", 2);
    const int eat0 = colony->eat;
    ASSERT_LT(eat0, 500);  // the orders were paid

    std::set<uint64_t> went_out, came_home;  // defenders
    std::set<uint64_t> scouts_home;
    int last_eat = eat0, last_deliveries = engine.store().get_int("eatall");

    const float real = 1.0f / 30;
    const int frames = int(kGameSeconds / (real * 1.5f));
    for (int f = 0; f < frames; ++f) {
        colony->hp = 5000;  // raids come and go; the anthill must not fall meanwhile
        engine.frame(real);
        ASSERT_FLOAT_EQ(engine.timescale(), 1.5f) << "the game must keep running";

        // Every unit the store gains is a delivery: level-0 workers carry one
        // unit a trip, and nothing else adds food while nobody cancels orders.
        const int deliveries = engine.store().get_int("eatall");
        ASSERT_EQ(colony->eat - last_eat, deliveries - last_deliveries) << "frame " << f;
        last_eat = colony->eat;
        last_deliveries = deliveries;
        engine.each_tagged("mv", [&](pf::Object& o) {
            const float d = pf::distance(o.pos(), mi->pos());
            if (d > 6) went_out.insert(id(o));
            if (went_out.count(id(o)) && d < values::colony::kTriggerRadius)
                came_home.insert(id(o));
        });
        engine.each_tagged("m", [&](pf::Object& o) {
            if (o.get<un>()->stat == un::kReturning) scouts_home.insert(id(o));
        });

        // The live ants by tag are the colony's counters, at every frame.
        const int m = int(engine.count_tagged("m")), mr = int(engine.count_tagged("mr")),
                  mv = int(engine.count_tagged("mv")), mh = int(engine.count_tagged("mh"));
        ASSERT_EQ(m, colony->scouts.live) << "frame " << f;
        ASSERT_EQ(mr, colony->workers.live) << "frame " << f;
        ASSERT_EQ(mv, colony->defenders.live) << "frame " << f;
        ASSERT_EQ(mh, colony->hunters.live) << "frame " << f;
        ASSERT_EQ(m + mr + mv + mh, colony->colm) << "frame " << f;
    }

    // Everyone ordered has hatched.
    EXPECT_EQ(colony->scouts.ordered + colony->workers.ordered + colony->defenders.ordered, 0);
    EXPECT_EQ(colony->scouts.live, 3);

    // Scouts cleared cover, and the store knows exactly which pieces are gone.
    EXPECT_LT(engine.count_tagged("open"), size_t(vm::kCoverPieces));
    for (int n = 0; n <= vm::kCoverPieceLast; ++n) {
        const std::string name = "akr (" + std::to_string(n) + ")";
        EXPECT_EQ(engine.store().get_int(name) == 1, engine.find(name) == nullptr) << name;
    }
    EXPECT_FALSE(scouts_home.empty());

    // Workers fed the store, and nothing else did.
    EXPECT_GT(last_deliveries, 0);
    EXPECT_EQ(colony->eat, eat0 + last_deliveries);

    // Defenders went out on patrol and came back.
    EXPECT_FALSE(came_home.empty());
}

}  // namespace
