// A timer or a place the enemies read back from the store when the world
// scene starts. A damaged store may hold a float that is not a number or is
// infinite; such a value reads as a missing key, 0, as the snapshot reader
// takes it, so no raid, spider, swarm launch or landing waits for ever.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/api.hpp"

namespace enemies {

inline float stored_float(std::string_view key) {
    const float v = pf::store_float(key);
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace enemies
