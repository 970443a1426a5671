// Widgets on screens of every shape: placed in layout units from their anchors,
// arranged again when their room changes, a panel that scrolls under a drag
// (which presses nothing and is never a drag of the world), and the camera
// showing across the shorter side what its size says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.hpp"

namespace {

std::vector<std::string> g_log;

struct Probe : pf::Script<Probe> {
    static constexpr const char* kType = "probe";
    void handlers(pf::HandlerVisitor& h) override {
        h("hit", [this] { g_log.push_back("hit " + obj().name()); });
    }
    void on_tap() override { g_log.push_back("tap " + obj().name()); }
    void on_tick() override {
        if (pf::engine().input().pointer_held)
            g_log.push_back(pf::engine().input().pointer_on_ui ? "held on ui" : "held on world");
    }
};

class LayoutTest : public ::testing::Test {
  protected:
    pf::Object& widget(const std::string& name, pf::Widget::Kind kind, pf::Object* parent, float x,
                       float y, float w, float h) {
        pf::Object& o = engine.create(name, "", parent);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = kind;
        o.widget->x = x;
        o.widget->y = y;
        o.widget->w = w;
        o.widget->h = h;
        return o;
    }
    pf::Object& button(const std::string& name, pf::Object* parent, float y) {
        pf::Object& b = widget(name, pf::Widget::Kind::Button, parent, 10, y, 200, 48);
        b.widget->on_click = {target->ref(), "probe", "hit"};
        return b;
    }
    void SetUp() override {
        g_log.clear();
        target = &engine.create("target");
        target->add<Probe>();
    }
    // Screen points from the top left, as the player sees them.
    void down(float x, float y) { engine.pointer_down({x, engine.screen_h() - y}); }
    void move(float x, float y) { engine.pointer_move({x, engine.screen_h() - y}); }
    pf::Engine engine;
    pf::Object* target = nullptr;
};

TEST_F(LayoutTest, UnitsAreScaledAndAnchoredToTheScreen) {
    pf::Object& corner = widget("corner", pf::Widget::Kind::Panel, nullptr, -110, -60, 100, 50);
    corner.widget->ax = corner.widget->ay = 1;  // held to the bottom right
    pf::Object& inner = widget("inner", pf::Widget::Kind::Text, &corner, 10, 5, 80, 40);
    struct Case {
        pf::Screen screen;
        pf::ScreenRect corner, inner;
    } cases[] = {
        {{1280, 720, 0}, {1170, 660, 100, 50}, {1180, 665, 80, 40}},
        {{412, 915, 0}, {302, 855, 100, 50}, {312, 860, 80, 40}},
        {{1920, 1080, 0}, {1755, 990, 150, 75}, {1770, 997.5f, 120, 60}},
    };
    for (const Case& c : cases) {
        engine.set_screen(c.screen);
        for (auto [o, want] : {std::pair{&corner, c.corner}, std::pair{&inner, c.inner}}) {
            pf::ScreenRect r = engine.widget_rect(*o);
            EXPECT_FLOAT_EQ(r.left, want.left) << o->name() << " " << c.screen.width;
            EXPECT_FLOAT_EQ(r.top, want.top);
            EXPECT_FLOAT_EQ(r.width, want.width);
            EXPECT_FLOAT_EQ(r.height, want.height);
        }
    }
}

TEST_F(LayoutTest, TheInterfaceKeepsClearOfTheNotchWhileBackdropsCoverIt) {
    // A phone on its side with a notch on the left and a bar at the bottom.
    engine.set_screen({915, 412, 0, 44, 0, 0, 20});
    pf::Object& corner = widget("corner", pf::Widget::Kind::Button, nullptr, 10, -60, 50, 50);
    corner.widget->ay = 1;  // held to the bottom left
    pf::Object& backdrop = widget("backdrop", pf::Widget::Kind::Image, nullptr, 0, 0, 1, 1);
    backdrop.widget->fill = true;
    pf::Object& frame = widget("frame", pf::Widget::Kind::Panel, nullptr, 0, 0, 1, 1);
    frame.widget->fill = true;
    pf::Object& in_frame = widget("in frame", pf::Widget::Kind::Button, &frame, 10, 10, 50, 50);
    float room_w = 0, room_h = 0;
    frame.widget->reflow = [&](pf::Object&, float w, float h) {
        room_w = w;
        room_h = h;
    };
    engine.layout();
    auto rect = [&](pf::Object& o) { return engine.widget_rect(o); };
    EXPECT_FLOAT_EQ(rect(corner).left, 54);
    EXPECT_FLOAT_EQ(rect(corner).top, 412 - 20 - 60);
    EXPECT_FLOAT_EQ(rect(backdrop).left, 0);
    EXPECT_FLOAT_EQ(rect(backdrop).width, 915);
    EXPECT_FLOAT_EQ(rect(frame).width, 915) << "a frame covers the screen";
    EXPECT_FLOAT_EQ(rect(in_frame).left, 54) << "what it holds keeps clear";
    EXPECT_FLOAT_EQ(room_w, 915 - 44);
    EXPECT_FLOAT_EQ(room_h, 412 - 20);
}

TEST_F(LayoutTest, ReflowRunsWhenTheRoomChangesParentsFirst) {
    pf::Object& panel = widget("panel", pf::Widget::Kind::Panel, nullptr, 0, 0, 10, 10);
    pf::Object& child = widget("child", pf::Widget::Kind::Panel, &panel, 0, 0, 10, 10);
    std::vector<std::string> calls;
    panel.widget->reflow = [&](pf::Object& self, float w, float h) {
        calls.push_back("panel " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
        self.widget->w = w / 2;  // half the screen across
        self.widget->h = h;
    };
    child.widget->reflow = [&](pf::Object&, float w, float h) {
        calls.push_back("child " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    };
    engine.frame(0.02f);
    engine.frame(0.02f);  // nothing changed: nothing arranged again
    engine.set_screen({412, 915, 0});
    engine.layout();
    engine.set_screen({412, 915, 0});  // the same screen again
    engine.layout();
    EXPECT_EQ(calls, (std::vector<std::string>{"panel 1280x720", "child 640x720", "panel 412x915",
                                               "child 206x915"}));
}

TEST_F(LayoutTest, AChildShownOrHiddenArrangesItsPanelAgain) {
    pf::Object& panel = widget("panel", pf::Widget::Kind::Panel, nullptr, 0, 0, 10, 10);
    pf::Object& note = widget("note", pf::Widget::Kind::Text, &panel, 0, 0, 10, 10);
    int calls = 0;
    panel.widget->reflow = [&](pf::Object& self, float, float) {
        ++calls;
        self.widget->h = note.active_self() ? 100 : 50;  // room for the note only while shown
    };
    engine.frame(0.02f);
    note.set_active(false);
    note.set_active(false);  // no change: nothing to do
    engine.frame(0.02f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(panel.widget->h, 50);
    note.set_active(true);
    engine.layout();
    EXPECT_EQ(panel.widget->h, 100);
}

TEST_F(LayoutTest, ADragScrollsThePanelAndPressesNothing) {
    pf::Object& list = widget("list", pf::Widget::Kind::Panel, nullptr, 100, 100, 300, 200);
    list.widget->background = 0x000000ff;
    list.widget->scrolls = true;
    list.widget->content_h = 500;
    button("first", &list, 0);
    button("below", &list, 400);  // out of sight until scrolled to
    engine.frame(0.02f);

    down(150, 120);  // on "first"
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"held on ui"}))
        << "a press in a list waits for the finger to lift";
    move(150, 20);  // up by 100 px: the list follows
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(list.widget->scroll, 100);
    move(150, -400);  // far past the end: held at the end
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(list.widget->scroll, 300);
    engine.pointer_up();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"held on ui", "held on ui", "held on ui"}))
        << "the drag pressed no button and never reached the world";
    // Lifted after a press without a drag, the button is pressed (before the frame's ticks).

    g_log.clear();
    down(150, 220);  // "below" now stands at 100 + 400 - 300 = 200
    engine.pointer_up();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"hit target", "held on ui"}));
}

