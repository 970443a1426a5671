// A timer or a place the enemies read back from the store when the world
// scene starts. A damaged store may hold a float that is not a number or is
// infinite; such a value reads as a missing key, 0, as the snapshot reader
// takes it, so no raid, spider, swarm launch or landing waits for ever; a
// place off the meadow comes back to its edge, so no swarm flies for ever.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/api.hpp"
#include "platform/decimal.hpp"
#include "scenes/values.hpp"

namespace enemies {

inline float stored_float(std::string_view key) {
    const float v = pf::store_float(key);
    return std::isfinite(v) ? v : 0.0f;
}

/// A place on the meadow read back from the keys `kx` and `ky`: one that lay
/// beyond the meadow's hedge comes back to its edge, with a log line.
inline pf::Vec3 stored_place(const char* kx, const char* ky) {
    const float x = stored_float(kx), y = stored_float(ky);
    const float bx = values::meadow::kKeepHalfWidth, by = values::meadow::kKeepHalfHeight;
    const pf::Vec3 in{std::clamp(x, -bx, bx), std::clamp(y, -by, by), 0};
    if (in.x != x || in.y != y)
        pf::log_error(std::string("the store's ") + kx + ", " + ky + " (" + pf::shortest(x) + ", " +
                      pf::shortest(y) + ") lay off the meadow; brought back to its edge");
    return in;
}

}  // namespace enemies
