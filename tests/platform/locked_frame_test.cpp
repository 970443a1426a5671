// The locked frame: a scene load asked for by any hook waits for the end of
// the frame, which still runs every stage over the objects it would have
// destroyed; a routine started by a routine joins from the next frame; a load
// asked for during a background load gives that one up; and the calls that
// cannot wait stop a test build with a message naming what to call instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/api.hpp"

namespace {

std::vector<std::string> g_log;

constexpr int kMeadow = 1, kMenu = 2;

// Asks for the menu with load_scene_now() from one hook, named in `when`.
struct Asker : pf::Script<Asker> {
    static constexpr const char* kType = "asker";
    std::string when;
    void handlers(pf::HandlerVisitor& h) override {
        h("ask", [this] { ask("handler"); });
    }
    void ask(const char* hook) {
        if (when != hook) return;
        g_log.push_back(std::string("ask in ") + hook);
        pf::engine().load_scene_now(kMenu);
        // The hook goes on in the scene it began in.
        g_log.push_back("still " + obj().name());
    }
    void on_create() override {
        ask("create");
        if (when == "routine")
            pf::engine().start_routine(*this, [this] {
                ask("routine");
                return true;
            });
    }
    void on_tap() override { ask("tap"); }
    void on_enter(pf::Object&) override { ask("enter"); }
    void on_tick() override { ask("tick"); }
    void on_gui() override { ask("gui"); }
};

// Made after the asker: says which scene each of its hooks ran in.
struct Watcher : pf::Script<Watcher> {
    static constexpr const char* kType = "watcher";
    void note(const char* hook) {
        g_log.push_back(std::string(hook) + " " + obj().name() + " in " +
                        std::to_string(pf::engine().scene()));
    }
    void on_create() override { note("create"); }
    void on_tick() override { note("tick"); }
    void on_gui() override { note("gui"); }
};

class LockedFrame : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        g_log.clear();
        engine.register_scene(kMeadow, "meadow", [](pf::SceneBuild& b) {
            b.step([] {
                pf::Engine& e = pf::engine();
                e.create("cam").camera = std::make_unique<pf::Camera>();
                pf::Object& asker = e.create("asker");
                asker.add<Asker>()->when = GetParam();
                asker.collider = pf::Collider{};
                pf::Object& watcher = e.create("watcher");
                watcher.add<Watcher>();
                watcher.collider = pf::Collider{};  // over the asker: they touch
                pf::Object& button = e.create("button");
                button.widget = std::make_unique<pf::Widget>();
                button.widget->kind = pf::Widget::Kind::Button;
                button.widget->w = button.widget->h = 50;  // the screen's top left corner
                button.widget->on_click = {asker.ref(), "asker", "ask"};
            });
        });
        engine.register_scene(kMenu, "menu", [](pf::SceneBuild& b) {
            b.step([] { pf::engine().create("menu").add<Watcher>(); });
        });
    }
    bool logged(const std::string& line) const {
        return std::find(g_log.begin(), g_log.end(), line) != g_log.end();
    }
    pf::Engine engine;
};

TEST_P(LockedFrame, ASceneLoadAskedInAHookHappensAtTheFrameEnd) {
    const std::string hook = GetParam();
    engine.load_scene_now(kMeadow);
    pf::Ref asker = engine.find("asker")->ref();
    if (hook == "tap") engine.pointer_down({engine.screen_w() / 2, engine.screen_h() / 2});
    // A key's handler, between two frames.
    if (hook == "handler") engine.press_button(*engine.find("button"));
    engine.frame(0.02f);

    EXPECT_TRUE(logged("ask in " + hook));
    EXPECT_TRUE(logged("still asker"));
    // The rest of the frame ran over the meadow it began with.
    EXPECT_TRUE(logged("tick watcher in 1"));
    EXPECT_TRUE(logged("gui watcher in 1"));
    // Then the menu replaced it.
    EXPECT_EQ(engine.scene(), kMenu);
    EXPECT_FALSE(asker);
    EXPECT_EQ(engine.find("watcher"), nullptr);
    ASSERT_NE(engine.find("menu"), nullptr);
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_log.front(), "create menu in 2");
    EXPECT_EQ(engine.scene(), kMenu);
}

