// The frame as behaviours see it: the order of its stages, who gets calls,
// copies made mid-frame, background scene loads, presses on buttons and on
// the world, the camera's conversions, the random generator and house ads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/api.hpp"

namespace {

std::vector<std::string> g_log;

// Records every hook with its object's name.
struct Probe : pf::Script<Probe> {
    static constexpr const char* kType = "probe";
    pf::Ref spawn;  // a template copied at the first tick
    void fields(pf::FieldVisitor& v) override { v("spawn", spawn); }
    void handlers(pf::HandlerVisitor& h) override {
        h("hit", [this] { g_log.push_back("hit " + obj().name()); });
    }
    void on_create() override { g_log.push_back("create " + obj().name()); }
    void on_tap() override { g_log.push_back("tap " + obj().name()); }
    void on_enter(pf::Object& o) override {
        g_log.push_back("enter " + obj().name() + " " + o.name());
    }
    void on_tick() override {
        g_log.push_back("tick " + obj().name());
        if (spawn) {
            pf::copy(spawn, obj().pos(), 0);
            spawn = {};
        }
    }
    void on_gui() override { g_log.push_back("gui " + obj().name()); }
};

// Removes "a" in its GUI pass, the last stage that runs behaviours.
struct Remover : pf::Script<Remover> {
    static constexpr const char* kType = "remover";
    void on_gui() override {
        g_log.push_back(std::string("gui remover, a there: ") + (pf::find("a") ? "yes" : "no"));
        pf::remove(*pf::find("a"));
    }
};

// Hides its object in its tick.
struct Hider : pf::Script<Hider> {
    static constexpr const char* kType = "hider";
    void on_tick() override {
        g_log.push_back("hide " + obj().name());
        obj().set_active(false);
    }
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    pf::Object& probe(const std::string& name, pf::Object* parent = nullptr) {
        auto& o = engine.create(name, "", parent);
        o.add<Probe>();
        return o;
    }
    pf::Engine engine;
};

TEST_F(FrameTest, StagesRunInOrderAndRemovalsComeLast) {
    auto& cam = engine.create("cam");
    cam.camera = std::make_unique<pf::Camera>();
    auto& a = probe("a");
    a.collider = pf::Collider{};
    auto& b = probe("b");
    b.collider = pf::Collider{};
    engine.pointer_down({640, 360});  // the screen's centre: over both colliders
    pf::Ref ra = a.ref();
    engine.create("r").add<Remover>();
    engine.frame(0.02f);
    // The tap goes to the topmost collider under the press, before the
    // creation hooks of that frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"tap b", "create a", "create b", "enter a b",
                                               "enter b a", "tick a", "tick b", "gui a", "gui b",
                                               "gui remover, a there: yes"}));
    EXPECT_FALSE(ra);  // removed at the end of the frame
}

