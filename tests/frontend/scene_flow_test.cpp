// Moving between scenes: the splash timer, the delayed loader, the loading
// bar over the world scene's real build, and the front end's scenes as built.
#include <vector>

#include "fixture.hpp"
#include "frontend/TECH.hpp"
#include "frontend/load00.hpp"
#include "frontend/loading.hpp"
#include "frontend/lod.hpp"
#include "frontend/luch.hpp"
#include "frontend/manual.hpp"
#include "frontend/recl.hpp"
#include "frontend/swipe.hpp"
#include "scenes/scenes.hpp"
#include "scenes/values.hpp"

namespace {

using fe_test::FrontendTest;

class TimerTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        for (int n : {1, 4})
            engine.register_scene(n, "target", [](pf::SceneBuild& b) { b.step([] {}); });
    }
    /// The frame tick (1, 2, ...) after which the scene became `want`, or 0.
    int frames_until(int want, float dt, int limit = 10) {
        for (int k = 1; k <= limit; ++k) {
            engine.frame(dt);
            if (engine.scene() == want) return k;
        }
        return 0;
    }
};

struct TimerCase {
    float t, dt;
    int tick;  // the frame tick that brings t to 0 or below
};
// Deltas that are exact in binary, so "0 or below" is met exactly at 0.
const TimerCase kTimerCases[] = {
    {0, 0.25f, 1}, {0.25f, 0.25f, 1}, {0.5f, 0.25f, 2}, {0.75f, 0.25f, 3}, {0.6f, 0.25f, 3},
};

TEST_F(TimerTest, SplashOpensTheMenuOnTheTickThatBringsItsTimerToZero) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.t);
        pf::Object& o = engine.create("splash");
        o.add<loading>()->t = c.t;
        EXPECT_EQ(frames_until(scenes::kMenu, c.dt), c.tick);
        engine.load_scene_now(4);  // away again for the next case
    }
}

TEST_F(TimerTest, SplashWaitsWhileTimeStandsStill) {
    pf::Object& o = engine.create("splash");
    o.add<loading>()->t = 0.25f;
    pf::set_timescale(0);
    EXPECT_EQ(frames_until(scenes::kMenu, 0.25f, 5), 0);
}

TEST_F(TimerTest, DelayedLoaderOpensItsScene) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.t);
        pf::Object& o = engine.create("leave");
        auto* l = o.add<load00>();
        l->t = c.t;
        l->lvl = 4;
        EXPECT_EQ(frames_until(4, c.dt), c.tick);
        engine.load_scene_now(1);
    }
}

TEST_F(TimerTest, SplashSoundFollowsTheStoredSetting) {
    for (int zvint : {0, 1, 7}) {
        pf::store_set("zvint", zvint);
        pf::Object& sound = with_audio("sound");
        pf::Object& o = engine.create("splash");
        auto* l = o.add<loading>();
        l->au = sound.ref();
        l->t = 5;
        engine.frame(0.02f);
        EXPECT_FLOAT_EQ(sound.audio->volume, zvint != 0 ? 1.0f : 0.0f) << zvint;
        o.set_active(false);
    }
}

// The loading bar over a world of a known number of build steps.
TEST_F(FrontendTest, LoadingBarShowsTheBuildProgressFrameByFrame) {
    engine.register_scene(scenes::kWorld, "world", [](pf::SceneBuild& b) {
        for (int i = 0; i < 4; ++i) b.step([] { pf::engine().create("part"); });
    });
    engine.register_scene(scenes::kLoading, "loading", [](pf::SceneBuild& b) {
        b.step([] {
            pf::Object& bar = pf::engine().create("sl");
            bar.widget = std::make_unique<pf::Widget>();
            bar.widget->kind = pf::Widget::Kind::Slider;
            pf::engine().create("loader").add<lod>()->sl = bar.ref();
        });
    });
    engine.load_scene_now(scenes::kLoading);
    pf::Object* bar = engine.find("sl");
    std::vector<float> seen;
    for (int k = 0; k < 10 && engine.scene() != scenes::kWorld; ++k) {
        engine.frame(0.02f);
        if (engine.scene() == scenes::kLoading) seen.push_back(bar->widget->value);
    }
    // Each frame shows the parts built so far; the fourth builds the last part
    // and switches in the same frame, so the last bar drawn shows one half.
    EXPECT_EQ(engine.scene(), scenes::kWorld);
    EXPECT_EQ(seen, (std::vector<float>{0, 0.25f, 0.5f}));
    EXPECT_EQ(engine.objects().size(), 4u) << "the world's four parts, nothing of the loading";
}

