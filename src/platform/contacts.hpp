// 2D trigger contacts: which colliders overlap at a physics step, and which of
// those overlaps began at that step. A uniform grid of small cells holds the
// small colliders; large areas (the alarm zone, the border) are kept apart and
// tested against everything, so one big box never fills thousands of cells.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace pf {

/// One collider at one step, in world space.
struct ContactBody {
    uint64_t id = 0;   ///< stable while the collider lives (the object's serial)
    bool box = false;  ///< axis-aligned box, else circle
    Vec2 center;
    float radius = 0;  ///< circles
    Vec2 half;         ///< boxes
    uint32_t layer = 1, mask = ~0u;
    /// Whether anything on the body hears contacts; two deaf bodies never meet
    /// (the cover pieces of the meadow touch each other by the thousand).
    bool listens = true;
};

/// An overlapping pair at one step: indices into the step's bodies, a < b by id.
struct ContactPair {
    uint32_t a = 0, b = 0;
    bool began = false;  ///< the overlap was not there at the previous step
};

/// Whether two bodies overlap (touching edges do not count).
bool overlaps(const ContactBody& a, const ContactBody& b);
/// Whether the layers of two bodies let them report a contact.
inline bool layers_meet(const ContactBody& a, const ContactBody& b) {
    return (a.layer & b.mask) != 0 || (b.layer & a.mask) != 0;
}

class ContactWorld {
  public:
    /// Side of a grid cell in world units; bodies wider than a cell go to the large list.
    explicit ContactWorld(float cell = 1.5f) : cell_(cell) {}

    /// Runs one step over `bodies` and fills `pairs` with every overlapping
    /// pair, sorted by (id of a, id of b), each flagged when it began now.
    /// Bodies whose place or size is not a finite number meet nothing.
    void step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs);
    /// Forgets every remembered overlap (scene switch).
    void clear() { previous_.clear(); }

  private:
    struct Key {
        uint64_t a, b;  // ids, a < b
        bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct Found {
        Key key;
        uint32_t a, b;  // body indices
    };
    struct Cells {
        int32_t x0, y0;  // the grid cell of a small body's centre
        int32_t x1;      // that cell's index
        int32_t unused;
    };
    void sort_found(const std::vector<ContactBody>& bodies);
    void consider(const std::vector<ContactBody>& bodies, uint32_t i, uint32_t j);

    float cell_;
    // Every buffer is kept from step to step, so a step allocates nothing
    // once the scene has settled.
    std::vector<Key> previous_;  // the last step's overlaps, sorted
    std::vector<Found> found_, sorted_;
    std::vector<uint32_t> group_;  // the pairs' counting sort by first body
    std::vector<uint32_t> small_, large_;
    std::vector<Cells> cells_;          // per body
    std::vector<uint32_t> cell_start_;  // per grid cell: first item, then one past the end
    std::vector<uint32_t> items_;       // small bodies, grouped by cell
};

}  // namespace pf
