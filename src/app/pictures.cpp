// `antmeadow pictures DIR`: writes the PNG chains and icons of the web build,
// and start.txt, the pictures the page needs before the meadow's. How large
// each picture must be is read off the scenes themselves: every sprite at the
// closest zoom and every widget as it is drawn, on a phone's screen held
// either way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "app/commands.hpp"
#include "platform/engine.hpp"
#include "platform/render/data_dir.hpp"
#include "platform/render/pictures.hpp"
#include "platform/render/png_chain.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

// A phone's screen (412 x 915 CSS pixels at 2.625 pixels each), the
// smallest phone the game is made for (360 x 640 at 2), and the closest zoom
// (orthographic size) the camera allows.
constexpr float kPhoneShort = 412, kPhoneLong = 915, kPhoneRatio = 2.625f;
constexpr float kSmallShort = 360, kSmallLong = 640, kSmallRatio = 2;
constexpr float kClosestZoom = 5;

// The long side of a picture of aspect `a` (width / height) drawn as large as
// fits a w x h box.
float fitted(float w, float h, float a) {
    if (!(a > 0)) return std::max(w, h);
    return w / h > a ? std::max(h * a, h) : std::max(w, w / a);
}

// How large each picture is drawn, read off the scenes arranged for the
// screen as the renderer draws them: a sprite at the closest zoom, an image
// kept at its own shape in its rectangle (a tiled one at its tile), a
// button's icon in the square left of its caption, a panel's picture
// stretched over it. The most pixels come from the phone, the fewest the
// interface draws from the phone and the smallest.
struct Sizes {
    pf::render::PictureNeeds needs;
    std::set<std::string> start;  // drawn by the splash, the menu or the loading scene
};

Sizes screen_sizes(pf::render::PictureSource& pictures) {
    Sizes out;
    auto aspect = [&](const std::string& stem) {
        double w = 0, h = 0;
        std::string why;
        return pictures.open(stem, w, h, why) && h > 0 ? float(w / h) : 1.0f;
    };
    auto need = [&](const std::string& stem, float px, bool sprite, int scene, bool small) {
        if (stem.empty()) return;
        if (!sprite && px > 0) {
            auto it = out.needs.find(stem);
            if (small && it == out.needs.end()) return;  // the phone has not drawn it
            float& least = out.needs[stem].least;
            least = least > 0 ? std::min(least, px) : px;
        }
        if (small) return;
        float& n = sprite ? out.needs[stem].sprite : out.needs[stem].widget;
        n = std::max(n, px);
        if (scene == scenes::kSplash || scene == scenes::kMenu || scene == scenes::kLoading)
            out.start.insert(stem);
    };
    // Each screen held either way and twice: a first start, and a player
    // coming back to a saved game with the sound off (the menu then shows
    // other buttons and icons). The phone first, then the smallest.
    struct Screen {
        float w, h, ratio;
        bool returning, small;
    };
    std::vector<Screen> screens;
    for (bool small : {false, true})
        for (bool returning : {false, true})
            for (bool turned : {false, true}) {
                const float s = small ? kSmallShort : kPhoneShort,
                            l = small ? kSmallLong : kPhoneLong;
                screens.push_back({turned ? l : s, turned ? s : l,
                                   small ? kSmallRatio : kPhoneRatio, returning, small});
            }
    for (const auto& [w, h, ratio, returning, small] : screens) {
        pf::EngineConfig cfg;
        cfg.screen = pf::browser_screen(w, h, ratio, true);
        const float ppu = std::min(cfg.screen.width, cfg.screen.height) / (2 * kClosestZoom);
        pf::Engine e(std::move(cfg));
        scenes::register_all(e);
        if (returning) {
            e.store().set_int("raz", 1);
            e.store().set_int("sav", 1);
            e.store().set_int("zvint", 0);
        }
        const float scale = e.ui_scale();
        for (int n = 0; n <= 4; ++n) {
            if (!e.has_scene(n)) continue;
            e.load_scene_now(n);
            // One frame, no time passing, arranges the scene for the screen
            // (a book's pages, a menu's rows): the sizes it is drawn at.
            e.frame(0);
            for (const auto* list : {&e.objects(), &e.templates()})
                for (const pf::Object* o : *list) {
                    if (o->sprite) {
                        const pf::Sprite& s = *o->sprite;
                        float side = s.tile > 0 ? s.tile : std::max(s.width, s.height);
                        need(s.picture, side * ppu, true, n, small);
                        if (o->anim)
                            for (const std::string& f : o->anim->frames)
                                need(f, side * ppu, true, n, small);
                    }
                    if (o->widget && !o->widget->picture.empty()) {
                        const pf::Widget& wd = *o->widget;
                        pf::ScreenRect r = e.widget_rect(*o);
                        const float a = aspect(wd.picture);
                        float px = std::max(r.width, r.height);
                        if (wd.kind == pf::Widget::Kind::Button)
                            px = fitted(std::min(r.width, r.height) - 14 * scale,
                                        std::min(r.width, r.height) - 14 * scale, a);
                        else if (wd.kind == pf::Widget::Kind::Image && wd.tile > 0)
                            px = fitted(wd.tile * scale, wd.tile * scale / a, a);
                        else if (wd.kind == pf::Widget::Kind::Image)
                            px = fitted(r.width, r.height, a);
                        need(wd.picture, px, false, n, small);
                    }
                }
        }
    }
    // The house advert shows the title over any scene.
    out.start.insert("title");
    return out;
}

}  // namespace

int run_pictures(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return usage("pictures needs the folder to write into");
    std::string err;
    const std::string assets = pf::render::asset_dir(&err);
    if (assets.empty()) {
        std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
        return 1;
    }
    auto source = pf::render::picture_source(assets);
    Sizes sizes = screen_sizes(*source);
    if (!pf::render::write_png_chains(assets, args[0], sizes.needs, &err)) {
        std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
        return 1;
    }
    // The pictures the game draws before the meadow's are in: the page loads
    // these first and the others behind the menu.
    std::ofstream start(args[0] + "/start.txt");
    for (const std::string& stem : sizes.start) start << stem << '\n';
    if (!start.flush()) {
        std::fprintf(stderr, "antmeadow: cannot write %s/start.txt\n", args[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
