// 2D trigger contacts: which colliders overlap at a physics step, and which of
// those overlaps began at that step. A uniform grid of small cells holds the
// small colliders; large areas (the alarm zone, the border) are kept apart and
// tested against everything, so one big box never fills thousands of cells.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/math.hpp"

namespace pf {

/// One collider at one step, in world space.
struct ContactBody {
    uint64_t id = 0;          ///< stable while the collider lives (the object's serial)
    bool box = false;         ///< axis-aligned box, else circle
    Vec2 center;
    float radius = 0;         ///< circles
    Vec2 half;                ///< boxes
    uint32_t layer = 1, mask = ~0u;
};

/// An overlapping pair at one step: indices into the step's bodies, a < b by id.
struct ContactPair {
    uint32_t a = 0, b = 0;
    bool began = false;       ///< the overlap was not there at the previous step
};

/// Whether two bodies overlap (touching edges do not count).
bool overlaps(const ContactBody& a, const ContactBody& b);
/// Whether the layers of two bodies let them report a contact.
inline bool layers_meet(const ContactBody& a, const ContactBody& b) {
    return (a.layer & b.mask) != 0 || (b.layer & a.mask) != 0;
}

class ContactWorld {
public:
    /// Side of a grid cell in world units; bodies larger than two cells go to the large list.
    explicit ContactWorld(float cell = 2.0f) : cell_(cell) {}

    /// Runs one step over `bodies` and fills `pairs` with every overlapping
    /// pair, sorted by (id of a, id of b), each flagged when it began now.
    void step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs);
    /// Forgets every remembered overlap (scene switch).
    void clear() { previous_.clear(); }

private:
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
        }
    };
    float cell_;
    std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> previous_, current_;
    std::vector<uint32_t> large_;
    std::vector<char> is_large_;
    std::vector<std::pair<uint64_t, uint32_t>> keyed_;
};

}  // namespace pf
