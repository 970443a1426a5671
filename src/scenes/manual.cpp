#include "scenes/builders.hpp"

namespace scenes {

void build_manual(pf::SceneBuild&) {}

}  // namespace scenes
