#include "scenes/builders.hpp"

namespace scenes {

void build_menu(pf::SceneBuild&) {}

}  // namespace scenes
