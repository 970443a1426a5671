// The colony's start-up from the store, its health bar and the contact stay
// through which ants arriving at the anthill deliver food and change state.
#include <gtest/gtest.h>

#include "expedition/antreid.hpp"
#include "scenes/ui.hpp"
#include "world_fixture.hpp"

using colony_test::World;

namespace {

// Checks what the manager takes from the store when the world loads, when it draws the health bar,
// and how on_stay() treats an arriving ant. The start-up tests fill the store in a function passed
// to load(), because the values have to be there before the manager starts. The health bar tests
// stop the clock and read the GUI commands of a single frame. The arrival tests mostly call
// on_stay() directly, several times over, since a contact lasts many physics steps but must count
// once. HomeCase holds one anthill level with the limits, panels and picture expected from it.
struct HomeCase {
    int lvlhome;
    int maxp;
    float rtimem;
    bool home1, home2, gone;
    const char* picture;
};

class AnthillLevelAtStart : public World, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(AnthillLevelAtStart, AppliesTheStoredRow) {
    const HomeCase& k = GetParam();
    load([&](pf::Store& s) {
        colony(s);
        // Written after colony() has filled the store, so the case's level is the one that stands.
        s.set_int("lvlhome", k.lvlhome);
    });
    EXPECT_EQ(c->maxp, k.maxp);
    // One duration has to reach three places: the restart value, the running timer and the
    // slider's maximum. If they differed, the first worker would take another time than the next,
    // or the slider would not match the timer.
    EXPECT_FLOAT_EQ(c->workers.rtime, k.rtimem);
    EXPECT_FLOAT_EQ(c->workers.time, k.rtimem);
    EXPECT_FLOAT_EQ(c->sr->widget->max, k.rtimem);
    EXPECT_EQ(c->panelhome1->active_self(), k.home1);
    EXPECT_EQ(c->panelhome2->active_self(), k.home2);
    EXPECT_EQ(c->gone->active_self(), k.gone);
    EXPECT_EQ(mi->sprite->picture, k.picture);
}

// Stored levels 0 and 7 lie outside 1 to 3 and are treated as level 1. At level 3 both upgrade
// panels are hidden and `gone` is shown instead.
INSTANTIATE_TEST_SUITE_P(
    Levels, AnthillLevelAtStart,
    ::testing::Values(HomeCase{0, values::colony::kMaxHp1, values::colony::kHatchWorker1, true,
                               false, false, "anthill_1"},
                      HomeCase{1, values::colony::kMaxHp1, values::colony::kHatchWorker1, true,
                               false, false, "anthill_1"},
                      HomeCase{7, values::colony::kMaxHp1, values::colony::kHatchWorker1, true,
                               false, false, "anthill_1"},
                      HomeCase{2, 100, 5, false, true, false, "anthill_2"},
                      HomeCase{3, 120, 4, false, false, true, "anthill_3"}));

TEST_F(World, StartUpReadsTheColonyAndMarksTheWorldStarted) {
    load([](pf::Store& s) {
        s.set_int("hp", 60);
        s.set_int("eat", 33);
        s.set_int("colh", 5);
        s.set_int("colmscout", 2);
        s.set_int("colr", 4);
        s.set_int("colv", 1);
        s.set_int("g1", 2);
        s.set_int("dm", 3);
        s.set_float("upmh", 42.5f);
        s.set_int("mantr", 1);
        s.set_float("gtime", 77);
    });
    // The number of ants is not read from one key but added up from the four kinds: 5 + 2 + 4 + 1
    // = 12.
    EXPECT_EQ(c->colm, 12);
    EXPECT_EQ(c->hp, 60);
    EXPECT_EQ(c->eat, 33);
    EXPECT_EQ(c->g1, 2);
    EXPECT_EQ(c->workers.ordered, 3);
    EXPECT_FLOAT_EQ(c->hunters.uptimer, 42.5f);
    EXPECT_TRUE(c->antreid);
    EXPECT_FLOAT_EQ(c->gtime, 77);
    // Start-up also writes to the store: ng becomes 1, which marks the world as started.
    EXPECT_EQ(engine.store().get_int("ng"), 1);
    EXPECT_FLOAT_EQ(engine.timescale(), 1.5f);
}

struct RepairCase {
    int hp;
    int recov;
    bool recoverb;
    const char* caption;
};
class RepairAtStart : public World, public ::testing::WithParamInterface<RepairCase> {};

// The stored recov counts only while hp is below the maximum. With hp 50 it decides the mode, but
// with 80 or 95 a stored 1 is passed over and the caption offers the repair again.
TEST_P(RepairAtStart, ReadsRepairModeOnlyForADamagedAnthill) {
    const RepairCase& k = GetParam();
    load([&](pf::Store& s) {
        s.set_int("hp", k.hp);
        s.set_int("recov", k.recov);
    });
    EXPECT_EQ(c->recoverb, k.recoverb);
    EXPECT_EQ(text(c->recovert), k.caption);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepairAtStart,
                         ::testing::Values(RepairCase{50, 1, true, "cancel recovery"},
                                           RepairCase{50, 0, false, "recovery anthill"},
                                           // whole anthill: the scene's setting stays
                                           RepairCase{80, 1, false, "recovery anthill"},
                                           RepairCase{95, 1, false, "recovery anthill"}));

// ---- health bar ----

class HealthBar : public World {
  protected:
    void SetUp() override {
        load(colony);
        // The bar's place is worked out through c->camer, so a camera is made if the scene has not
        // supplied one.
        if (!c->camer) {
            pf::Object& cam = engine.create("test camera");
            cam.camera = std::make_unique<pf::Camera>();
            c->camer = cam.ref();
        }
        c->TEACH = {};  // the tutorial page has its own tests
        engine.run_creation_hooks();
    }
    // Returns the bar's commands from one frame in drawing order. Any Box is taken, whoever drew
    // it, so the tests also rely on nothing else in the scene drawing one. The time scale stays at
    // 0 afterwards.
    std::vector<pf::GuiCommand> bar() {
        std::vector<pf::GuiCommand> out;
        engine.set_timescale(0);  // hold the world still: only the GUI pass matters
        engine.frame(0.02f);
        for (const auto& g : engine.gui().list())
            if (g.kind == pf::GuiCommand::Kind::Box || g.texture == c->helth) out.push_back(g);
        return out;
    }
};

TEST_F(HealthBar, FrameAndFillArePixelsPerHitPointAboveTheAnchor) {
    c->maxp = 100;
    c->hp = 50;
    auto cmds = bar();
    ASSERT_EQ(cmds.size(), 2u);
    pf::Vec3 p = engine.world_to_screen(*c->camer, c->tochk->pos());
    EXPECT_EQ(cmds[0].kind, pf::GuiCommand::Kind::Box);
    EXPECT_FLOAT_EQ(cmds[0].left, p.x - 20);
    // The screen point counts y upwards and the GUI counts it downwards from the top edge, hence
    // the subtraction from the screen height.
    EXPECT_FLOAT_EQ(cmds[0].top, engine.screen_h() - p.y - 40);
    EXPECT_FLOAT_EQ(cmds[0].width, 120);
    EXPECT_FLOAT_EQ(cmds[0].height, 25);
    EXPECT_EQ(cmds[1].kind, pf::GuiCommand::Kind::Texture);
    EXPECT_FLOAT_EQ(cmds[1].left, cmds[0].left);
    EXPECT_FLOAT_EQ(cmds[1].top, cmds[0].top);
    EXPECT_FLOAT_EQ(cmds[1].width, 60);
    EXPECT_FLOAT_EQ(cmds[1].height, 25);
}

// Each reason for hiding the bar is tried alone: full health first, then at 99 points an open
// panel, then an active tutorial page. A page that exists but is inactive does not hide it.
TEST_F(HealthBar, HiddenForAWholeAnthillOverPanelsAndUnderTheTutorial) {
    c->maxp = 100;
    c->hp = 100;
    EXPECT_TRUE(bar().empty());
    c->hp = 99;
    c->offgui = true;
    EXPECT_TRUE(bar().empty());
    c->offgui = false;
    pf::Object& teach = engine.create("teach page");
    c->TEACH = teach.ref();
    EXPECT_TRUE(bar().empty());
    teach.set_active(false);
    EXPECT_EQ(bar().size(), 2u);
}

// ---- contact stay ----

class Arrivals : public World {
  protected:
    void SetUp() override { load(colony); }
    // Makes an object with the tag and the behaviour that on_stay() looks for. The engine owns
    // both; the reference is good only while the object lives.
    template <class Ant>
    Ant& ant(const char* tag) {
        pf::Object& o = engine.create(std::string("ant ") + tag, tag);
        return *o.add<Ant>();
    }
};

// The first call adds the 3 food and sets grz to 0, so the other 19 find nothing to deliver. It
// also hides the carried marker, moves the state from 1 to 2 and turns the worker towards tr.
// eatall counts deliveries, not food, so it rises by 1 and not by 3.
TEST_F(Arrivals, ALoadedWorkerDeliversOnceHoweverLongItStays) {
    auto& w = ant<unr>("mr");
    pf::Object& marker = engine.create("carried", "", &w.obj());
    w.et = marker.ref();
    w.grz = 3;
    w.stat = 1;
    w.tr = {10, 0, 0};  // the food lies to the east
    int eat0 = c->eat;
    for (int i = 0; i < 20; ++i) c->on_stay(w.obj());
    EXPECT_EQ(c->eat, eat0 + 3);
    EXPECT_EQ(engine.store().get_int("eatall"), 1);
    EXPECT_EQ(w.grz, 0);
    EXPECT_EQ(w.stat, 2);
    EXPECT_FALSE(marker.active_self());
    EXPECT_NEAR(w.obj().forward().x, 1, 1e-5);
}

// Here the engine's own collisions make the calls, with the worker's circle placed on the anthill.
TEST_F(Arrivals, DeliveryCountedOnceAcrossRealPhysicsSteps) {
    auto& w = ant<unr>("mr");
    ui::circle(w.obj(), 0.5f);
    w.obj().set_pos(mi->pos());
    w.grz = 2;
    int eat0 = c->eat;
    uint64_t steps0 = engine.physics_steps();
    for (int i = 0; i < 10; ++i) engine.frame(0.1f);  // several physics steps a frame
    // Without enough physics steps the single delivery below would prove nothing.
    ASSERT_GT(engine.physics_steps() - steps0, 20u);
    EXPECT_EQ(c->eat, eat0 + 2);
    EXPECT_EQ(engine.store().get_int("eatall"), 1);
}

// Repair adds the whole load with no cap: 99 + 3 = 102 at a maximum of 100. That load goes to hp
// alone, and the stored food stays as it was.
TEST_F(Arrivals, RepairModePushesHitPointsAboveTheMaximum) {
    c->maxp = 100;
    c->hp = 99;
    c->recoverb = true;
    auto& w = ant<unr>("mr");
    w.grz = 3;
    int eat0 = c->eat;
    c->on_stay(w.obj());
    EXPECT_EQ(c->hp, 102);
    EXPECT_EQ(c->eat, eat0);
    step();
    EXPECT_FALSE(c->recoverob->active_self());  // the toggle goes with the damage
    // ... and a whole anthill takes food again, repair mode or not.
    w.grz = 3;
    c->on_stay(w.obj());
    EXPECT_EQ(c->hp, 102);
    EXPECT_EQ(c->eat, eat0 + 3);
}

// Damage alone does not send food into repairs; the mode has to be on as well.
TEST_F(Arrivals, DamagedAnthillWithoutRepairModeStoresTheFood) {
    c->hp = 10;
    c->recoverb = false;
    auto& w = ant<unr>("mr");
    w.grz = 4;
    int eat0 = c->eat;
    c->on_stay(w.obj());
    EXPECT_EQ(c->hp, 10);
    EXPECT_EQ(c->eat, eat0 + 4);
}

struct StateCase {
    const char* tag;
    bool gathering;
    int before, after;
};
class ArrivalStates : public Arrivals, public ::testing::WithParamInterface<StateCase> {};

// on_stay() runs twice because the state it sets must hold through further contact. A worker with
// no load goes from 1 or 3 to 0, unlike the loaded one above, which ends at 2.
TEST_P(ArrivalStates, SetsTheArrivingAntsState) {
    const StateCase& k = GetParam();
    c->antreid = k.gathering;
    pf::Object& o = engine.create("ant", k.tag);
    // The four behaviours are separate types, so the test keeps a pointer to the state inside
    // whichever one it added.
    int* stat = nullptr;
    std::string t = k.tag;
    if (t == "m") stat = &o.add<un>()->stat;
    if (t == "mr") stat = &o.add<unr>()->stat;
    if (t == "mv") stat = &o.add<unv>()->stat;
    if (t == "mh") stat = &o.add<unh>()->stat;
    ASSERT_NE(stat, nullptr);
    *stat = k.before;
    c->on_stay(o);
    c->on_stay(o);
    EXPECT_EQ(*stat, k.after);
}

// While a raid gathers, hunters in state 0 or 3 go to 4 and state 6 is left alone. Otherwise 1 and
// 4 go back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrivalStates,
    ::testing::Values(StateCase{"mr", false, 1, 0}, StateCase{"mr", false, 3, 0},
                      StateCase{"mr", false, 2, 2}, StateCase{"m", false, 0, 3},
                      StateCase{"mv", false, 1, 0}, StateCase{"mv", false, 2, 2},
                      StateCase{"mh", false, 1, 0}, StateCase{"mh", false, 4, 0},
                      StateCase{"mh", false, 3, 3}, StateCase{"mh", true, 0, 4},
                      StateCase{"mh", true, 3, 4}, StateCase{"mh", true, 6, 6}));

// The first contact sets the state to 4 and raises colgot; the next four find a hunter already in
// state 4 and must not count it again.
TEST_F(Arrivals, AGatheringHunterIsCountedOnce) {
    ASSERT_TRUE(c->events);
    auto* reid = c->events->get<antreid>();  // the scene's organiser on "EventSystem"
    ASSERT_NE(reid, nullptr);
    reid->colgot = 0;
    c->antreid = true;
    auto& h = ant<unh>("mh");
    h.stat = 0;
    for (int i = 0; i < 5; ++i) c->on_stay(h.obj());
    EXPECT_EQ(reid->colgot, 1);
    EXPECT_EQ(h.stat, 4);
}

// A tag does not guarantee a behaviour, so on_stay() has to cope with a tagged object that has
// none.
TEST_F(Arrivals, OtherTagsAndMissingBehavioursChangeNothing) {
    pf::Object& bee = engine.create("bee", "v");
    pf::Object& bare = engine.create("bare worker", "mr");  // no behaviour at all
    int eat0 = c->eat;
    c->on_stay(bee);
    c->on_stay(bare);
    EXPECT_EQ(c->eat, eat0);
}

}  // namespace