INSTANTIATE_TEST_SUITE_P(EveryHook, LockedFrame,
                         ::testing::Values("create", "handler", "tap", "enter", "tick", "routine",
                                           "gui"),
                         [](const auto& info) { return std::string(info.param); });

// Starts many routines on its first run, so their list grows under it.
struct Starter : pf::Script<Starter> {
    static constexpr const char* kType = "starter";
    int runs = 0;
    void on_create() override {
        pf::engine().start_routine(*this, [this] {
            if (runs++ == 0)
                for (int k = 0; k < 64; ++k)
                    pf::engine().start_routine(*this, [k] {
                        g_log.push_back("routine " + std::to_string(k));
                        return false;
                    });
            g_log.push_back("starter ran " + std::to_string(runs));
            return true;
        });
    }
};

TEST(LockedRoutines, ARoutineStartedByARoutineRunsFromTheNextFrame) {
    g_log.clear();
    pf::Engine engine;
    engine.create("starter").add<Starter>();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"starter ran 1"}));
    g_log.clear();
    engine.frame(0.02f);
    ASSERT_EQ(g_log.size(), 65u);
    EXPECT_EQ(g_log.front(), "starter ran 2");
    EXPECT_EQ(g_log[1], "routine 0");
    EXPECT_EQ(g_log.back(), "routine 63");
    g_log.clear();
    engine.frame(0.02f);  // each of the 64 ran once and ended
    EXPECT_EQ(g_log, (std::vector<std::string>{"starter ran 3"}));
}

TEST(LockedLoads, ALoadAskedDuringABackgroundLoadGivesItUp) {
    pf::Engine engine;
    engine.register_scene(kMenu, "menu",
                          [](pf::SceneBuild& b) { b.step([] { pf::engine().create("menu"); }); });
    engine.register_scene(5, "world", [](pf::SceneBuild& b) {
        for (int i = 0; i < 4; ++i)
            b.step([i] { pf::engine().create("part" + std::to_string(i)); });
    });
    engine.load_scene_async(5);
    engine.frame(0.02f);
    engine.frame(0.02f);  // half of the world is built
    engine.load_scene(kMenu);
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), kMenu);
    EXPECT_FALSE(engine.loading());
    EXPECT_NE(engine.find("menu"), nullptr);
    EXPECT_EQ(engine.find_any("part0"), nullptr);
    EXPECT_EQ(engine.objects().size(), 1u);
}

// Calls the engine cannot put off, each made from a tick.
struct Misuser : pf::Script<Misuser> {
    static constexpr const char* kType = "misuser";
    std::string call;
    void on_tick() override {
        pf::Engine& e = pf::engine();
        if (call == "frame") e.frame(0.02f);
        if (call == "gui_pass") e.gui_pass();
        if (call == "set_store") e.set_store(pf::Store::memory());
    }
};

struct Refusal {
    const char* call;
    const char* message;  // what the stop says, the call to use instead among it
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, InsideAHookATestBuildStopsNamingWhatToCallInstead) {
#ifdef NDEBUG
    GTEST_SKIP() << "a release build logs the refusal and goes on";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pf::Engine engine;
            engine.create("misuser").add<Misuser>()->call = GetParam().call;
            engine.frame(0.02f);
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    CallsThatCannotWait, Refused,
    ::testing::Values(
        Refusal{"frame", "frame\\(\\) inside a hook.*leave the next frame to the front"},
        Refusal{"gui_pass", "gui_pass\\(\\) inside a hook.*draw in on_gui\\(\\)"},
        Refusal{"set_store", "set_store\\(\\) inside a hook.*replace the store between frames"}),
    [](const auto& info) { return std::string(info.param.call); });

TEST(Unlocked, BetweenFramesTheEngineTakesEveryCall) {
    pf::Engine engine;
    EXPECT_FALSE(engine.locked());
    engine.frame(0.02f);
    engine.gui_pass();
    engine.set_store(pf::Store::memory());
    EXPECT_FALSE(engine.locked());
}

}  // namespace
