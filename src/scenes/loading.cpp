// Scene 2, the loading screen: the meadow behind a bar that fills as the world
// scene is built in the background.
#include "frontend/lod.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"

namespace scenes {

void build_loading(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        // The meadow tile three times across, so a wide screen shows no bare bands.
        ui::image("ground left", {-1080, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("ground", {-360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("ground right", {360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("title", {-300, -220, 600, 150, 0.5f, 0.5f}, "title", nullptr);
        pf::Object& box = ui::panel("loading panel", {-320, 0, 640, 110, 0.5f, 0.5f});
        ui::text("loading text", {20, 10, 600, 36}, "Loading the meadow...", &box, 24, true);
        pf::Object& bar = ui::slider("sl", {20, 60, 600, 28}, 1, &box);

        pf::Object& loader = e.create("loader");
        loader.add<lod>()->sl = bar.ref();
    });
}

}  // namespace scenes
