// 2D trigger contacts: which colliders overlap at a physics step, and which of
// those overlaps began at that step. Two uniform grids of small cells hold the
// small colliders (a fine one for the smallest); large areas (the alarm zone,
// the border) are kept apart and tested against everything, so one big box
// never fills thousands of cells. The grids are searched for the bodies grown
// by a margin, and the pairs found are kept for the next steps: bodies move a
// fraction of the margin a step, so until one has moved as far as the margin
// only the kept pairs need a test, and a body that has is sought again alone.
#pragma once

#include <algorithm>
#include <cmath>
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
    /// Side of a grid cell in world units; bodies wider than a cell go to the
    /// large list, those no wider than half a cell to a finer grid.
    explicit ContactWorld(float cell = 1.5f) : cell_(cell) {}

    /// Runs one step over `bodies` and fills `pairs` with every overlapping
    /// pair, sorted by (id of a, id of b), each flagged when it began now.
    /// Bodies whose place or size is not a finite number meet nothing.
    void step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs);
    /// Forgets every remembered overlap (scene switch).
    void clear() {
        near_.clear();
        kept_valid_ = false;
    }
    /// How far a body may move before its pairs are sought again, world units.
    static constexpr float kNearMargin = 0.4f;

    /// A body's extent as the search keeps it.
    struct Span {
        float x0, y0, x1, y1;
    };

  private:
    struct Key {
        uint64_t a, b;  // ids, a < b
        bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct Found {
        Key key;
        uint32_t a, b;     // body indices
        bool was = false;  // the two overlapped at the last step
    };
    struct Place {
        int32_t x, y;  // the grid cell of a body's centre
    };
    /// The smallest box holding some points.
    struct Bounds {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        void add(Vec2 c);
    };
    /// The cells of a grid laid over some bodies' centres.
    struct Cells {
        float cell = 1, inv = 1, minx = 0, miny = 0;
        int32_t nx = 1, ny = 1;
        std::vector<uint32_t> start;  // per cell: first item, then one past the end
        /// Lays cells of `cell_size` over the members' centres (coarser when
        /// they spread so wide that there would be many more cells than
        /// bodies) and clears `start`.
        void fit(const std::vector<ContactBody>& bodies, const std::vector<uint32_t>& members,
                 float cell_size);
        /// The same, given the bounds of the members' centres.
        void fit(const Bounds& centres, size_t members, float cell_size);
        int32_t cx(float x) const {
            return int32_t(std::clamp((x - minx) * inv, 0.0f, float(nx - 1)));
        }
        int32_t cy(float y) const {
            return int32_t(std::clamp((y - miny) * inv, 0.0f, float(ny - 1)));
        }
    };
    struct Grid : Cells {
        std::vector<uint32_t> items;  // the grid's bodies, grouped by cell
        std::vector<Span> spans;      // their extents, in the same order
        std::vector<Place> places;    // their cells, in the same order
        std::vector<Place> at;        // the cells in the members' order (building)
        /// `body_spans` holds every body's extent, `centres` the members' bounds.
        void build(const std::vector<ContactBody>& bodies, const std::vector<Span>& body_spans,
                   const std::vector<uint32_t>& members, const Bounds& centres, float cell_size);
    };
    struct WideGrid : Cells {
        struct Kept {
            uint64_t id;
            Span span;
            bool huge;
        };
        std::vector<uint32_t> items;  // wide bodies (their place among the members), once in
                                      // every cell they cover
        std::vector<Span> spans;      // their extents, in the same order
        std::vector<Kept> kept;       // the members the grid was built from
        float kept_cell = 0;          // and the cell size asked for
        std::vector<uint32_t> now;    // the members' indices in this step's bodies
        Span listed{};                // the bounds of every listed extent
        void build(const std::vector<ContactBody>& bodies, const std::vector<uint32_t>& members,
                   float cell_size, std::vector<uint32_t>& huge);
        /// Calls f(q) once for every listed item q whose extent overlaps `a`.
        template <class F>
        void each_overlap(const Span& a, F&& f) const;
    };
    static Span span(const ContactBody& b);
    static Span grown_span(const ContactBody& b);
    void search(const std::vector<ContactBody>& bodies);
    void find_near(const std::vector<ContactBody>& bodies);
    bool near_follows(const std::vector<ContactBody>& bodies);
    bool match_kept(const std::vector<ContactBody>& bodies, size_t most_new);
    void pairs_fresh();
    void fresh_meets(uint32_t t, uint32_t k);
    void merge_near();
    void pairs_wide(const std::vector<ContactBody>& bodies, uint32_t i, const Span& a);
    void sort_found(const std::vector<ContactBody>& bodies);
    void consider(const std::vector<ContactBody>& bodies, uint32_t i, uint32_t j);
    void meet(const std::vector<ContactBody>& bodies, const Grid& g, uint32_t i, const Span& a,
              uint32_t from, uint32_t to);
    void pairs_within(const std::vector<ContactBody>& bodies, const Grid& g);
    void pairs_across(const std::vector<ContactBody>& bodies, const Grid& g, uint32_t i,
                      const Span& a);
    void pairs_large(const std::vector<ContactBody>& bodies);

    float cell_;
    // Every buffer is kept from step to step, so a step allocates nothing
    // once the scene has settled.
    // The pairs of the bodies grown by the margin, sorted, each knowing
    // whether it overlapped at the last step, and the bodies as they were
    // when their pairs were sought.
    std::vector<Found> near_, near_next_;
    std::vector<ContactBody> kept_, grown_;
    std::vector<Span> kept_spans_;  // the kept bodies' extents, grown by the margin
    bool kept_valid_ = false;
    std::vector<uint32_t> now_at_;      // a kept body's index in this step's bodies
    std::vector<uint32_t> fresh_;       // the bodies that came since the search
    std::vector<uint32_t> fresh_turn_;  // per body: 0, or a newcomer's place in fresh_ + 1
    // Many newcomers at once are listed in a grid of their own, grown by the
    // margin, which each body looks up.
    std::vector<ContactBody> fresh_grown_;
    std::vector<uint32_t> fresh_members_, fresh_huge_;
    WideGrid fresh_grid_;
    std::vector<Found> found_, sorted_;
    std::vector<uint32_t> group_;  // the pairs' counting sort by body
    std::vector<uint32_t> fine_members_, coarse_members_, large_;
    std::vector<Span> spans_;  // every body's extent, by its index in the step's bodies
    Grid fine_, coarse_;
    WideGrid wide_;
    std::vector<uint32_t> huge_;          // wide bodies that cover too many cells to be listed
    std::vector<uint32_t> huge_members_;  // the same, as places among the large bodies
};

}  // namespace pf