TEST_F(LayoutTest, WhatScrolledOutOfAPanelCannotBePressed) {
    pf::Object& list = widget("list", pf::Widget::Kind::Panel, nullptr, 100, 100, 300, 200);
    list.widget->scrolls = true;
    list.widget->content_h = 500;
    button("hidden below", &list, 250);  // below the panel's bottom edge
    pf::Object& world = engine.create("world");
    world.add<Probe>();
    world.collider = pf::Collider{pf::Collider::Shape::Box, 0, {100, 100}};
    pf::Object& cam = engine.create("cam");
    cam.camera = std::make_unique<pf::Camera>();
    engine.frame(0.02f);
    EXPECT_FALSE(engine.button_at(150, 370));
    down(150, 370);
    engine.pointer_up();
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"tap world", "held on world", "held on world"}));
}

TEST_F(LayoutTest, TheWheelOverAListScrollsItInsteadOfZooming) {
    pf::Object& list = widget("list", pf::Widget::Kind::Panel, nullptr, 0, 0, 300, 200);
    list.widget->scrolls = true;
    list.widget->content_h = 500;
    engine.frame(0.02f);
    move(100, 100);
    engine.wheel(-2);  // two steps toward the player: down the list
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(list.widget->scroll, 96);
    EXPECT_EQ(engine.input().wheel, 0) << "the wheel was the list's";
    move(900, 600);
    engine.wheel(1);
    engine.frame(0.02f);
    EXPECT_EQ(engine.input().wheel, 1) << "away from the list it zooms as before";
}

