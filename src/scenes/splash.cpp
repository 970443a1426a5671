// Scene 0, the splash: the game's title over the meadow, the splash sound at
// the stored sound setting, the start-up advert counter, and the timer that
// opens the main menu.
#include "frontend/loading.hpp"
#include "frontend/recl.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"

namespace scenes {

void build_splash(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        // The meadow tile three times across, so a wide screen shows no bare bands.
        ui::image("ground left", {-1080, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("ground right", {360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        pf::Object& ground =
            ui::image("ground", {-360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ground.widget->interactable = false;
        ui::image("title", {-400, -100, 800, 200, 0.5f, 0.5f}, "title", nullptr);

        pf::Object& sound = e.create("splash sound");
        sound.audio = std::make_unique<pf::Audio>();
        sound.audio->clip = "splash";
        sound.audio->play_on_create = true;

        pf::Object& splash = e.create("splash");
        auto* l = splash.add<loading>();
        l->au = sound.ref();
        l->t = values::frontend::kSplashSeconds;
        splash.add<recl>();
    });
}

}  // namespace scenes