// What a tap would reach, and the objects with a widget, follow the scene
// however it changes after the engine listed its colliders and widgets: an
// object made later, a part given or taken away, a parent moved or hidden.
TEST_F(FrameTest, TapsAndWidgetsFollowTheSceneAfterItWasListed) {
    auto& hive = probe("hive");
    hive.collider = pf::Collider{};
    hive.sprite = pf::Sprite{"hive", 1, 1, 5};
    auto& cover = engine.create("cover");
    auto& piece = engine.create("piece", "", &cover);
    piece.sprite = pf::Sprite{"cover", 1, 1, 7};
    auto& late = engine.create("late");
    auto& panel = engine.create("panel");
    panel.widget = std::make_unique<pf::Widget>();
    engine.frame(0.02f);  // colliders and widgets listed
    auto reached = [&] {
        pf::Object* o = engine.tappable_at({0, 0});
        return std::string(o ? o->name() : "nothing");
    };
    auto widgets = [&] {
        std::vector<std::string> names;
        for (const pf::Listed& l : engine.widget_objects()) names.push_back(l.o->name());
        return names;
    };
    auto blocker = [](pf::Object& o) {
        o.collider = pf::Collider{};
        o.collider->blocks_taps = true;
        o.collider->tappable = false;
    };
    EXPECT_EQ(reached(), "hive");
    blocker(piece);  // a collider given late
    EXPECT_EQ(reached(), "nothing");
    engine.frame(0.02f);
    cover.set_pos({5, 0, 0});  // the piece moves with its parent
    EXPECT_EQ(reached(), "hive");
    cover.set_pos({0, 0, 0});
    cover.set_active(false);
    EXPECT_EQ(reached(), "hive");
    cover.set_active(true);
    EXPECT_EQ(reached(), "nothing");
    auto& made = engine.create("made");  // made after the list, drawn above
    made.sprite = pf::Sprite{"made", 1, 1, 9};
    made.add<Probe>();
    made.collider = pf::Collider{};
    EXPECT_EQ(reached(), "made");
    made.collider.reset();  // taken away again
    EXPECT_EQ(reached(), "nothing");
    engine.frame(0.02f);
    // What takes or blocks taps changes after the colliders were listed.
    piece.collider->blocks_taps = false;
    EXPECT_EQ(reached(), "hive");
    piece.collider->blocks_taps = true;
    EXPECT_EQ(reached(), "nothing");
    piece.collider->blocks_taps = false;
    auto& mark = engine.create("mark");  // a collider above the hive that takes no tap
    mark.sprite = pf::Sprite{"mark", 1, 1, 8};
    mark.collider = pf::Collider{};
    engine.frame(0.02f);
    EXPECT_EQ(reached(), "hive");
    mark.add<Probe>();  // a tap hook given late
    EXPECT_EQ(reached(), "mark");
    pf::remove(mark);
    engine.frame(0.02f);
    EXPECT_EQ(reached(), "hive");
    piece.collider->blocks_taps = true;

    EXPECT_EQ(widgets(), (std::vector<std::string>{"panel"}));
    late.widget = std::make_unique<pf::Widget>();  // a widget given late
    auto& button = engine.create("button");
    button.widget = std::make_unique<pf::Widget>();
    EXPECT_EQ(widgets(), (std::vector<std::string>{"late", "panel", "button"}));
    engine.frame(0.02f);
    pf::remove(panel);
    late.widget.reset();
    engine.frame(0.02f);
    EXPECT_EQ(widgets(), (std::vector<std::string>{"button"}));
}

TEST_F(FrameTest, HiddenParentSilencesItsSubtreeAndDisabledBehavioursGetNothing) {
    auto& parent = probe("parent");
    auto& child = probe("child", &parent);
    auto& off = probe("off");
    off.get<Probe>()->enabled = false;
    off.collider = pf::Collider{};
    auto& other = probe("other");
    other.collider = pf::Collider{};
    engine.frame(0.02f);
    g_log.clear();
    parent.set_active(false);
    EXPECT_FALSE(child.active());
    EXPECT_TRUE(child.active_self());
    EXPECT_EQ(engine.find("child"), nullptr);
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"tick other", "gui other"}));
    parent.set_active(true);
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"tick parent", "tick child", "tick other",
                                               "gui parent", "gui child", "gui other"}));
}

TEST_F(FrameTest, HiddenObjectsGetTheirCreationHookWhenFirstShown) {
    auto& a = probe("a");
    a.set_active(false);
    engine.frame(0.02f);
    EXPECT_TRUE(g_log.empty());
    a.set_active(true);
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create a", "tick a", "gui a"}));
}

// Each behaviour with a tick gets it, in creation order and in its object's
// order: one given later to an object that already ticks ticks from the
// frame of its creation hook, and one that hides its object ends that
// object's ticks for the frame.
TEST_F(FrameTest, EveryBehaviourTicksInOrderUntilItsObjectIsHidden) {
    auto& a = probe("a");
    probe("b");
    engine.frame(0.02f);
    g_log.clear();
    a.add<Probe>();
    auto& c = engine.create("c");
    c.add<Hider>();
    c.add<Probe>();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create a", "create c", "tick a", "tick a", "tick b",
                                               "hide c", "gui a", "gui a", "gui b"}));
}