TEST_F(LayoutTest, TheWheelOverAnyWidgetLeavesTheZoom) {
    // One widget at the top left, 300 x 200, and the wheel turned over its
    // middle: what takes presses there keeps the wheel from the meadow too.
    struct Case {
        const char* what;
        pf::Widget::Kind kind;
        uint32_t background;
        bool scrolls, modal;
        bool zooms;
    };
    using K = pf::Widget::Kind;
    const Case cases[] = {
        {"a panel", K::Panel, 0x1e2a1ad9, false, false, false},
        {"a list that shows all it holds", K::Panel, 0, true, false, false},
        {"a button", K::Button, 0, false, false, false},
        {"a picture (the minimap)", K::Image, 0, false, false, false},
        {"a bar of a slider", K::Slider, 0, false, false, false},
        {"an open page, wherever the pointer is", K::Panel, 0x1e2a1ad9, false, true, false},
        {"a text alone, which presses pass through", K::Text, 0, false, false, true},
        {"a panel unseen that only places its children", K::Panel, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Object& w = widget(c.what, c.kind, nullptr, 0, 0, 300, 200);
        w.widget->background = c.background;
        w.widget->scrolls = c.scrolls;
        w.widget->modal = c.modal;
        w.widget->content_h = c.scrolls ? 150 : 0;
        engine.frame(0.02f);
        move(150, 100);
        engine.wheel(2);
        engine.frame(0.02f);
        EXPECT_EQ(engine.input().wheel, c.zooms ? 2 : 0);
        EXPECT_FLOAT_EQ(w.widget->scroll, 0);
        move(900, 600);  // on the meadow, away from it
        engine.wheel(-1);
        engine.frame(0.02f);
        EXPECT_EQ(engine.input().wheel, c.modal ? 0 : -1);
        w.set_active(false);
    }
    // The house advert covers the whole screen while it shows.
    engine.set_ads(pf::make_house_ads(true));
    engine.ads().show("video", [](pf::AdResult) {});
    engine.wheel(1);
    engine.frame(0.02f);
    EXPECT_EQ(engine.input().wheel, 0) << "the advert's";
}

TEST_F(LayoutTest, TheCameraSizeSpansTheShorterSide) {
    pf::Object& cam = engine.create("cam");
    cam.camera = std::make_unique<pf::Camera>();  // size 10: 20 units across the short side
    for (pf::Screen s : {pf::Screen{1280, 720, 0}, pf::Screen{720, 1280, 0}}) {
        engine.set_screen(s);
        EXPECT_FLOAT_EQ(engine.pixels_per_unit(cam), 36);
        pf::Vec3 left = engine.screen_to_world(cam, {0, s.height / 2});
        pf::Vec3 bottom = engine.screen_to_world(cam, {s.width / 2, 0});
        EXPECT_NEAR(std::min(-left.x, -bottom.y), 10, 1e-4) << s.width;
    }
}

}  // namespace
