#include "scenes/builders.hpp"

namespace scenes {

void build_world(pf::SceneBuild&) {}

}  // namespace scenes
