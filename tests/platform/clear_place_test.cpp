// A mark drawn over the meadow finds the nearest place clear of the shown
// widgets and inside the screen's safe area; what counts as taken is what a
// player reads or presses.
#include "platform/clear_place.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/api.hpp"

namespace {

// Each side is compared on its own with a non-fatal check, so one wrong rectangle reports all of
// its differing sides. The float comparison forgives rounding in the last bits but no visible
// shift.
void expect_rect(const pf::ScreenRect& got, const pf::ScreenRect& want) {
    EXPECT_FLOAT_EQ(got.left, want.left);
    EXPECT_FLOAT_EQ(got.top, want.top);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST(PlaceClear, NearestFreePlaceInsideTheRoom) {
    const pf::ScreenRect room{0, 0, 640, 360};
    const pf::ScreenRect top_bar{10, 10, 420, 56}, column{570, 0, 70, 360};
    struct Case {
        const char* what;
        pf::ScreenRect want;
        std::vector<pf::ScreenRect> taken;
        pf::ScreenRect got;
    };
    const Case cases[] = {
        {"free where wanted", {200, 200, 100, 30}, {top_bar, column}, {200, 200, 100, 30}},
        {"under the top bar: just below it",
         {100, 20, 100, 30},
         {top_bar, column},
         {100, 66, 100, 30}},
        {"half off the top: inside, then below the bar",
         {100, -20, 100, 30},
         {top_bar},
         {100, 66, 100, 30}},
        {"past the right edge: inside", {600, 200, 100, 30}, {top_bar}, {540, 200, 100, 30}},
        {"past the right edge by a column: beside it",
         {600, 200, 100, 30},
         {top_bar, column},
         {470, 200, 100, 30}},
        {"under the top bar and a box beside it: below the box, nearer than left of both",
         {400, 20, 100, 30},
         {top_bar, {430, 0, 210, 100}},
         {400, 100, 100, 30}},
        {"nowhere free: inside the room where wanted",
         {600, 20, 100, 30},
         {room},
         {540, 20, 100, 30}},
    };
    // Asked every frame, the kept answer follows each change of the question
    // (the same place wanted among other taken places, or another place).
    pf::ClearPlace kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_rect(pf::place_clear(c.want, room, c.taken), c.got);
        expect_rect(kept(c.want, room, c.taken), c.got);
        expect_rect(kept(c.want, room, c.taken), c.got);
    }
}

TEST(PlaceClear, TakenAreTheWidgetsAPlayerReadsOrPresses) {
    pf::Engine engine;
    // The kind alone does not decide whether a widget is taken, so callers add text, a background
    // or the hidden state to the object returned here.
    auto make = [&](const char* name, pf::Widget::Kind kind, float x, float y) -> pf::Object& {
        pf::Object& o = engine.create(name);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = kind;
        o.widget->x = x;
        o.widget->y = y;
        o.widget->w = 100;
        o.widget->h = 50;
        return o;
    };
    make("button", pf::Widget::Kind::Button, 10, 10);
    make("picture", pf::Widget::Kind::Image, 10, 100);
    make("words", pf::Widget::Kind::Text, 10, 200).widget->text = "hello";
    make("face", pf::Widget::Kind::Panel, 10, 300).widget->background = 0x1e2a1aff;
    make("frame", pf::Widget::Kind::Panel, 300, 10);       // only places its children
    make("empty text", pf::Widget::Kind::Text, 300, 100);  // says nothing
    make("hidden", pf::Widget::Kind::Button, 300, 200).set_active(false);
    pf::Object& cover = make("cover", pf::Widget::Kind::Panel, 0, 0);
    cover.widget->background = 0x1e2a1aff;
    cover.widget->fill = true;  // the whole screen's backdrop
    // Another shown button like this would count; it is left out because it is the widget passed
    // to taken_places, so a mark never has to avoid itself.
    pf::Object& self = make("self", pf::Widget::Kind::Button, 300, 300);
    engine.layout();
    const std::vector<pf::ScreenRect> taken = pf::taken_places(engine, &self);
    const float tops[] = {10, 100, 200, 300};  // the button, the picture, the words, the face
    // The size is asserted first because the loop below indexes tops by the position in taken. The
    // comparison also fixes the order, which is the order in which the widgets were made.
    ASSERT_EQ(taken.size(), std::size(tops));
    for (size_t i = 0; i < taken.size(); ++i) expect_rect(taken[i], {10, tops[i], 100, 50});
}

}  // namespace
