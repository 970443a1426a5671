#include "scenes/builders.hpp"

namespace scenes {

void build_splash(pf::SceneBuild&) {}

}  // namespace scenes
