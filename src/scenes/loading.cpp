// Scene 2, the loading screen: the meadow behind a bar that fills as the world
// scene is built in the background.
#include <algorithm>
#include "frontend/lod.hpp"

#include "scenes/arrange.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"

namespace scenes {

void build_loading(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        ui::meadow_backdrop("ground");
        pf::Object& title =
            ui::image("title", {-300, -220, 600, 150, 0.5f, 0.5f}, "title", nullptr);
        pf::Object& box = ui::panel("loading panel", {-320, 0, 640, 110, 0.5f, 0.5f});
        ui::text("loading text", {20, 10, 600, 36}, "Loading the meadow...", &box, 24, true);
        pf::Object& bar = ui::slider("sl", {20, 60, 600, 28}, 1, &box);
        // The title above the bar, both as wide as the screen allows.
        ui::on_reflow(box, [](pf::Object& self, float w, float h) {
            pf::Engine& e = pf::engine();
            const float bw = std::min(640.0f, w - 2 * ui::kMargin);
            const float title_h = std::min(150.0f, bw / 4);
            pf::Object* words = e.find_any("loading text");
            const float th = words ? std::max(36.0f, ui::text_height(*words, bw - 40)) : 36;
            const float bh = 10 + th + 14 + 28 + 22;
            const float top = (h - (title_h + 20 + bh)) / 2;
            ui::place(self, {(w - bw) / 2, top + title_h + 20, bw, bh});
            if (pf::Object* t = e.find_any("title"))
                ui::place(*t, {(w - 4 * title_h) / 2, top, 4 * title_h, title_h});
            if (words) ui::place(*words, {20, 10, bw - 40, th});
            if (pf::Object* t = e.find_any("sl")) ui::place(*t, {20, 10 + th + 14, bw - 40, 28});
        });
        (void)title;

        pf::Object& loader = e.create("loader");
        loader.add<lod>()->sl = bar.ref();
    });
}

}  // namespace scenes
