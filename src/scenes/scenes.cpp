/*
 * Hands the engine a number, a name and a builder function per scene; a new SceneNumber needs its
 * own call here.
 */
#include "scenes/scenes.hpp"

#include "platform/engine.hpp"
#include "scenes/builders.hpp"

namespace scenes {

void register_all(pf::Engine& e) {
    e.register_scene(kSplash, "splash", build_splash);
    e.register_scene(kMenu, "menu", build_menu);
    e.register_scene(kLoading, "loading", build_loading);
    e.register_scene(kWorld, "world", build_world);
    e.register_scene(kManual, "manual", build_manual);
}

}  // namespace scenes
