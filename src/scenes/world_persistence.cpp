#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

void build_world_persistence(pf::SceneBuild&) {}

}  // namespace scenes