// The game's own scenes as registered.
class GameScenesTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        scenes::register_all(engine);
    }
};

TEST_F(GameScenesTest, SplashShowsTheTitleCountsTheStartAndOpensTheMenu) {
    engine.load_scene_now(scenes::kSplash);
    EXPECT_NE(engine.find("title"), nullptr);
    EXPECT_NE(engine.find("ground"), nullptr);
    pf::Object* sound = engine.find("splash sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->audio->clip, "splash");
    EXPECT_EQ(pf::store_int("s"), 1);
    int ticks = 0;
    while (engine.scene() == scenes::kSplash && ticks < 1000) {
        engine.frame(0.02f);
        ++ticks;
    }
    EXPECT_EQ(engine.scene(), scenes::kMenu);
    EXPECT_NEAR(ticks * 0.02f, values::frontend::kSplashSeconds, 0.021f);
}

TEST_F(GameScenesTest, LoadingBarRisesOverTheWorldScenesRealBuild) {
    engine.load_scene_now(scenes::kLoading);
    pf::Object* bar = engine.find("sl");
    ASSERT_NE(bar, nullptr);
    std::vector<float> seen;
    for (int k = 0; k < 1000 && engine.scene() != scenes::kWorld; ++k) {
        engine.frame(0.02f);
        if (engine.scene() == scenes::kLoading) seen.push_back(bar->widget->value);
    }
    ASSERT_EQ(engine.scene(), scenes::kWorld);
    ASSERT_GE(seen.size(), 3u) << "the world is built in several frames";
    EXPECT_EQ(seen.front(), 0);
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_GT(seen[k], seen[k - 1]);
    EXPECT_LT(seen.back(), 1);
}

TEST_F(GameScenesTest, WorldSceneWiresTheFrontEndIntoTheColony) {
    pf::store_set("newgame78", 0);
    engine.load_scene_now(scenes::kWorld);
    engine.frame(0.02f);
    pf::Object* cam = engine.find_any("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->get<swipe>(), nullptr);
    pf::Object* tt = engine.find_any("TEACH");
    ASSERT_NE(tt, nullptr);
    EXPECT_TRUE(tt->active_self()) << "the first game opens the tutorial";
    pf::Object* entrance = engine.find("luch");
    ASSERT_NE(entrance, nullptr);
    EXPECT_FALSE(entrance->get<luch>()->ng) << "saves survive";
    // The entrance's tap area covers the anthill's middle.
    EXPECT_EQ(engine.tappable_at({1.2f, -1.2f}), entrance);
    EXPECT_EQ(engine.tappable_at({0, 0}), entrance);

    // Paging through the tutorial closes it.
    for (int k = 0; k < TECH::kPages; ++k)
        EXPECT_TRUE(engine.call_handler(*engine.find("teach"), "TECH", "next"));
    EXPECT_FALSE(tt->active_self());

    // Tapping the entrance opens the colony's home panel.
    engine.tap(*entrance);
    if (pf::Object* home = engine.find_any("home")) {
        EXPECT_TRUE(home->active_self());
    }
}

TEST_F(GameScenesTest, ManualCardsNeverRunOutAndClosingReturnsToTheMenu) {
    engine.load_scene_now(scenes::kManual);
    pf::Object* book = engine.find("book");
    ASSERT_NE(book, nullptr);
    manual* m = book->get<manual>();
    ASSERT_EQ(int(m->cart.size()), values::frontend::kManualCards);
    auto shown = [&] {
        int n = 0;
        for (const pf::Ref& c : m->cart) n += c->active_self() ? 1 : 0;
        return n;
    };
    for (int k = 0; k < 30; ++k) {
        m->stnpls();
        ASSERT_GE(m->cartn, 0);
        ASSERT_LT(m->cartn, int(m->cart.size()));
        ASSERT_EQ(shown(), 1);
    }
    EXPECT_EQ(m->cartn, values::frontend::kManualCards - 1);
    for (int k = 0; k < 30; ++k) m->stnmns();
    EXPECT_EQ(m->cartn, 0);
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(m->cart[0]->active_self());

    m->close();
    int ticks = 0;
    while (engine.scene() == scenes::kManual && ticks < 200) {
        engine.frame(0.02f);
        ++ticks;
    }
    EXPECT_EQ(engine.scene(), scenes::kMenu);
}

}  // namespace
