// Scene 0, the splash: the game's title over the meadow, the splash sound at
// the stored sound setting, the start-up advert counter, and the timer that
// opens the main menu.
#include "frontend/loading.hpp"
#include "frontend/recl.hpp"
#include "scenes/arrange.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"

namespace scenes {

void build_splash(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        ui::meadow_backdrop("ground");
        pf::Object& title =
            ui::image("title", {-400, -100, 800, 200, 0.5f, 0.5f}, "title", nullptr);
        ui::keep_centred(title, 800, 4, 0);

        pf::Object& sound = e.create("splash sound");
        sound.audio = std::make_unique<pf::Audio>();
        sound.audio->clip = "splash";
        sound.audio->play_on_create = true;

        pf::Object& splash = e.create("splash");
        auto* l = splash.add<loading>();
        l->au = sound.ref();
        l->t = values::frontend::kSplashSeconds;
        l->least = values::frontend::kSplashLeast;
        splash.add<recl>();
    });
}

}  // namespace scenes
