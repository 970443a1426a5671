// The game's five scenes by number: what the scene flow loads, and the
// numbers the engine registers their builders under.
#pragma once

namespace scenes {

enum SceneNumber { kSplash = 0, kMenu = 1, kLoading = 2, kWorld = 3, kManual = 4 };

}  // namespace scenes
