// The main menu's set-up from the store and its buttons.
#include <gtest/gtest.h>

#include "frontend/start.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace {

// Each test gets its own engine with its own store. The constructor registers the scenes but opens
// none, so a test can fill the store before the menu is built from it.
class Menu : public ::testing::Test {
  protected:
    pf::Engine engine;
    start* s = nullptr;
    Menu() { scenes::register_all(engine); }
    // Store values that should shape the menu must be set before this call; `s` is null until it
    // has run.
    void load() {
        engine.load_scene_now(scenes::kMenu);
        s = engine.find("menu")->get<start>();
    }
    bool shown(const char* name) { return engine.find_any(name)->active(); }
};

TEST_F(Menu, FirstStartSwitchesTheSoundOnAndOffersNoContinuation) {
    // Time is stopped beforehand so that the 1 expected below can only come from loading the menu.
    engine.set_timescale(0);
    load();
    EXPECT_EQ(engine.timescale(), 1);
    EXPECT_EQ(engine.store().get_int("zvint"), 1);
    EXPECT_EQ(engine.store().get_int("raz"), 1);
    EXPECT_EQ(s->zvint, 1);
    EXPECT_EQ(s->au->audio->volume, 1);
    EXPECT_EQ(s->im->widget->picture, s->on);
    for (const char* b : {"bt1", "bt2", "bt6"}) EXPECT_FALSE(shown(b)) << b;
    for (const char* b : {"bt3", "bt4", "bt5"}) EXPECT_TRUE(shown(b)) << b;
}

TEST_F(Menu, WithASavedGameTheButtonsStayAsTheSceneHasThem) {
    engine.store().set_int("sav", 1);
    // With "raz" already 1 this is no first start, so the stored sound setting of 0 survives the
    // load instead of being switched on.
    engine.store().set_int("raz", 1);
    engine.store().set_int("zvint", 0);
    load();
    EXPECT_EQ(s->au->audio->volume, 0);
    EXPECT_EQ(s->im->widget->picture, s->off);
    for (const char* b : {"bt1", "bt2", "bt4", "bt5", "bt6"}) EXPECT_TRUE(shown(b)) << b;
    // The reverse of the first start, where bt3 is shown and bt1, bt2 and bt6 are hidden.
    EXPECT_FALSE(shown("bt3"));
}

TEST_F(Menu, SoundButtonTogglesAndStores) {
    load();
    // The empty store has just made this a first start with the sound on, so the first press
    // switches it off and the second on again.
    s->zv();
    EXPECT_EQ(engine.store().get_int("zvint"), 0);
    EXPECT_EQ(s->au->audio->volume, 0);
    s->zv();
    EXPECT_EQ(engine.store().get_int("zvint"), 1);
    EXPECT_EQ(s->im->widget->picture, s->on);
}

TEST_F(Menu, ConfirmationHidesTheMenuAndCancelShowsItWhateverIsSaved) {
    load();  // no game: bt1, bt2, bt6 hidden
    s->canok();
    EXPECT_TRUE(shown("panel"));
    EXPECT_FALSE(shown("pan7"));
    EXPECT_FALSE(shown("bt4"));
    s->cancall();
    EXPECT_FALSE(shown("panel"));
    EXPECT_TRUE(shown("pan7"));
    for (const char* b : {"bt1", "bt2", "bt4", "bt6"}) EXPECT_TRUE(shown(b)) << b;
}

TEST_F(Menu, WebPageFromTheSettingAndQuit) {
    load();
    std::string opened;
    // Returning true reports that a browser opened, which keeps the notice hidden.
    engine.url_opener = [&](const std::string& u) {
        opened = u;
        return true;
    };
    s->ss();
    EXPECT_EQ(opened, "https://antmeadow.example/community");
    EXPECT_FALSE(shown("web_notice"));
    // The scene is not loaded again, so the handler must read the setting at each press.
    engine.settings["web_page"] = "https://example.org/ants";
    s->ss();
    EXPECT_EQ(opened, "https://example.org/ants");
    // No browser opens: the address is told instead.
    engine.url_opener = [](const std::string&) { return false; };
    s->ss();
    EXPECT_TRUE(shown("web_notice"));
    EXPECT_EQ(engine.find("web_notice")->widget->text,
              "No browser opened. The page is at https://example.org/ants");
    s->openbooking();
    EXPECT_TRUE(shown("book"));
    s->exidos();
    EXPECT_TRUE(engine.quit_requested());
}

class MenuLoads : public Menu, public ::testing::WithParamInterface<int> {};

TEST_P(MenuLoads, HandlersOpenTheirScenes) {
    load();
    // Indexed by the test parameter in the same order as the handlers below: 0 pairs `one` with
    // the loading scene, 2 pairs `s4` with the manual.
    const int scene[] = {scenes::kLoading, scenes::kMenu, scenes::kManual};
    int k = GetParam();
    if (k == 0) s->one();
    if (k == 1) s->zero();
    if (k == 2) s->s4();
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), scene[k]);
}

INSTANTIATE_TEST_SUITE_P(Handlers, MenuLoads, ::testing::Values(0, 1, 2));

// Every menu button is bound to a handler that exists: of `start`, of the
// reset's question that opens and closes its panel, of the goals panel, or of
// the save file's export and import.
TEST_F(Menu, EveryMenuButtonIsBoundToAHandler) {
    load();
    int n = 0;
    for (pf::Object* o : engine.objects()) {
        if (!o->widget || o->widget->kind != pf::Widget::Kind::Button) continue;
        ++n;
        const pf::Binding& b = o->widget->on_click;
        EXPECT_TRUE(b.behaviour == "start" || b.behaviour == "ask" || b.behaviour == "goal_panel" ||
                    b.behaviour == "carry")
            << o->name();
        pf::Object* target = b.target.get();
        pf::Behaviour* on = target ? target->behaviour(b.behaviour) : nullptr;
        // A null target and a missing behaviour both end here; the test must stop, as `on` is
        // dereferenced below.
        ASSERT_NE(on, nullptr) << o->name();
        bool found = false;
        // The visitor compares names and never calls a handler, so no button takes effect. The
        // result goes through a pointer because a local struct cannot use the function's own
        // variables, and it is or-ed so that a later name cannot undo a match.
        struct Find : pf::HandlerVisitor {
            std::string want;
            bool* found;
            void operator()(const char* name, const std::function<void()>&) override {
                *found = *found || want == name;
            }
        } f;
        f.want = b.method;
        f.found = &found;
        on->handlers(f);
        EXPECT_TRUE(found) << o->name();
    }
    // Without a lower bound the test would also pass if the loop met no buttons.
    EXPECT_GE(n, 12);
}

}  // namespace
