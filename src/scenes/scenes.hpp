// The game's five scenes, registered by number with the engine.
#pragma once

namespace pf {
class Engine;
}

namespace scenes {

enum SceneNumber { kSplash = 0, kMenu = 1, kLoading = 2, kWorld = 3, kManual = 4 };

/// Registers every scene's builder with the engine.
void register_all(pf::Engine& engine);

}  // namespace scenes
