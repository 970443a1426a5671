// Counts the game keeps in the store and steps by one or by a strike: ants
// per kind and in all, food items, the food store, hit points, raid, kill,
// hive and nest counters. A damaged or edited save may hold any 32-bit value
// under their keys, so a read is held to what the game can reach and every
// step stops at the ends of the integer range instead of wrapping round.
#pragma once

#include <climits>
#include <string_view>

#include "platform/api.hpp"

namespace counts {

/// a + b, held at the ends of the 32-bit range.
inline int sat_add(int a, long long b) {
    const long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
}
/// 2 × a, held at the ends of the 32-bit range.
inline int sat_double(int a) {
    return sat_add(a, a);
}
/// One more, held at the largest integer.
inline int up(int a) {
    return sat_add(a, 1);
}
/// One fewer of something that can't be fewer than none: held at 0.
inline int down(int a) {
    return a > 0 ? a - 1 : 0;
}
/// `v` held to lo..hi.
inline int clamp(int v, int lo, int hi = INT_MAX) {
    return v < lo ? lo : v > hi ? hi : v;
}
/// The stored integer under `key`, held to lo..hi (a count of things: 0 up).
inline int read(std::string_view key, int lo = 0, int hi = INT_MAX) {
    return clamp(pf::store_int(key), lo, hi);
}
/// Adds one to the stored counter under `key`, held at the largest integer.
inline void bump(std::string_view key) {
    pf::store_set(key, up(pf::store_int(key)));
}

}  // namespace counts
