// What the renderer puts on screen, drawn headless with SDL's software
// renderer: sprites in their layers and turns, animation frames, tiles, the
// GUI pass's frame and fill, panels, texts, buttons, sliders, hidden widgets,
// the high-DPI scale and the advert card; and the world's pictures made ahead
// (exact sizes, turned copies) against SDL's own stretching and turning.
// Pictures are small solid SVGs made by the fixture, so a pixel's colour
// tells which one was drawn.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/api.hpp"
#include "platform/render/font_files.hpp"
#include "platform/render/offscreen.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pictures.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// A drawn frame, read pixel by pixel.
struct Shot {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s{nullptr, SDL_FreeSurface};
    int w() const { return s->w; }
    int h() const { return s->h; }
    Rgb at(int x, int y) const {
        uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    // Pixels in a rectangle that differ from `other` by more than a little.
    int differing(const Shot& other, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb a = at(x, y), b = other.at(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++n;
            }
        return n;
    }
    // Pixels brighter than `level` in every channel (light text on dark).
    int light(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                n += c.r > level && c.g > level && c.b > level;
            }
        return n;
    }
};

bool near(Rgb c, Rgb want, int tol = 40) {
    return std::abs(c.r - want.r) < tol && std::abs(c.g - want.g) < tol &&
           std::abs(c.b - want.b) < tol;
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
const Rgb kBackground{0x2f, 0x4a, 0x22};

class Render : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("antmeadow_render_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
        solid("red", "#ff0000");
        solid("blue", "#0000ff");
        solid("yellow", "#ffff00");
        // Red above, blue below: shows which way a sprite is turned.
        svg("updown",
            "<rect width='64' height='32' fill='#ff0000'/>"
            "<rect y='32' width='64' height='32' fill='#0000ff'/>");
        setenv("ANTMEADOW_ASSETS", dir_.c_str(), 1);
        cam_ = &engine_.create("cam");
        cam_->camera = std::make_unique<pf::Camera>();  // ortho 10: 36 px per unit at 720
    }
    void TearDown() override {
        unsetenv("ANTMEADOW_ASSETS");
        fs::remove_all(dir_);
    }
    void svg(const std::string& stem, const std::string& body) {
        std::ofstream(dir_ / (stem + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' "
               "viewBox='0 0 64 64'>"
            << body << "</svg>";
    }
    void solid(const std::string& stem, const std::string& colour) {
        svg(stem, "<rect width='64' height='64' fill='" + colour + "'/>");
    }
    pf::Object& sprite(const std::string& pic, float x, float y, float size, int order) {
        pf::Object& o = engine_.create(pic);
        o.set_pos({x, y, 0});
        o.sprite = pf::Sprite{pic, size, size, order, 1.0f};
        return o;
    }
    pf::Object& widget(pf::Widget::Kind kind, float x, float y, float w, float h,
                       pf::Object* parent = nullptr) {
        pf::Object& o = engine_.create("w", {}, parent);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = kind;
        o.widget->x = x;
        o.widget->y = y;
        o.widget->w = w;
        o.widget->h = h;
        return o;
    }
    Shot shoot() {
        engine_.frame(0.02f);
        std::string err;
        Shot s;
        s.s.reset(pf::render::draw_offscreen(engine_, &err));
        EXPECT_TRUE(s.s) << err;
        return s;
    }
    // The frame as a GPU draws it: the batching painter (turning and
    // stretching its pictures as it draws them) over the software renderer.
    Shot shoot_batched() {
        engine_.frame(0.02f);
        Shot s;
        s.s.reset(SDL_CreateRGBSurfaceWithFormat(
            0, int(engine_.screen_w()), int(engine_.screen_h()), 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.s.get());
        {
            pf::render::Renderer ren(r, dir_.string(), pf::render::font_files(),
                                     std::make_unique<pf::render::BatchPainter>(r));
            ren.draw(engine_);
            SDL_RenderPresent(r);
        }
        SDL_DestroyRenderer(r);
        return s;
    }
    fs::path dir_;
    pf::Engine engine_;
    pf::Object* cam_ = nullptr;
};

TEST_F(Render, ScreenSizedAndBackgroundWhenEmpty) {
    Shot s = shoot();
    ASSERT_TRUE(s.s);
    EXPECT_EQ(s.w(), 1280);
    EXPECT_EQ(s.h(), 720);
    EXPECT_TRUE(near(s.at(640, 360), kBackground, 4));
}

TEST_F(Render, SpritesStandWhereTheCameraSeesThemInTheirLayers) {
    // Blue on a higher layer but made first: the layer decides, not creation.
    sprite("blue", 0, 0, 2, 30);
    sprite("red", 0, 0, 4, 10);
    sprite("yellow", 5, 0, 1, 0);  // 5 units right: 180 px right of the middle
    Shot s = shoot();
    EXPECT_TRUE(near(s.at(640, 360), kBlue));
    EXPECT_TRUE(near(s.at(640 + 54, 360), kRed));  // 1.5 units out: only red covers it
    EXPECT_TRUE(near(s.at(640 + 180, 360), kYellow));
    EXPECT_TRUE(near(s.at(640 + 180, 360 - 30), kBackground, 4));
    // The camera moves right by 5: the yellow sprite is now in the middle.
    cam_->set_pos({5, 0, 0});
    Shot t = shoot();
    EXPECT_TRUE(near(t.at(640, 360), kYellow));
}

TEST_F(Render, SameLayerDrawsInCreationOrderAndHiddenObjectsNotAtAll) {
    sprite("red", 0, 0, 2, 5);
    pf::Object& b = sprite("blue", 0, 0, 2, 5);
    EXPECT_TRUE(near(shoot().at(640, 360), kBlue));
    b.set_active(false);
    EXPECT_TRUE(near(shoot().at(640, 360), kRed));
    b.set_active(true);
    b.sprite->opacity = 0;
    EXPECT_TRUE(near(shoot().at(640, 360), kRed));
}

TEST_F(Render, RotationTurnsTheSpriteCounterClockwise) {
    // 4 units: a turned copy made ahead; 60 units (2160 px): too big for the
    // turned copies' budget, turned as it is drawn.
    for (float size : {4.0f, 60.0f}) {
        SCOPED_TRACE(size);
        pf::Object& o = sprite("updown", 0, 0, size, 0);
        Shot up = shoot();
        EXPECT_TRUE(near(up.at(640, 360 - 36), kRed));
        EXPECT_TRUE(near(up.at(640, 360 + 36), kBlue));
        o.set_rot(180);
        Shot down = shoot();
        EXPECT_TRUE(near(down.at(640, 360 - 36), kBlue));
        o.set_rot(90);  // facing left: its top (red) is on the left
        Shot left = shoot();
        EXPECT_TRUE(near(left.at(640 - 36, 360), kRed));
        EXPECT_TRUE(near(left.at(640 + 36, 360), kBlue));
        o.set_rot(45);  // between: red up and left, blue down and right
        Shot half = shoot();
        EXPECT_TRUE(near(half.at(640 - 25, 360 - 25), kRed));
        EXPECT_TRUE(near(half.at(640 + 25, 360 + 25), kBlue));
        pf::remove(o);
    }
}

TEST_F(Render, SpriteReachingInFromOffScreenShowsItsPart) {
    // 4 units (144 px) turned by 45: its corner reaches 102 px from its
    // centre, which lies 80 px beyond the right edge.
    pf::Object& o = sprite("red", (640 + 80) / 36.0f, 0, 4, 0);
    o.set_rot(45);
    Shot s = shoot();
    EXPECT_TRUE(near(s.at(1275, 360), kRed));
    EXPECT_TRUE(near(s.at(1275, 300), kBackground, 4));  // beyond the corner's reach
    o.set_pos({(640 + 110) / 36.0f, 0, 0});              // 110 px out: wholly outside
    Shot out = shoot();
    for (int y : {300, 360, 420}) EXPECT_TRUE(near(out.at(1279, y), kBackground, 4)) << y;
}

TEST_F(Render, ChildrenStandWhereTheirParentsPutThemAndHideWithThem) {
    // Children of two parents in turn, one parent turned: each stands at its
    // own place in the world, whichever parent the one before it had.
    pf::Object& turned = engine_.create("turned");
    turned.set_pos({5, 0, 0});
    turned.set_rot(90);
    pf::Object& plain = engine_.create("plain");
    plain.set_pos({-5, 2, 0});
    struct Child {
        pf::Object* parent;
        const char* pic;
        pf::Vec3 local;
        Rgb colour;
    };
    const Child children[] = {{&turned, "red", {1, 0, 0}, kRed},
                              {&plain, "blue", {1, 0, 0}, kBlue},
                              {&turned, "yellow", {0, -3, 0}, kYellow}};
    std::vector<pf::Object*> made;
    for (const Child& c : children) {
        pf::Object& o = engine_.create(c.pic, {}, c.parent);
        o.local_pos = c.local;
        o.sprite = pf::Sprite{c.pic, 1, 1, 0, 1.0f};
        made.push_back(&o);
    }
    auto where = [&](const pf::Object& o) {
        const pf::Vec3 p = engine_.world_to_screen(*cam_, o.pos());
        return std::pair{int(p.x), int(720 - p.y)};
    };
    Shot s = shoot();
    for (size_t i = 0; i < made.size(); ++i) {
        auto [x, y] = where(*made[i]);
        EXPECT_TRUE(near(s.at(x, y), children[i].colour)) << children[i].pic;
    }
    turned.set_active(false);
    Shot hidden = shoot();
    for (size_t i = 0; i < made.size(); ++i) {
        auto [x, y] = where(*made[i]);
        const bool shown = children[i].parent != &turned;
        EXPECT_TRUE(near(hidden.at(x, y), shown ? children[i].colour : kBackground, shown ? 40 : 4))
            << children[i].pic;
    }
}

TEST_F(Render, AnimationShowsTheFrameOfItsTime) {
    pf::Object& o = sprite("red", 0, 0, 2, 0);
    o.anim.emplace();
    o.anim->frames = {"red", "blue", "yellow"};
    o.anim->fps = 2;
    o.anim->time = 0.6f;       // frame 1
    engine_.set_timescale(0);  // keep the time where the test put it
    EXPECT_TRUE(near(shoot().at(640, 360), kBlue));
    o.anim->time = 2.6f;  // frame 5 wraps to 2
    EXPECT_TRUE(near(shoot().at(640, 360), kYellow));
    o.anim->enabled = false;  // switched off: the sprite's own picture
    EXPECT_TRUE(near(shoot().at(640, 360), kRed));
}

TEST_F(Render, TiledSpriteCoversItsRectangleOnly) {
    pf::Object& o = sprite("updown", 0, 0, 10, 0);
    o.sprite->tile = 1;  // 36 px tiles, red over blue, across 10 x 10 units
    Shot s = shoot();
    int red = 0, blue = 0;
    for (int y = 360 - 170; y < 360 + 170; y += 3) {
        Rgb c = s.at(640 + 7, y);
        red += near(c, kRed);
        blue += near(c, kBlue);
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(blue, 40);
    EXPECT_TRUE(near(s.at(640 + 190, 360), kBackground, 4));  // 5.3 units out
}

TEST_F(Render, MissingPictureDrawsNothing) {
    sprite("no_such_picture", 0, 0, 4, 0);
    Shot s = shoot();
    EXPECT_TRUE(near(s.at(640, 360), kBackground, 4));
}

TEST_F(Render, PictureNamesNeverLeaveTheAssetFolder) {
    fs::create_directories(dir_ / "inner");
    std::ofstream(dir_ / "outside.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        pf::render::Pictures p(r, (dir_ / "inner").string());
        EXPECT_FALSE(p.exists("../outside"));
        EXPECT_FALSE(p.get("../outside", 8, 8).tex);
        EXPECT_FALSE(p.exists(""));
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// A behaviour drawing the health bar's two commands in its GUI pass.
struct Bar : pf::Script<Bar> {
    static constexpr const char* kType = "bar";
    void on_gui() override {
        pf::engine().gui().box(100, 100, 240, 25);
        pf::engine().gui().texture("red", 100, 100, 120, 25);
    }
};

TEST_F(Render, GuiPassDrawsTheFrameAndStretchesTheFill) {
    Shot before = shoot();
    engine_.create("bar").add<Bar>();
    engine_.run_creation_hooks();
    Shot s = shoot();
    EXPECT_TRUE(near(s.at(160, 112), kRed));                   // inside the fill
    EXPECT_FALSE(near(s.at(300, 112), kRed));                  // the empty part of the frame
    EXPECT_GT(s.differing(before, 220, 100, 340, 125), 1000);  // darkened by the frame
    EXPECT_EQ(s.differing(before, 400, 100, 600, 125), 0);
}

TEST_F(Render, PanelAndItsTextStandInTheirRectangles) {
    Shot meadow = shoot();
    pf::Object& p = widget(pf::Widget::Kind::Panel, 200, 100, 400, 300);
    p.widget->background = 0x1e2a1ad9;
    pf::Object& t = widget(pf::Widget::Kind::Text, 20, 20, 360, 60, &p);  // in the panel
    t.widget->text = "eat:120";
    t.widget->bold = true;
    t.widget->font_size = 32;
    Shot s = shoot();
    EXPECT_GT(s.differing(meadow, 200, 100, 600, 400), 100000);
    EXPECT_EQ(s.differing(meadow, 620, 100, 900, 400), 0);
    EXPECT_GT(s.light(220, 120, 580, 180), 150);  // the text's light strokes
    EXPECT_EQ(s.light(220, 200, 580, 380), 0);    // nothing below it
    t.widget->text = "";
    EXPECT_EQ(shoot().light(220, 120, 580, 180), 0);
    p.set_active(false);  // a hidden panel hides its children too
    t.widget->text = "eat:120";
    EXPECT_EQ(shoot().differing(meadow, 0, 0, 1280, 720), 0);
}

TEST_F(Render, LongTextShrinksAndWrapsInsideItsRectangle) {
    pf::Object& t = widget(pf::Widget::Kind::Text, 100, 100, 200, 80);
    t.widget->text = "Scouts lift the cover off the meadow and find food\nfor the workers.";
    t.widget->align = -1;
    Shot s = shoot();
    EXPECT_GT(s.light(100, 100, 300, 180), 100);
    // Nothing spills out of the rectangle.
    EXPECT_EQ(s.light(300, 90, 700, 200), 0);
    EXPECT_EQ(s.light(100, 182, 300, 300), 0);
}

TEST_F(Render, ButtonsShowIconOrCaptionAndTheirDisabledLook) {
    Shot meadow = shoot();
    pf::Object& b = widget(pf::Widget::Kind::Button, 100, 100, 200, 60);
    b.widget->text = "New game";
    Shot on = shoot();
    EXPECT_GT(on.differing(meadow, 100, 100, 300, 160), 5000);
    EXPECT_GT(on.light(110, 105, 290, 155), 80);
    b.widget->interactable = false;
    Shot off = shoot();
    EXPECT_LT(off.light(110, 105, 290, 155), on.light(110, 105, 290, 155) / 4);
    b.widget->interactable = true;
    b.widget->text = "";
    b.widget->picture = "yellow";
    Shot icon = shoot();
    EXPECT_TRUE(near(icon.at(200, 130), kYellow));
    // Pressed: the pointer held over it darkens the face.
    engine_.pointer_down({150, 720 - 105});
    Shot pressed = shoot();
    EXPECT_GT(pressed.differing(icon, 100, 100, 300, 160), 500);
}

TEST_F(Render, SliderFillsByItsValue) {
    pf::Object& s = widget(pf::Widget::Kind::Slider, 100, 100, 400, 30);
    s.widget->color = 0xff0000ff;
    s.widget->max = 4;
    s.widget->value = 1;
    Shot quarter = shoot();
    EXPECT_TRUE(near(quarter.at(150, 115), kRed));
    EXPECT_FALSE(near(quarter.at(350, 115), kRed));
    s.widget->value = 9;  // above the maximum: full, not beyond
    Shot full = shoot();
    EXPECT_TRUE(near(full.at(480, 115), kRed));
    EXPECT_FALSE(near(full.at(520, 115), kRed));
    s.widget->max = 0;  // no maximum: empty, no crash
    EXPECT_FALSE(near(shoot().at(150, 115), kRed));
}

TEST_F(Render, CountdownSliderFillsAsItsValueFalls) {
    pf::Object& s = widget(pf::Widget::Kind::Slider, 100, 100, 400, 30);
    s.widget->color = 0xff0000ff;
    s.widget->countdown = true;
    s.widget->max = 4;
    s.widget->value = 3;  // a quarter of the way
    Shot quarter = shoot();
    EXPECT_TRUE(near(quarter.at(150, 115), kRed));
    EXPECT_FALSE(near(quarter.at(350, 115), kRed));
    s.widget->value = 0;
    EXPECT_TRUE(near(shoot().at(480, 115), kRed));
}

// A row and a column of tiles that meet in the world meet on the screen at
// every zoom and offset: no pixel of the background between them. Drawn as a
// GPU draws them, where the large ones (the closer zooms) come from one
// picture stretched over the pixels each covers, every tile covers the very
// pixels it covers copied, none of its neighbour's.
TEST_F(Render, TilesMeetWithoutASeamAtEveryZoom) {
    for (int i = -9; i <= 9; ++i)
        for (int j = -5; j <= 5; ++j)
            sprite((i + j) % 2 ? "red" : "blue", float(i) * 4, float(j) * 4, 4, 0);
    for (float size : {3.3f, 4.1f, 5.0f, 6.3f, 7.77f, 9.1f, 10.0f, 11.37f, 13.9f, 15.0f})
        for (float off : {0.0f, 0.13f, 0.377f}) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(off);
            cam_->camera->ortho_size = size;
            cam_->set_pos({off, off * 0.7f, 0});
            Shot copied = shoot(), batched = shoot_batched();
            for (const Shot* s : {&copied, &batched}) {
                int seams = 0;
                // The tiles reach past the screen's edges at the widest zoom.
                for (int x = 0; x < s->w(); ++x) seams += near(s->at(x, 360), kBackground, 4);
                for (int y = 0; y < s->h(); ++y) seams += near(s->at(640, y), kBackground, 4);
                EXPECT_EQ(seams, 0);
            }
            EXPECT_EQ(batched.differing(copied, 0, 0, copied.w(), copied.h()), 0);
        }
}

// The window keeps one renderer from frame to frame, and the clear is skipped
// where the opaque ground fills the view. Wherever it does not (a gap, a faded
// or turned tile, the meadow's edge) the background shows as a fresh renderer
// draws it, never what the frame before left there.
TEST_F(Render, KeptRendererDrawsWhatAFreshOneDraws) {
    std::vector<pf::Object*> ground;
    for (int i = -9; i <= 9; ++i)
        for (int j = -5; j <= 5; ++j)
            ground.push_back(&sprite("red", float(i) * 4, float(j) * 4, 4, 0));
    pf::Object& middle = *ground[ground.size() / 2];  // the tile at the origin
    // Over everything on the frame before, so every pixel it leaves is yellow.
    pf::Object& glare = sprite("yellow", 0, 0, 80, 50);
    struct Case {
        const char* what;
        void (*set)(pf::Object& middle, pf::Object& cam);
        int x, y;  // a pixel that shows the background, or -1
    };
    const Case cases[] = {
        {"covered", [](pf::Object&, pf::Object&) {}, -1, -1},
        {"a tile missing", [](pf::Object& m, pf::Object&) { m.set_active(false); }, 640, 360},
        {"a tile faded", [](pf::Object& m, pf::Object&) { m.sprite->opacity = 0.5f; }, -1, -1},
        {"a tile turned", [](pf::Object& m, pf::Object&) { m.set_rot(45); }, 572, 292},
        {"past the meadow's edge",
         [](pf::Object&, pf::Object& c) {
             c.set_pos({40, 0, 0});
         },
         1270, 360},
    };
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_TRUE(r);
    {
        pf::render::Renderer kept(r, dir_.string(), pf::render::font_files());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            middle.set_active(true);
            middle.sprite->opacity = 1;
            middle.set_rot(0);
            cam_->set_pos({0, 0, 0});
            glare.set_active(true);
            engine_.frame(0.02f);
            kept.draw(engine_);
            glare.set_active(false);
            c.set(middle, *cam_);
            Shot fresh = shoot();
            kept.draw(engine_);
            SDL_RenderPresent(r);
            int differ = 0;
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x) {
                    uint32_t a =
                        static_cast<const uint32_t*>(surf->pixels)[y * surf->pitch / 4 + x];
                    uint32_t b =
                        static_cast<const uint32_t*>(fresh.s->pixels)[y * (fresh.s->pitch / 4) + x];
                    differ += (a & 0xffffff) != (b & 0xffffff);
                }
            EXPECT_EQ(differ, 0);
            if (c.x >= 0) {
                EXPECT_TRUE(near(fresh.at(c.x, c.y), kBackground, 4));
            }
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// A GPU renderer draws the world's sprites in batches from shared pages,
// turned as they are drawn. Drawn so by the software renderer, a scene of
// every kind of sprite (opaque ground, clear margins, faded, turned, tiled,
// one picture too large for a page between two on it) must look as the
// copying painter draws it, in fewer draws.
TEST_F(Render, BatchedSpritesDrawWhatCopiedOnesDraw) {
    svg("compass",
        "<rect x='10' y='6' width='30' height='22' fill='#ff0000'/>"
        "<rect x='10' y='28' width='44' height='28' fill='#0000ff'/>"
        "<circle cx='48' cy='16' r='7' fill='#ffff00' fill-opacity='0.6'/>");
    for (int i = -4; i <= 4; ++i)
        for (int j = -3; j <= 3; ++j) sprite("red", float(i) * 4, float(j) * 4, 4, 0);
    struct Put {
        float x, y, size, rot, opacity;
        int order;
    } puts[] = {
        {-6.3f, 2.2f, 2, 0, 1, 3},     {-3.1f, 2.7f, 2.3f, 30, 1, 3}, {0.4f, 2.1f, 1.7f, 90, 1, 3},
        {3.2f, 2.4f, 2, 137, 0.5f, 3}, {6.1f, 1.9f, 2, 0, 0.5f, 3},   {-5, -2, 3, 200, 1, 3},
        {0, -2.4f, 2, 0, 1, 3},        {0, -2.4f, 9, 0, 0.4f, 3},     {0.7f, -2, 2, 0, 1, 3}};
    for (const Put& p : puts) {
        pf::Object& o = sprite("compass", p.x, p.y, p.size, p.order);
        o.set_rot(p.rot);
        o.sprite->opacity = p.opacity;
    }
    pf::Object& tiled = sprite("updown", 5, -4, 5, 2);
    tiled.sprite->tile = 1;
    engine_.frame(0.02f);

    auto draw = [&](bool batched, long* draws) {
        Shot s;
        s.s.reset(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.s.get());
        {
            // Small pages, so the ground's tiles and the largest sprite find
            // no room and come from textures of their own.
            auto painter = batched ? std::make_unique<pf::render::BatchPainter>(r, 256, 2)
                                   : std::unique_ptr<pf::render::BatchPainter>();
            pf::render::Renderer ren(r, dir_.string(), pf::render::font_files(),
                                     std::move(painter));
            ren.draw(engine_);
            SDL_RenderPresent(r);
            *draws = ren.painter().draws();
        }
        SDL_DestroyRenderer(r);
        return s;
    };
    long copied_draws = 0, batched_draws = 0;
    Shot copied = draw(false, &copied_draws), batched = draw(true, &batched_draws);
    // The upright sprites, the layer over them, the faded and tiled ones:
    // the very same pixels.
    EXPECT_EQ(batched.differing(copied, 560, 330, 800, 610), 0);
    // The turned ones may stand half a pixel apart (the software renderer
    // turns a copy about a point half a pixel off): they differ only at
    // edges, where the copied frame itself changes within two pixels.
    int differ = 0, inside = 0;
    for (int y = 2; y < 718; ++y)
        for (int x = 2; x < 1278; ++x) {
            if (!batched.differing(copied, x, y, x + 1, y + 1)) continue;
            ++differ;
            bool edge = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    edge = edge || !near(copied.at(x + dx, y + dy), copied.at(x, y), 8);
            inside += !edge;
        }
    EXPECT_GT(differ, 0);  // they do turn differently: the check sees the turned ones
    EXPECT_EQ(inside, 0);
    EXPECT_GT(copied_draws, 70);
    EXPECT_LT(batched_draws, copied_draws / 4);
}

// A painter's shared pages of 256 pixels, two at most, over a software
// renderer; the pictures are solid squares.
class Painters : public ::testing::Test {
  protected:
    void SetUp() override {
        surf_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        r_ = SDL_CreateSoftwareRenderer(surf_);
        ASSERT_TRUE(r_);
    }
    void TearDown() override {
        if (r_) SDL_DestroyRenderer(r_);
        SDL_FreeSurface(surf_);
    }
    static std::vector<uint32_t> picture(int side) {
        return std::vector<uint32_t>(size_t(side) * size_t(side), 0xff336699);
    }
    SDL_Surface* surf_ = nullptr;
    SDL_Renderer* r_ = nullptr;
};

TEST_F(Painters, PagesHoldSmallPicturesAndGiveTheirRoomBack) {
    pf::render::BatchPainter p(r_, 256, 2);
    // Small ones share one page, each in its own place.
    std::vector<pf::render::Texture> small;
    for (int i = 0; i < 20; ++i) small.push_back(p.make(picture(30), 30, 30, true));
    EXPECT_EQ(p.pages(), 1u);
    std::set<std::pair<int, int>> places;
    for (const auto& t : small) {
        EXPECT_EQ(t.tex, small[0].tex);
        places.insert({t.x, t.y});
    }
    EXPECT_EQ(places.size(), small.size());
    // More than half a page: a texture of its own.
    pf::render::Texture big = p.make(picture(200), 200, 200, true);
    EXPECT_NE(big.tex, small[0].tex);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(p.pages(), 1u);
    // Both pages full: the rest get textures of their own.
    std::vector<pf::render::Texture> mid;
    for (int i = 0; i < 12; ++i) mid.push_back(p.make(picture(100), 100, 100, false));
    EXPECT_EQ(p.pages(), 2u);
    EXPECT_GT(p.packed(), 20u);
    const size_t packed = p.packed();
    EXPECT_LT(packed, 32u);
    // A page whose pictures are all given back takes new ones.
    SDL_Texture* first = small[0].tex;
    size_t given = 0;
    for (auto* v : {&small, &mid})
        for (auto& t : *v)
            if (t.tex == first) {
                p.release(t);
                t = {};
                ++given;
            }
    EXPECT_EQ(p.packed(), packed - given);
    pf::render::Texture again = p.make(picture(100), 100, 100, false);
    EXPECT_EQ(again.tex, first);
    EXPECT_EQ(p.pages(), 2u);
    p.release(again);
    p.release(big);
    for (const auto& t : mid) p.release(t);
    EXPECT_EQ(p.packed(), 0u);
}

// A zoom that changes every sprite's size a little: once the old sizes are
// given back, the new ones take their shelves on the same page, even while
// a few pictures of that page are still in use, instead of starting a page
// of their own (which would split the world into two draws per layer).
TEST_F(Painters, ANewZoomsSizesTakeTheShelvesTheOldOnesGaveBack) {
    pf::render::BatchPainter p(r_, 256, 2);
    // One picture stays in use throughout; one zoom's sizes fill the
    // rest of the first page (7 shelves of 8 pictures of 30 px).
    pf::render::Texture kept = p.make(picture(20), 20, 20, false);
    std::vector<pf::render::Texture> old;
    for (int i = 0; i < 56; ++i) old.push_back(p.make(picture(30), 30, 30, false));
    ASSERT_EQ(p.pages(), 1u);
    for (const auto& t : old) EXPECT_EQ(t.tex, kept.tex);
    // Ten zooms, each a pixel smaller or larger than the one before and
    // made once the one before is given back: all on the first page.
    for (int zoom = 0; zoom < 10; ++zoom) {
        for (const auto& t : old) p.release(t);
        const int side = zoom % 2 ? 30 : 28;
        for (auto& t : old) {
            t = p.make(picture(side), side, side, false);
            EXPECT_EQ(t.tex, kept.tex) << "zoom " << zoom;
        }
    }
    EXPECT_EQ(p.pages(), 1u);
    for (const auto& t : old) p.release(t);
    p.release(kept);
    EXPECT_EQ(p.packed(), 0u);
}

// Once a page's height is all taken, small pictures go beside a tall one
// (a ground tile's shelf) before they start another page, whose pictures
// would break a layer's sprites into more draws.
TEST_F(Painters, SmallPicturesFillTheRoomBesideATallOneBeforeAnotherPage) {
    pf::render::BatchPainter p(r_, 256, 2);
    // A shelf of 122 px with 134 px beside the picture; below it four of 32.
    std::vector<pf::render::Texture> all{p.make(picture(120), 120, 120, true)};
    for (int i = 0; i < 4 * 8 + 4; ++i) all.push_back(p.make(picture(30), 30, 30, true));
    EXPECT_EQ(p.pages(), 1u);
    for (const auto& t : all) EXPECT_EQ(t.tex, all[0].tex);
    all.push_back(p.make(picture(30), 30, 30, true));
    EXPECT_EQ(p.pages(), 2u);
    EXPECT_EQ(p.packed(), all.size());
    for (const auto& t : all) p.release(t);
    EXPECT_EQ(p.packed(), 0u);
}

// The cached text lines keep to their budget of texture bytes: new lines
// (a long manual read through at a large size) push out the ones drawn
// longest ago, and the lines of the frame just drawn stay unless they alone
// overflow it.
TEST(TextLines, KeepToTheirBudgetDroppingTheOldestFirst) {
    using pf::render::Text;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_TRUE(r);
    {
        Text text(r, pf::render::font_files());
        ASSERT_TRUE(text.ok());
        const SDL_FRect box{0, 0, 1e4f, 100};
        auto line = [](int frame, int i) {
            return "Line " + std::to_string(i) + " of page " + std::to_string(frame) +
                   ": the colony's stores, its workers and its nurses";
        };
        auto draw_page = [&](int frame, int lines) {
            for (int i = 0; i < lines; ++i)
                text.draw(line(frame, i), box, 48, false, -1, 0xffffffff);
        };
        // Pages of a few lines each, more than the budget together.
        size_t drawn = 0;
        for (int f = 0; f < 8; ++f) {
            const size_t before = text.line_bytes();
            draw_page(f, 8);
            drawn += text.line_bytes() - before;
            text.end_frame();
            EXPECT_LE(text.line_bytes(), Text::kLineBudget);
        }
        EXPECT_GT(drawn, 2 * Text::kLineBudget);
        // The last page is still cached; the first one is made again.
        size_t made = text.lines_made();
        draw_page(7, 8);
        EXPECT_EQ(text.lines_made(), made);
        draw_page(0, 1);
        EXPECT_EQ(text.lines_made(), made + 1);
        text.end_frame();
        // One page larger than the budget on its own: kept within it too.
        draw_page(100, 40);
        EXPECT_GT(text.line_bytes(), Text::kLineBudget);
        text.end_frame();
        EXPECT_LE(text.line_bytes(), Text::kLineBudget);
        EXPECT_GT(text.line_bytes(), 0u);
        text.clear();
        EXPECT_EQ(text.line_bytes(), 0u);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

TEST_F(Render, ImageKeepsItsPictureInsideItsRectangle) {
    pf::Object& i = widget(pf::Widget::Kind::Image, 100, 100, 300, 100);
    i.widget->picture = "blue";  // square picture in a wide box: centred
    Shot s = shoot();
    EXPECT_TRUE(near(s.at(250, 150), kBlue));
    EXPECT_TRUE(near(s.at(120, 150), kBackground, 4));
}

TEST_F(Render, HighDpiScreenScalesTheInterface) {
    engine_.set_screen(2560, 1440);
    pf::Object& p = widget(pf::Widget::Kind::Image, 100, 100, 100, 100);
    p.widget->picture = "red";
    Shot s = shoot();
    EXPECT_EQ(s.w(), 2560);
    EXPECT_TRUE(near(s.at(390, 390), kRed));  // 200..400 at twice the scale
    EXPECT_TRUE(near(s.at(410, 300), kBackground, 4));
}

TEST_F(Render, AdvertCardCoversTheScreenWhileShown) {
    sprite("yellow", 0, 0, 30, 0);
    Shot before = shoot();
    bool done = false;
    engine_.ads().show("video", [&](pf::AdResult) { done = true; });
    ASSERT_TRUE(engine_.ads().showing());
    Shot card = shoot();
    EXPECT_GT(card.differing(before, 0, 0, 1280, 720), 600000);
    EXPECT_GT(card.light(330, 250, 950, 470), 300);  // the tip's text
    EXPECT_FALSE(done);
}

// A software renderer drawing into a surface of its own, and the fixture's
// pictures for it: what one picture draws, compared with what SDL draws.
class WorldPictures : public Render {
  protected:
    void SetUp() override {
        Render::SetUp();
        // Clear margins, and a shape that shows any turn or shift.
        svg("compass",
            "<rect x='10' y='6' width='30' height='22' fill='#ff0000'/>"
            "<rect x='10' y='28' width='44' height='28' fill='#0000ff'/>"
            "<circle cx='48' cy='16' r='7' fill='#ffff00' fill-opacity='0.6'/>");
        surf_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        r_ = SDL_CreateSoftwareRenderer(surf_);
        ASSERT_TRUE(r_);
        pics_ = std::make_unique<pf::render::Pictures>(r_, dir_.string());
    }
    void TearDown() override {
        pics_.reset();
        if (r_) SDL_DestroyRenderer(r_);
        SDL_FreeSurface(surf_);
        Render::TearDown();
    }
    void clear() {
        SDL_SetRenderDrawColor(r_, 0x2f, 0x4a, 0x22, 255);
        SDL_RenderClear(r_);
    }
    // What is drawn so far.
    Shot now() {
        SDL_RenderPresent(r_);
        Shot s;
        s.s.reset(SDL_ConvertSurface(surf_, surf_->format, 0));
        return s;
    }
    // A placed picture as the world pass draws it, its rectangle at (x, y).
    void place(const pf::render::Pictures::Placed& p, int x, int y) {
        ASSERT_TRUE(p.t.tex);
        SDL_Rect part{p.t.x, p.t.y, p.t.w, p.t.h}, at{x + p.dx, y + p.dy, p.t.w, p.t.h};
        SDL_RenderCopy(r_, p.t.tex, &part, &at);
    }
    SDL_Surface* surf_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    std::unique_ptr<pf::render::Pictures> pics_;
};

TEST_F(WorldPictures, ExactCopiesDrawWhatAStretchedPictureDraws) {
    struct Case {
        const char* stem;
        float x, y, size;  // a sprite's rectangle, pixels
    } cases[] = {{"compass", 20.6f, 30.2f, 28.8f}, {"compass", 3.9f, 7.5f, 43.2f},
                 {"compass", 50, 50, 7.5f},        {"compass", 10.2f, 12.7f, 100.4f},
                 {"red", 30.4f, 20.6f, 64.8f},     {"updown", 0, 0, 150.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.size));
        clear();
        pf::render::Texture t = pics_->get(c.stem, c.size, c.size);
        ASSERT_TRUE(t.tex);
        SDL_FRect box{c.x, c.y, c.size, c.size};
        SDL_RenderCopyF(r_, t.tex, nullptr, &box);
        Shot stretched = now();
        clear();
        Shot empty = now();
        // Opaque pictures are copied, not blended: nothing of them may show
        // beyond their rectangle.
        auto p = pics_->sprite(c.stem, c.size, c.size, int(c.size), int(c.size), 0);
        if (p.t.opaque) SDL_SetTextureBlendMode(p.t.tex, SDL_BLENDMODE_NONE);
        place(p, int(c.x), int(c.y));
        Shot exact = now();
        EXPECT_EQ(exact.differing(stretched, 0, 0, 200, 200), 0);
        EXPECT_GT(exact.differing(empty, 0, 0, 200, 200), int(c.size * c.size / 4));
    }
}

TEST_F(WorldPictures, TurnedCopiesDrawWhatTheRenderersTurningDraws) {
    struct Case {
        float size, deg;  // pixels; clockwise on screen
    } cases[] = {{28.8f, 37},     {28.8f, 90},  {28.8f, 180}, {28.8f, 270}, {28.8f, -45},
                 {43.2f, 123.4f}, {64.8f, 301}, {29, 200},    {100.5f, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + std::to_string(c.deg));
        const int px = int(c.size);
        // Turned to the heading itself, so the two should agree.
        const int n = pf::render::Pictures::headings(px, px);
        const double deg = 360.0 * std::round(c.deg / 360.0 * n) / n;
        const int x = 40, y = 45;
        clear();
        pf::render::Texture t = pics_->exact("compass", c.size, c.size, px, px);
        ASSERT_TRUE(t.tex);
        SDL_FRect box{float(x), float(y), float(px), float(px)};
        SDL_FPoint mid{c.size / 2, c.size / 2};
        SDL_RenderCopyExF(r_, t.tex, nullptr, &box, deg, &mid, SDL_FLIP_NONE);
        Shot sdl = now();
        clear();
        Shot empty = now();
        place(pics_->sprite("compass", c.size, c.size, px, px, float(deg)), x, y);
        Shot ours = now();
        int drawn = ours.differing(empty, 0, 0, 200, 200);
        EXPECT_GT(drawn, px * px / 3);
        // A pixel or two may round the other way.
        EXPECT_LE(ours.differing(sdl, 0, 0, 200, 200), std::max(2, drawn / 200));
    }
}

TEST_F(WorldPictures, TurnedCopiesKeepToTheirBudget) {
    using P = pf::render::Pictures;
    // 600 px: about 2.5 MB a heading, so a frame of 40 headings overflows.
    const int n = P::headings(600, 600);
    int refused = 0;
    for (int k = 1; k <= 40; ++k) {
        P::Placed p = pics_->sprite("compass", 600, 600, 600, 600, 360.0f * k / n);
        refused += !p.t.tex;
        EXPECT_LE(pics_->turned_bytes(), P::kTurnedBudget);
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 40);
    // Headings not drawn for a while make room for new ones.
    for (int f = 0; f < 62; ++f) pics_->end_frame();
    EXPECT_LT(pics_->turned_bytes(), P::kTurnedBudget / 4);
    EXPECT_TRUE(pics_->sprite("compass", 600, 600, 600, 600, 360.0f * 41 / n).t.tex);
    // One picture larger than a quarter of the budget is never kept.
    EXPECT_FALSE(pics_->sprite("compass", 1700, 1700, 1700, 1700, 33).t.tex);
    EXPECT_TRUE(pics_->sprite("compass", 1700, 1700, 1700, 1700, 0).t.tex);  // unturned
}

// The sizes of a few zooms in turn fill one shared page and go on to the
// next; once the old sizes go unused, the ones drawn now lie on two pages
// though one holds them, and they are made again together, so a layer of
// them is one draw again.
TEST_F(WorldPictures, SizesInUseGatherOnOnePageOnceTheOldOnesGo) {
    pf::render::BatchPainter painter(r_, 256, 3);
    pf::render::Pictures pics(r_, dir_.string(), &painter);
    auto at = [&](int px) { return pics.sprite("compass", float(px), float(px), px, px, 0).t.tex; };
    // Ever larger sizes until one finds the first page full.
    SDL_Texture* first = at(20);
    ASSERT_TRUE(first);
    int last = 21;
    while (at(last) == first && last < 200) ++last;
    ASSERT_LT(last, 200);
    ASSERT_NE(at(last), nullptr);
    // From then on only the first and the last are drawn, for 10 s of frames.
    for (int f = 0; f < 600; ++f) {
        at(20);
        at(last);
        pics.end_frame();
    }
    EXPECT_EQ(at(20), at(last));
}

// The canvas's ratio steps and every sprite's size changes at once: the new
// sizes find the shared pages full of the old ones, still held for a while,
// and get textures of their own (a draw each). Once a frame has found the
// pages full, the sizes in use are made again where the old ones were.
TEST_F(WorldPictures, ANewRatiosSizesTakeTheRoomOfTheOldOnesOnceThePagesRunOut) {
    pf::render::BatchPainter painter(r_, 256, 2);
    pf::render::Pictures pics(r_, dir_.string(), &painter);
    // One frame of 20 sprites of sizes from `from` up: the textures they
    // are drawn from.
    auto frame = [&](int from) {
        std::set<SDL_Texture*> drawn;
        for (int px = from + 19; px >= from; --px)
            drawn.insert(pics.sprite("compass", float(px), float(px), px, px, 0).t.tex);
        pics.end_frame();
        return drawn;
    };
    for (int f = 0; f < 60; ++f) frame(70);
    ASSERT_GT(frame(50).size(), 2u);  // some found no room
    for (int f = 0; f < 120; ++f) {
        SCOPED_TRACE(f);
        ASSERT_LE(frame(50).size(), 2u);
        ASSERT_EQ(painter.packed(), 20u);
    }
}

// A painter that packs pictures draws a sprite from its cut on a shared
// page: the raster it is sampled from and its copy at the sprite's size get
// no textures of their own (each an upload of its whole size), until the
// copy itself is drawn (turned as it is drawn, when the turned copies have
// no room).
TEST_F(WorldPictures, PackedSpritesAreUploadedOnlyToTheirPage) {
    pf::render::BatchPainter painter(r_, 256, 2);
    pf::render::Pictures pics(r_, dir_.string(), &painter);
    struct Case {
        const char* stem;
        float size;
        int px;
    } cases[] = {
        {"red", 40.3f, 40}, {"compass", 50.7f, 50}, {"compass", 61, 61}, {"updown", 33, 33}};
    size_t uploaded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.px));
        auto p = pics.sprite(c.stem, c.size, c.size, c.px, c.px, 0);
        ASSERT_TRUE(p.t.tex);
        uploaded += size_t(p.t.w) * size_t(p.t.h);
        EXPECT_EQ(pics.made_pixels(), uploaded);
    }
    EXPECT_EQ(pics.cached(), std::size(cases));
    EXPECT_EQ(painter.packed(), std::size(cases));
    pf::render::Texture own = pics.exact("compass", 50.7f, 50.7f, 50, 50);
    ASSERT_TRUE(own.tex);
    EXPECT_EQ(own.w, 50);
    EXPECT_EQ(own.h, 50);
    EXPECT_EQ(pics.made_pixels(), uploaded + 50 * 50);
}

TEST(PictureSizes, HeadingsIncludeTheQuarterTurnsAndKeepCornersWithinAQuarterPixel) {
    struct Case {
        int w, h;
    } cases[] = {{1, 1}, {12, 12}, {28, 28}, {64, 64}, {300, 100}, {8192, 8192}};
    for (auto c : cases) {
        int n = pf::render::Pictures::headings(c.w, c.h);
        EXPECT_EQ(n % 4, 0) << c.w;
        double corner = 0.5 * std::hypot(double(c.w), double(c.h));
        EXPECT_LE(corner * M_PI / n, 0.25 + 1e-9) << c.w;  // half a step, at the corner
    }
}

TEST(PictureSizes, StepsNeverBlurAndStayBounded) {
    struct Case {
        float px;
        int lo, hi;
    } cases[] = {{0, 2, 2},       {-5, 2, 2},      {1.5f, 2, 2},      {36, 36, 43},
                 {100, 100, 119}, {101, 101, 120}, {5000, 2048, 2048}};
    for (auto c : cases) {
        int b = pf::render::Pictures::bucket(c.px);
        EXPECT_GE(b, c.lo) << c.px;
        EXPECT_LE(b, c.hi) << c.px;
    }
    // Nearby sizes share a texture: a zoom of a few percent does not re-rasterise.
    EXPECT_EQ(pf::render::Pictures::bucket(37), pf::render::Pictures::bucket(38));
}

}  // namespace