// Animations advance from a list of the animated objects: one given to an
// object already in the scene, or to a copy, advances from the next frame.
TEST_F(FrameTest, AnimationsGivenLaterAdvanceFromTheNextFrame) {
    auto& o = engine.create("o");
    auto& tpl = engine.create_template("t");
    tpl.anim.emplace();
    engine.frame(0.1f);
    o.anim.emplace();
    pf::Object* copy = pf::copy(tpl.ref(), {}, 0).get();
    ASSERT_TRUE(copy);
    engine.frame(0.1f);
    EXPECT_NEAR(o.anim->time, 0.1f, 1e-6f);
    EXPECT_NEAR(copy->anim->time, 0.1f, 1e-6f);
    EXPECT_EQ(tpl.anim->time, 0.0f);  // templates never play
    o.anim.reset();
    engine.frame(0.1f);
    EXPECT_NEAR(copy->anim->time, 0.2f, 1e-6f);
}

TEST_F(FrameTest, CopyMadeInATickIsCreatedNextFrameBeforeItsFirstContact) {
    auto& tpl = engine.create_template("ant");
    tpl.add<Probe>();
    tpl.collider = pf::Collider{};
    auto& maker = probe("maker");
    maker.collider = pf::Collider{};
    maker.get<Probe>()->spawn = tpl.ref();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create maker", "tick maker", "gui maker"}));
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create ant(Clone)", "enter maker ant(Clone)",
                                               "enter ant(Clone) maker", "tick maker",
                                               "tick ant(Clone)", "gui maker", "gui ant(Clone)"}));
}

TEST_F(FrameTest, TemplateCopyRemapsAButtonInsideItsPanel) {
    auto& panel = engine.create_template("panel");
    panel.add<Probe>();
    auto& button = engine.create_template("ok", "", &panel);
    button.widget = std::make_unique<pf::Widget>();
    button.widget->kind = pf::Widget::Kind::Button;
    button.widget->on_click = {panel.ref(), "probe", "hit"};
    pf::Ref copy = engine.copy(panel.ref(), {}, 0);
    pf::Object* ok = copy->child("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->widget->on_click.target, copy);
    EXPECT_TRUE(engine.press(ok->widget->on_click));
    EXPECT_EQ(g_log, (std::vector<std::string>{"hit panel(Clone)"}));
}

TEST_F(FrameTest, BackgroundLoadReportsProgressAndSwitchesWhenDone) {
    int built = 0;
    engine.register_scene(5, "five", [&](pf::SceneBuild& b) {
        for (int i = 0; i < 4; ++i)
            b.step([&built, i] {
                ++built;
                pf::engine().create("part" + std::to_string(i)).add<Probe>();
            });
    });
    probe("old");
    engine.frame(0.02f);
    engine.load_scene_async(5);
    EXPECT_TRUE(engine.loading());
    EXPECT_FLOAT_EQ(engine.load_progress(), 0);
    std::vector<float> progress;
    for (int f = 0; f < 3; ++f) {
        engine.frame(0.02f);
        progress.push_back(engine.load_progress());
        EXPECT_NE(engine.find("old"), nullptr);  // the old scene runs meanwhile
        EXPECT_EQ(engine.find("part0"), nullptr);
    }
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    engine.frame(0.02f);  // the last chunk, then the switch
    EXPECT_EQ(built, 4);
    EXPECT_EQ(engine.scene(), 5);
    EXPECT_FALSE(engine.loading());
    EXPECT_EQ(engine.find("old"), nullptr);
    ASSERT_NE(engine.find("part3"), nullptr);
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_log.front(), "create part0");
}

