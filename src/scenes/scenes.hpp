// The game's five scenes, registered by number with the engine.
#pragma once

#include "base/scene_number.hpp"

namespace pf {
class Engine;
}

namespace scenes {

/// Registers every scene's builder with the engine.
void register_all(pf::Engine& engine);

}  // namespace scenes
