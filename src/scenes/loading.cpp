#include "scenes/builders.hpp"

namespace scenes {

void build_loading(pf::SceneBuild&) {}

}  // namespace scenes