// A page still fetching the meadow's files: the load builds its chunks, shows
// the slower of the two as its progress, and switches only once every file
// is in.
TEST_F(FrameTest, BackgroundLoadWaitsForTheFilesStillComingIn) {
    engine.register_scene(5, "five", [](pf::SceneBuild& b) {
        for (int i = 0; i < 2; ++i)
            b.step([i] { pf::engine().create("part" + std::to_string(i)); });
    });
    float in = 0.1f;
    engine.fetched = [&in] { return in; };
    probe("old");
    engine.load_scene_async(5);
    std::vector<float> progress;
    for (float now : {0.1f, 0.3f, 0.9f}) {
        in = now;
        engine.frame(0.02f);
        progress.push_back(engine.load_progress());
        EXPECT_FALSE(engine.load_done());
        EXPECT_NE(engine.find("old"), nullptr);
    }
    // The chunks were built by the second frame; the files set the pace.
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 0.3f, 0.9f}));
    in = 1;
    EXPECT_TRUE(engine.load_done());
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), 5);
    EXPECT_NE(engine.find("part1"), nullptr);
    EXPECT_EQ(engine.find("old"), nullptr);
}

class PressTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        cam = &engine.create("cam");
        cam->camera = std::make_unique<pf::Camera>();
        cam->local_pos = {10, 5, -10};
        world = &probe("world");
        world->local_pos = {10, 5, 0};
        world->collider = pf::Collider{pf::Collider::Shape::Box, 0, {20, 20}};
        auto& b = engine.create("button");
        b.widget = std::make_unique<pf::Widget>();
        b.widget->kind = pf::Widget::Kind::Button;
        b.widget->x = 100;
        b.widget->y = 100;  // from the top left
        b.widget->w = 200;
        b.widget->h = 80;
        b.widget->on_click = {world->ref(), "probe", "hit"};
        button = &b;
        engine.frame(0.02f);
        g_log.clear();
    }
    void press_at(float x, float y_from_top) {
        engine.pointer_down({x, engine.screen_h() - y_from_top});
        engine.pointer_up();
        engine.frame(0.02f);
    }
    pf::Object *cam, *world, *button;
};

TEST_F(PressTest, ButtonTakesThePressAndTheWorldBehindGetsNone) {
    press_at(150, 130);
    EXPECT_EQ(g_log, (std::vector<std::string>{"hit world", "tick world", "gui world"}));
}

TEST_F(PressTest, PressElsewhereTapsTheColliderThroughTheCamera) {
    press_at(900, 600);
    EXPECT_EQ(g_log.front(), "tap world");
    g_log.clear();
    button->set_active(false);  // a hidden button takes no press
    press_at(150, 130);
    EXPECT_EQ(g_log.front(), "tap world");
    g_log.clear();
    world->local_pos = {100, 100, 0};  // nothing under the press now
    press_at(900, 600);
    EXPECT_EQ(g_log.front(), "tick world");
}

