// `antmeadow pictures DIR`: writes the PNG chains and icons of the web build.
// How large each picture must be is read off the scenes themselves: every
// sprite at the closest zoom and every widget, on a phone's screen held
// either way.
#include <algorithm>
#include <cstdio>

#include "app/commands.hpp"
#include "platform/engine.hpp"
#include "platform/render/data_dir.hpp"
#include "platform/render/png_chain.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

// A phone's screen (412 x 915 CSS pixels at 2.625 pixels each) and the
// closest zoom (orthographic size) the camera allows.
constexpr float kPhoneShort = 412, kPhoneLong = 915, kPhoneRatio = 2.625f;
constexpr float kClosestZoom = 5;

void need(std::map<std::string, float>& largest, const std::string& stem, float px) {
    if (stem.empty()) return;
    float& n = largest[stem];
    n = std::max(n, px);
}

std::map<std::string, float> screen_sizes() {
    std::map<std::string, float> largest;
    for (auto [w, h] : {std::pair{kPhoneShort, kPhoneLong}, std::pair{kPhoneLong, kPhoneShort}}) {
        pf::EngineConfig cfg;
        cfg.screen = pf::browser_screen(w, h, kPhoneRatio, true);
        const float ppu = std::min(cfg.screen.width, cfg.screen.height) / (2 * kClosestZoom);
        pf::Engine e(std::move(cfg));
        scenes::register_all(e);
        for (int n = 0; n <= 4; ++n) {
            if (!e.has_scene(n)) continue;
            e.load_scene_now(n);
            for (const auto* list : {&e.objects(), &e.templates()})
                for (const pf::Object* o : *list) {
                    if (o->sprite) {
                        const pf::Sprite& s = *o->sprite;
                        float side = s.tile > 0 ? s.tile : std::max(s.width, s.height);
                        need(largest, s.picture, side * ppu);
                        if (o->anim)
                            for (const std::string& f : o->anim->frames)
                                need(largest, f, side * ppu);
                    }
                    if (o->widget) {
                        pf::ScreenRect r = e.widget_rect(*o);
                        need(largest, o->widget->picture, std::max(r.width, r.height));
                    }
                }
        }
    }
    return largest;
}

}  // namespace

int run_pictures(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return usage("pictures needs the folder to write into");
    std::string err;
    const std::string assets = pf::render::asset_dir(&err);
    if (assets.empty() || !pf::render::write_png_chains(assets, args[0], screen_sizes(), &err)) {
        std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
