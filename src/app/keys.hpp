// The keys of a desktop (a window, or a page in a desktop browser), each
// pressing the shown button it stands for.
#pragma once

#include <vector>

#include "platform/render/input_map.hpp"

namespace app {

std::vector<pf::render::KeyBinding> game_keys();

}  // namespace app