// A page opened over the button: the topmost widget under a press takes it.
// A modal page takes every press on the screen, its own buttons excepted.
TEST_F(PressTest, AnOpenPageOverAButtonTakesThePressesWithinIt) {
    auto& page = engine.create("page");
    page.widget = std::make_unique<pf::Widget>();
    page.widget->kind = pf::Widget::Kind::Image;
    page.widget->x = 50;
    page.widget->y = 50;
    page.widget->w = 400;
    page.widget->h = 300;
    auto& caption = engine.create("caption", {}, &page);  // a text lets presses through
    caption.widget = std::make_unique<pf::Widget>();
    caption.widget->kind = pf::Widget::Kind::Text;
    auto& own = engine.create("own", {}, &page);
    own.widget = std::make_unique<pf::Widget>(*button->widget);
    own.widget->x = 300;
    own.widget->y = 200;
    own.widget->w = 100;
    own.widget->h = 60;
    own.widget->on_click = {world->ref(), "probe", "hit"};
    engine.frame(0.02f);
    g_log.clear();
    press_at(150, 130);  // on the page, over the button beneath it
    EXPECT_EQ(g_log.front(), "tick world");
    EXPECT_FALSE(engine.pressed_button());
    g_log.clear();
    press_at(900, 600);  // beside the page: the world
    EXPECT_EQ(g_log.front(), "tap world");
    g_log.clear();
    page.widget->modal = true;
    EXPECT_FALSE(engine.reachable(*button));
    EXPECT_TRUE(engine.reachable(own));
    press_at(900, 600);  // a modal page keeps the world from every press
    EXPECT_EQ(g_log.front(), "tick world");
    g_log.clear();
    page.widget->x = 600;  // moved off the button, which a modal page still covers
    press_at(150, 130);
    EXPECT_EQ(g_log.front(), "tick world");
    g_log.clear();
    press_at(950, 280);  // the page's own button
    EXPECT_EQ(g_log.front(), "hit world");
    page.set_active(false);
    EXPECT_TRUE(engine.reachable(*button));
}

// A panel that appears by itself under a tapping finger: for its moment of
// settling its buttons take no press, then they do; a press held from before
// it showed presses nothing of it on the lift, nor beneath the advert card.
TEST_F(PressTest, APanelThatHasJustAppearedTakesNoPressForAMoment) {
    button->widget->settle = 0.5f;
    button->set_active(false);
    engine.frame(0.02f);
    button->set_active(true);
    g_log.clear();
    press_at(150, 130);
    EXPECT_EQ(g_log.front(), "tick world") << "pressed the moment it showed";
    EXPECT_TRUE(engine.settling(*button));
    for (int k = 0; k < 25; ++k) engine.frame(0.02f);
    EXPECT_FALSE(engine.settling(*button));
    g_log.clear();
    press_at(150, 130);
    EXPECT_EQ(g_log.front(), "hit world") << "settled";

    // A held press on a scrolling panel's button: the lift presses it, but
    // not when the button's panel appeared after the finger went down.
    auto& list = engine.create("list");
    list.widget = std::make_unique<pf::Widget>();
    list.widget->x = 80;
    list.widget->y = 80;
    list.widget->w = 300;
    list.widget->h = 60;
    list.widget->scrolls = true;
    list.widget->content_h = 100;  // taller than it is: it scrolls
    list.widget->settle = 0.5f;
    auto& inner = engine.create("inner", {}, &list);
    inner.widget = std::make_unique<pf::Widget>(*button->widget);
    inner.widget->settle = 0;
    inner.widget->x = 20;
    inner.widget->y = 20;
    engine.frame(0.02f);
    for (bool shown_during : {false, true}) {
        SCOPED_TRACE(shown_during ? "it appeared while the finger was down" : "it stood there");
        for (int k = 0; k < 30; ++k) engine.frame(0.02f);
        engine.pointer_down({150, engine.screen_h() - 130});
        engine.frame(0.02f);
        if (shown_during) {
            list.set_active(false);
            list.set_active(true);
            for (int k = 0; k < 30; ++k) engine.frame(0.02f);  // long settled
        }
        g_log.clear();
        engine.pointer_up();
        engine.frame(0.02f);
        EXPECT_EQ(g_log.front(), shown_during ? "tick world" : "hit world");
    }
    // The advert card shows while the finger is down: the lift presses nothing beneath it.
    for (int k = 0; k < 30; ++k) engine.frame(0.02f);
    engine.pointer_down({150, engine.screen_h() - 130});
    engine.frame(0.02f);
    engine.ads().show("video", nullptr);
    g_log.clear();
    engine.pointer_up();
    engine.frame(0.02f);
    EXPECT_EQ(g_log.front(), "tick world");
}

