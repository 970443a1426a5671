// `layout` lists the shown widgets as the screen has them and `layout check`
// finds each kind of fault a player would: a target too small to touch, text
// too small or cut out of its box, a widget off the screen, two buttons where
// one press could mean either, a text over other words or over a button; and
// in what the GUI pass draws over the meadow, a fill or a text partly under a
// widget or off the screen, or a text too small or too long for its box.
#include "scenario/layout.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "scenario/scenario.hpp"

namespace {

// Every character is `px` wide and a line is `px` high, so the texts below
// fit or not by counting.
struct Mono : pf::TextMeasure {
    float width(std::string_view line, int px, bool) override { return float(line.size() * px); }
    float line_height(int px, bool) override { return float(px); }
};

pf::Object& widget(const std::string& name, pf::Widget::Kind kind, pf::Object* parent, float x,
                   float y, float w, float h) {
    pf::Object& o = pf::engine().create(name, "", parent);
    o.widget = std::make_unique<pf::Widget>();
    o.widget->kind = kind;
    o.widget->x = x;
    o.widget->y = y;
    o.widget->w = w;
    o.widget->h = h;
    return o;
}

// Scene 0 is sound: a panel with a caption and two buttons side by side.
// Scene 1 holds one of each fault.
void build(pf::SceneBuild& b, bool faulty) {
    b.step([faulty] {
        pf::Object& bar = widget("bar", pf::Widget::Kind::Panel, nullptr, 10, 10, 300, 120);
        pf::Object& title = widget("title", pf::Widget::Kind::Text, &bar, 10, 10, 280, 20);
        title.widget->text = "Order ants";
        title.widget->font_size = 20;
        pf::Object& a = widget("a", pf::Widget::Kind::Button, &bar, 10, 50, 120, 60);
        a.widget->text = "Scout";
        a.widget->font_size = 20;
        widget("b", pf::Widget::Kind::Button, &bar, 150, 50, 60, 60);
        pf::Object& hidden = widget("hidden", pf::Widget::Kind::Button, &bar, 0, 0, 10, 10);
        hidden.set_active(false);  // never listed, never checked
        if (!faulty) return;
        widget("tiny", pf::Widget::Kind::Button, nullptr, 400, 10, 40, 60);
        pf::Object& small = widget("small", pf::Widget::Kind::Text, nullptr, 400, 100, 200, 30);
        small.widget->text = "hp";
        small.widget->font_size = 12;
        pf::Object& cut = widget("cut", pf::Widget::Kind::Text, nullptr, 400, 200, 100, 20);
        cut.widget->text = "a long sentence";
        cut.widget->font_size = 20;
        widget("out", pf::Widget::Kind::Panel, nullptr, 1200, 600, 100, 100);
        widget("over", pf::Widget::Kind::Button, nullptr, 20, 60, 100, 60);
    });
}

// Scene 2: a page with a face of its own over a button, its own button where
// the covered one is; and a second button half out from under the page.
void build_covered(pf::SceneBuild& b) {
    b.step([] {
        widget("under", pf::Widget::Kind::Button, nullptr, 100, 100, 100, 60);
        widget("peeking", pf::Widget::Kind::Button, nullptr, 350, 100, 100, 60);
        pf::Object& page = widget("page", pf::Widget::Kind::Panel, nullptr, 50, 50, 350, 300);
        page.widget->background = 0x1e2a1aff;
        widget("on page", pf::Widget::Kind::Button, &page, 60, 60, 100, 60);
        widget("on edge", pf::Widget::Kind::Button, &page, 320, 60, 100, 60);  // past its edge
    });
}

// Scene 3: texts beside and over other texts and buttons, at 20 px. Each
// pair is named by what it shows; only where words meet words or a button
// is it a fault.
void build_words(pf::SceneBuild& b) {
    b.step([] {
        auto text = [](const std::string& name, pf::Object* parent, float x, float y, float w,
                       const std::string& words, int align = 0) -> pf::Object& {
            pf::Object& o = widget(name, pf::Widget::Kind::Text, parent, x, y, w, 20);
            o.widget->text = words;
            o.widget->font_size = 20;
            o.widget->align = align;
            return o;
        };
        // Boxes that overlap, their centred words apart: sound.
        text("note", nullptr, 10, 10, 200, "ab");
        text("price", nullptr, 100, 20, 200, "cd");
        // A text on a face of its own covers the words it lies on.
        pf::Object& tag = text("tag", nullptr, 10, 60, 100, "x");
        tag.widget->h = 30;
        tag.widget->background = 0x8c2a1ef2;
        text("label", nullptr, 60, 70, 200, "hello", -1);
        // A text over a button.
        widget("go", pf::Widget::Kind::Button, nullptr, 300, 60, 100, 60);
        text("caption", nullptr, 350, 100, 200, "abc", -1);
        // Labels on buttons of their own: clear of the caption, and over it.
        pf::Object& buy = widget("buy", pf::Widget::Kind::Button, nullptr, 10, 150, 200, 60);
        buy.widget->text = "Buy";
        buy.widget->font_size = 20;
        text("cost", &buy, 130, 40, 60, "5");
        pf::Object& sell = widget("sell", pf::Widget::Kind::Button, nullptr, 250, 150, 200, 60);
        sell.widget->text = "Sell";
        sell.widget->font_size = 20;
        text("clash", &sell, 0, 20, 200, "now");
        // Words a page drawn later hides are not read, so they clash with nothing.
        text("veiled", nullptr, 500, 300, 100, "abc");
        pf::Object& sheet = widget("sheet", pf::Widget::Kind::Panel, nullptr, 480, 280, 200, 100);
        sheet.widget->background = 0x1e2a1aff;
        text("on sheet", &sheet, 20, 20, 100, "xyz");
    });
}

// Scene 4: a bar with a face of its own and a map (a picture), and a painter
// that draws in the GUI pass what a test lists.
struct Mark {
    bool text;
    float left, top, width, height;
    std::string words;
    float px = 20;
};
std::vector<Mark> g_marks;

struct Painter : pf::Script<Painter> {
    static constexpr const char* kType = "painter";
    void on_gui() override {
        pf::Gui& g = pf::engine().gui();
        for (const Mark& m : g_marks)
            if (m.text)
                g.text(m.words, m.left, m.top, m.width, m.height, m.px, 0xffffffff);
            else
                g.fill(m.left, m.top, m.width, m.height, 0xb07a3eff);
    }
};

void build_drawn(pf::SceneBuild& b) {
    b.step([] {
        pf::Object& bar = widget("bar", pf::Widget::Kind::Panel, nullptr, 10, 10, 300, 60);
        bar.widget->background = 0x1e2a1aff;
        widget("map", pf::Widget::Kind::Image, nullptr, 10, 400, 200, 100);
        // A frame that only places what it holds covers nothing.
        widget("frame", pf::Widget::Kind::Panel, nullptr, 600, 300, 300, 300);
        pf::engine().create("painter").add<Painter>();
    });
}

struct Outcome {
    std::string out;
    int code = -1;
};

Outcome run(const std::string& script) {
    pf::Engine e;
    e.set_text_measure(std::make_shared<Mono>());
    e.register_scene(0, "sound", [](pf::SceneBuild& b) { build(b, false); });
    e.register_scene(1, "faulty", [](pf::SceneBuild& b) { build(b, true); });
    e.register_scene(2, "covered", build_covered);
    e.register_scene(3, "words", build_words);
    e.register_scene(4, "drawn", build_drawn);
    std::istringstream in(script);
    std::ostringstream out;
    Outcome r;
    r.code = pf::run_scenario(e, in, out).exit_code;
    r.out = out.str();
    return r;
}

TEST(Layout, ListsShownWidgetsInScreenPixels) {
    Outcome r = run("scene 0\nlayout\nscreen 1920 1080\nlayout\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "bar panel 10 10 300 120\n"
              "title text 20 20 280 20 font 20\n"
              "a button 20 60 120 60 font 20\n"
              "b button 160 60 60 60\n"
              // At 1.5 pixels a unit.
              "bar panel 15 15 450 180\n"
              "title text 30 30 420 30 font 30\n"
              "a button 30 90 180 90 font 30\n"
              "b button 240 90 90 90\n");
}

TEST(Layout, CheckIsQuietOnASoundScreenAndExitsZero) {
    Outcome r = run("scene 0\nlayout check\nscreen 360 640\nlayout check\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

TEST(Layout, CheckNamesEachFaultAndExitsOne) {
    Outcome r = run("scene 1\nlayout check\necho still running\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "small target tiny: 40 x 60 px, under 48\n"
              "small text small: 12 px, under 14\n"
              "text does not fit cut: \"a long sentence\" needs 160 x 60 px in 100 x 20\n"
              "off screen out: 1200 600 100 100\n"
              "overlap a over: 20 60 100 60\n"
              "still running\n");
}

TEST(Layout, AButtonHiddenUnderAPageIsNoOverlapButOnePeekingOutIs) {
    Outcome r = run("scene 2\nlayout check\n");
    EXPECT_EQ(r.code, 1);
    // "under" lies wholly under the page; "peeking" meets "on edge" beyond
    // the page's edge, where both show.
    EXPECT_EQ(r.out, "overlap peeking \"on edge\": 370 110 80 50\n");
}

TEST(Layout, ATextOverWordsOrAButtonIsAFault) {
    Outcome r = run("scene 3\nlayout check\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "text overlap tag label: 60 70 50 20\n"
              "text overlap caption go: 350 100 50 20\n"
              "text overlap clash sell: 320 170 60 20\n");
}

TEST(Layout, WhatTheGuiPassDrawsKeepsClearOfTheWidgetsAndOnTheScreen) {
    struct Case {
        const char* what;
        Mark mark;
        const char* want;
    };
    const Case cases[] = {
        {"a fill on the meadow", {false, 400, 100, 100, 20, ""}, ""},
        {"a fill on the map's face, as its contents are", {false, 20, 420, 10, 10, ""}, ""},
        {"a fill over the frame that places", {false, 650, 350, 50, 50, ""}, ""},
        {"a fill partly under the bar",
         {false, 280, 50, 100, 40, ""},
         "gui overlap gui fill #b07a3eff bar: 280 50 30 20\n"},
        {"a fill across the bar and the map",
         {false, 100, 60, 20, 400, ""},
         "gui overlap gui fill #b07a3eff bar: 100 60 20 10\n"
         "gui overlap gui fill #b07a3eff map: 100 400 20 60\n"},
        {"a text partly off the screen",
         {true, 1200, 300, 160, 30, "40 / 80"},
         "off screen gui text \"40 / 80\": 1200 300 160 30\n"},
        {"a text too small to read",
         {true, 400, 300, 100, 30, "40", 10},
         "small text gui text \"40\": 10 px, under 14\n"},
        {"a text longer than its box",
         {true, 400, 300, 100, 30, "40 / 80"},
         "text does not fit gui text \"40 / 80\": needs 140 px across in 100\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_marks = {c.mark};
        Outcome r = run("scene 4\nstep 1\nlayout check\n");
        EXPECT_EQ(r.out, c.want);
        EXPECT_EQ(r.code, *c.want ? 1 : 0);
    }
    g_marks.clear();
}

TEST(Layout, AWidgetUnderTheNotchIsOffTheScreen) {
    // The scene's bar stands 10 units from the left edge: a 60-pixel notch
    // there moves it clear; on a narrow screen with the notch on the right
    // the bar, 300 wide, reaches under it.
    EXPECT_EQ(run("scene 0\nscreen 1280 720 0 60 0 0 0\nlayout\n").out.substr(0, 24),
              "bar panel 70 10 300 120\n");
    Outcome r = run("scene 0\nscreen 360 720 0 0 0 60 0\nlayout check\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "off screen bar: 10 10 300 120\n");
}

TEST(Layout, AKnownDensityAsksForSevenMillimetres) {
    // At 20 px a millimetre a target must be 140 px: the scale makes 48
    // units 7 mm, so the 60-unit buttons pass.
    Outcome r = run("scene 0\nscreen 1280 720 20\nlayout check\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // At 4 px a millimetre 7 mm is 28 px: the check asks for the larger, 48 px.
    Outcome lax = run("scene 0\nscreen 1280 720 4\nlayout check\n");
    EXPECT_EQ(lax.code, 0) << lax.out;
    Outcome bad = run("scene 0\nscreen 1280 720 1\nlayout check\nscreen 1280 720 -1\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("a density is pixels per millimetre"), std::string::npos);
}

TEST(Layout, UsageMistakesAreScriptErrors) {
    for (const char* line :
         {"layout all", "layout check now", "screen 1 2 3 4", "screen 99999 10"}) {
        Outcome r = run(std::string("scene 0\n") + line + "\n");
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_NE(r.out.find("error line 2"), std::string::npos) << line;
    }
}

}  // namespace
