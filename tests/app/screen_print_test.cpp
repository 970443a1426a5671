// The window rests while its print stands still: the print must change with
// everything the renderer shows (or the screen would freeze on a stale
// frame), and must stand still when nothing shown changed (or the menu would
// draw every frame again).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/api.hpp"
#include "platform/render/screen_print.hpp"

namespace {

using pf::render::Hover;
using pf::render::screen_print;

// A small screen: a camera, a turned sprite with a two-frame animation, a
// text, a slider and a button under a panel.
struct Screen {
    pf::Engine e;
    pf::Object *cam, *ant, *label, *bar, *panel;
    Screen() {
        cam = &e.create("Main Camera");
        cam->camera = std::make_unique<pf::Camera>();
        ant = &e.create("ant");
        ant->sprite = pf::Sprite{"ant", 1, 1, 3};
        ant->local_pos = {1, 2, 0};
        ant->set_rot(30);
        ant->anim = pf::Animation{{"ant", "ant2"}, 4};
        panel = &e.create("panel");
        panel->widget = std::make_unique<pf::Widget>();
        label = &e.create("label", "", panel);
        label->widget = std::make_unique<pf::Widget>();
        label->widget->kind = pf::Widget::Kind::Text;
        label->widget->text = "eat:5";
        bar = &e.create("bar", "", panel);
        bar->widget = std::make_unique<pf::Widget>();
        bar->widget->kind = pf::Widget::Kind::Slider;
        bar->widget->value = 0.5f;
        e.set_timescale(0);  // nothing moves by itself
        e.frame(1.0f / 60);
    }
    uint64_t print(Hover h = {}) { return screen_print(e, h); }
};

TEST(ScreenPrint, StandsStillWhileNothingShownChanges) {
    Screen s;
    uint64_t before = s.print();
    for (int i = 0; i < 10; ++i) s.e.frame(1.0f / 60);
    EXPECT_EQ(s.print(), before);
    // A hidden object's changes are not seen; nor is an animation's clock
    // between two of its frames.
    s.bar->set_active(false);
    uint64_t hidden = s.print();
    s.bar->widget->value = 0.9f;
    EXPECT_EQ(s.print(), hidden);
    s.ant->anim->time = 0.1f;  // still the first frame at 4 a second
    EXPECT_EQ(s.print(), hidden);
    // The mouse away from the window moves nothing.
    EXPECT_EQ(s.print({500, 300, false}), s.print({10, 10, false}));
}

TEST(ScreenPrint, ChangesWithEverythingShown) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
    };
    const Case cases[] = {
        {"a sprite moves", [](Screen& s) { s.ant->local_pos.x += 0.01f; }},
        {"a sprite turns", [](Screen& s) { s.ant->set_rot(31); }},
        {"a sprite's picture", [](Screen& s) { s.ant->sprite->picture = "bee"; }},
        {"a sprite fades", [](Screen& s) { s.ant->sprite->opacity = 0.5f; }},
        {"a sprite is hidden", [](Screen& s) { s.ant->set_active(false); }},
        {"an animation's next frame", [](Screen& s) { s.ant->anim->time = 0.3f; }},
        {"a text", [](Screen& s) { s.label->widget->text = "eat:6"; }},
        {"a slider", [](Screen& s) { s.bar->widget->value = 0.6f; }},
        {"a widget's colour", [](Screen& s) { s.label->widget->color = 0xff0000ff; }},
        {"a panel is hidden", [](Screen& s) { s.panel->set_active(false); }},
        {"a widget moves", [](Screen& s) { s.panel->widget->x = 5; }},
        {"a panel scrolls", [](Screen& s) { s.panel->widget->scroll = 12; }},
        {"the camera pans", [](Screen& s) { s.cam->local_pos.x = 3; }},
        {"the camera zooms", [](Screen& s) { s.cam->camera->ortho_size = 8; }},
        {"the window is resized", [](Screen& s) { s.e.set_screen(1000, 700); }},
        {"the GUI pass draws", [](Screen& s) { s.e.gui().box(1, 2, 3, 4); }},
        {"a new sprite",
         [](Screen& s) {
             pf::Object& o = s.e.create("leaf");
             o.sprite = pf::Sprite{"leaf"};
         }},
        {"the pointer is held",
         [](Screen& s) {
             s.e.pointer_down({10, 10});
             s.e.frame(1.0f / 60);
         }},
    };
    for (const Case& c : cases) {
        Screen s;
        uint64_t before = s.print();
        c.change(s);
        EXPECT_NE(s.print(), before) << c.what;
    }
    Screen s;
    EXPECT_NE(s.print({10, 10, true}), s.print({12, 10, true})) << "the mouse hovers elsewhere";
    EXPECT_NE(s.print({10, 10, true}), s.print({10, 10, false})) << "the mouse leaves";
}

}  // namespace