// The button a press reached is known to the frame's ticks, and to the next
// frame's when it came between two frames.
TEST_F(PressTest, ThePressedButtonIsKnownUntilAFrameHasSeenIt) {
    press_at(150, 130);
    EXPECT_FALSE(engine.pressed_button());  // the frame that saw it is over
    ASSERT_TRUE(engine.press_button(*button));
    EXPECT_EQ(engine.pressed_button().get(), button);
    engine.frame(0.02f);
    EXPECT_FALSE(engine.pressed_button());
}

TEST_F(PressTest, WorldAndScreenConvertBothWays) {
    // The camera's point is the screen's centre; 10 world units are half its height.
    pf::Vec3 s = engine.world_to_screen(*cam, {10, 5, 0});
    EXPECT_FLOAT_EQ(s.x, 640);
    EXPECT_FLOAT_EQ(s.y, 360);
    s = engine.world_to_screen(*cam, {20, 15, 0});
    EXPECT_FLOAT_EQ(s.x, 640 + 360);
    EXPECT_FLOAT_EQ(s.y, 720);
    for (pf::Vec2 p : {pf::Vec2{0, 0}, pf::Vec2{1280, 720}, pf::Vec2{123.5f, 456.25f}}) {
        pf::Vec3 w = engine.screen_to_world(*cam, p);
        pf::Vec3 back = engine.world_to_screen(*cam, w);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(RandomTest, IntegersReachBothEndsEvenly) {
    pf::Random r(11);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 70000; ++i) {
        int v = r.range(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
        ++seen[size_t(v - 3)];
    }
    for (int n : seen) EXPECT_NEAR(n, 10000, 500);
    EXPECT_EQ(r.range(5, 5), 5);
    int v = r.range(9, 3);  // ends given the other way round
    EXPECT_TRUE(v >= 3 && v <= 9);
    for (int i = 0; i < 1000; ++i) {
        int w = r.range(INT32_MIN, INT32_MAX);  // the whole range, no overflow
        (void)w;
    }
}

TEST(RandomTest, FloatsStayWithinBothEnds) {
    pf::Random r(5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedSameSequence) {
    pf::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 359);
        EXPECT_EQ(x, b.range(0, 359));
        differs |= x != c.range(0, 359);
    }
    EXPECT_TRUE(differs);
}

TEST(HouseAds, ReadyShowSkipAfterTwoSecondsAndFinish) {
    auto ads = pf::make_house_ads(true);
    EXPECT_TRUE(ads->ready("video"));
    EXPECT_FALSE(ads->ready("banner"));
    std::vector<pf::AdResult> results;
    ads->show("video", [&](pf::AdResult r) { results.push_back(r); });
    EXPECT_TRUE(ads->showing());
    EXPECT_FALSE(ads->ready("video"));
    EXPECT_FALSE(ads->text().empty());
    ads->update(1.9f);
    ads->press();  // too early to skip
    EXPECT_TRUE(ads->showing());
    ads->update(0.2f);
    ads->press();
    EXPECT_FALSE(ads->showing());
    ads->show("video", [&](pf::AdResult r) { results.push_back(r); });
    for (int i = 0; i < 7; ++i) ads->update(1.0f);
    EXPECT_EQ(results, (std::vector<pf::AdResult>{pf::AdResult::Skipped, pf::AdResult::Finished}));

    auto off = pf::make_house_ads(false);
    EXPECT_FALSE(off->ready("video"));
    off->show("video", [&](pf::AdResult r) { results.push_back(r); });
    EXPECT_EQ(results.back(), pf::AdResult::Failed);
}

TEST_F(FrameTest, ShownHouseCardTakesPressesFromTheGame) {
    auto& a = probe("a");
    a.collider = pf::Collider{};
    engine.create("cam").camera = std::make_unique<pf::Camera>();
    engine.frame(0.02f);
    engine.ads().show("video", nullptr);
    g_log.clear();
    engine.pointer_down({640, 360});
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"tick a", "gui a"}));
}

}  // namespace
