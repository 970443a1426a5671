//
// [SECTION] overlap tests and extents
// [SECTION] sorting the pairs, the bounds
// [SECTION] the grids
// [SECTION] the searches within and between the grids
// [SECTION] the whole search
// [SECTION] pairs kept from step to step
// [SECTION] the step
#include "platform/contacts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf {

// The searches below run per body and per neighbour, thousands of times a
// step: they are inlined into their loops (a call each cost more than a test).

// ---------------------------------------------------------------------------
// [SECTION] overlap tests and extents
// ---------------------------------------------------------------------------

namespace {
[[gnu::always_inline]] inline bool meets(const ContactBody& a, const ContactBody& b) {
    if (!a.box && !b.box) {
        Vec2 d = a.center - b.center;
        float r = a.radius + b.radius;
        return d.x * d.x + d.y * d.y < r * r;
    }
    if (a.box && b.box) {
        return std::fabs(a.center.x - b.center.x) < a.half.x + b.half.x &&
               std::fabs(a.center.y - b.center.y) < a.half.y + b.half.y;
    }
    const ContactBody& c = a.box ? b : a;
    const ContactBody& x = a.box ? a : b;
    float px = std::clamp(c.center.x, x.center.x - x.half.x, x.center.x + x.half.x);
    float py = std::clamp(c.center.y, x.center.y - x.half.y, x.center.y + x.half.y);
    float dx = c.center.x - px, dy = c.center.y - py;
    return dx * dx + dy * dy < c.radius * c.radius;
}
}  // namespace

bool overlaps(const ContactBody& a, const ContactBody& b) {
    return meets(a, b);
}

namespace {
struct Extent {
    float x0, y0, x1, y1;
};
Extent extent(const ContactBody& b) {
    float hx = b.box ? b.half.x : b.radius, hy = b.box ? b.half.y : b.radius;
    return {b.center.x - hx, b.center.y - hy, b.center.x + hx, b.center.y + hy};
}
}  // namespace

// A body's extent grown by a hair: the overlap tests of `overlaps` round
// differently, so a pair they count always passes this coarse test.
ContactWorld::Span ContactWorld::span(const ContactBody& b) {
    constexpr float kSlack = 1e-3f;
    Extent e = extent(b);
    return {e.x0 - kSlack, e.y0 - kSlack, e.x1 + kSlack, e.y1 + kSlack};
}

namespace {
bool finite(const Extent& e) {
    return std::isfinite(e.x0) && std::isfinite(e.y0) && std::isfinite(e.x1) && std::isfinite(e.y1);
}
}  // namespace

[[gnu::always_inline]] inline void ContactWorld::consider(const std::vector<ContactBody>& bodies,
                                                          uint32_t i, uint32_t j) {
    const ContactBody& a = bodies[i];
    const ContactBody& b = bodies[j];
    if (!(a.listens || b.listens) || !layers_meet(a, b) || !meets(a, b)) return;
    if (a.id < b.id)
        found_.push_back({{a.id, b.id}, i, j});
    else
        found_.push_back({{b.id, a.id}, j, i});
}

[[gnu::always_inline]] inline void ContactWorld::meet(const std::vector<ContactBody>& bodies,
                                                      const Grid& g, uint32_t i, const Span& a,
                                                      uint32_t from, uint32_t to) {
    // Whether two extents overlap is close to a coin toss among neighbours,
    // so the test is done without branching: the hits of a run of items are
    // noted first and considered after.
    constexpr uint32_t kRun = 32;
    uint32_t hits[kRun];
    while (from < to) {
        const uint32_t end = std::min(to, from + kRun);
        uint32_t n = 0;
        for (uint32_t q = from; q < end; ++q) {
            const Span& b = g.spans[q];
            hits[n] = q;
            n += uint32_t((a.x0 < b.x1) & (b.x0 < a.x1) & (a.y0 < b.y1) & (b.y0 < a.y1));
        }
        for (uint32_t h = 0; h < n; ++h) consider(bodies, i, g.items[hits[h]]);
        from = end;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] sorting the pairs, the bounds
// ---------------------------------------------------------------------------

// Sorts the pairs found by (id of a, id of b). When the bodies come in
// increasing id order (the engine hands them over in creation order) the
// order of ids is that of indices: two stable counting passes over the body
// indices, by b and then by a, sort the pairs in linear time (a body that
// meets thousands, like a wide zone, costs no more than many that meet few).
// With few pairs among many bodies (a sparse meadow) the counting passes
// would mostly clear and sum empty groups: a comparison sort is quicker, and
// gives the same order, since no two pairs share a key.
void ContactWorld::sort_found(const std::vector<ContactBody>& bodies) {
    bool by_index = found_.size() * 8 >= bodies.size();
    for (size_t i = 1; i < bodies.size() && by_index; ++i)
        by_index = bodies[i - 1].id < bodies[i].id;
    if (!by_index) {
        std::sort(found_.begin(), found_.end(),
                  [](const Found& x, const Found& y) { return x.key < y.key; });
        return;
    }
    sorted_.resize(found_.size());
    group_.assign(bodies.size() + 1, 0);
    for (const Found& f : found_) ++group_[f.b + 1];
    for (size_t k = 1; k < group_.size(); ++k) group_[k] += group_[k - 1];
    for (const Found& f : found_) sorted_[group_[f.b]++] = f;
    group_.assign(bodies.size() + 1, 0);
    for (const Found& f : sorted_) ++group_[f.a + 1];
    for (size_t k = 1; k < group_.size(); ++k) group_[k] += group_[k - 1];
    for (const Found& f : sorted_) found_[group_[f.a]++] = f;
}

void ContactWorld::Bounds::add(Vec2 c) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
}

// ---------------------------------------------------------------------------
// [SECTION] the grids
// ---------------------------------------------------------------------------

void ContactWorld::Cells::fit(const std::vector<ContactBody>& bodies,
                              const std::vector<uint32_t>& members, float cell_size) {
    Bounds c;
    for (uint32_t i : members) c.add(bodies[i].center);
    fit(c, members.size(), cell_size);
}

void ContactWorld::Cells::fit(const Bounds& centres, size_t members, float cell_size) {
    float x0 = centres.x0, y0 = centres.y0, x1 = centres.x1, y1 = centres.y1;
    if (members == 0) x0 = y0 = x1 = y1 = 0;
    // In double: two bodies at the opposite ends of the float range are
    // further apart than any float, and the grid must still have a size.
    const double w = double(x1) - double(x0), h = double(y1) - double(y0);
    const double budget = std::max(4096.0, 4.0 * double(members));
    double size = cell_size;
    while ((w / size + 1) * (h / size + 1) > budget) size *= 1.5;
    cell = float(size);
    inv = float(1.0 / size);
    minx = x0;
    miny = y0;
    nx = int32_t(std::min(w / size, budget)) + 1;
    ny = int32_t(std::min(h / size, budget)) + 1;
    start.assign(size_t(nx) * size_t(ny) + 2, 0);
}

// A grid of one cell size over the bodies no wider than a cell: each is
// counted into the one cell that holds its centre (a counting sort: no
// hashing, no per-cell lists), and its extent is kept beside it in cell
// order, so a search streams through one small array and turns most far
// bodies away without touching them.
void ContactWorld::Grid::build(const std::vector<ContactBody>& bodies,
                               const std::vector<Span>& body_spans,
                               const std::vector<uint32_t>& members, const Bounds& centres,
                               float cell_size) {
    fit(centres, members.size(), cell_size);
    at.resize(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        const ContactBody& b = bodies[members[m]];
        Place& c = at[m];
        c.x = cx(b.center.x);
        c.y = cy(b.center.y);
        ++start[size_t(c.y) * size_t(nx) + size_t(c.x) + 2];
    }
    // start[k + 1] becomes the first item of cell k; the fill below moves it
    // up to one past the last (the first of cell k + 1).
    for (size_t k = 2; k < start.size(); ++k) start[k] += start[k - 1];
    items.resize(members.size());
    spans.resize(members.size());
    places.resize(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        const size_t k = size_t(at[m].y) * size_t(nx) + size_t(at[m].x);
        const uint32_t q = start[k + 1]++;
        items[q] = members[m];
        spans[q] = body_spans[members[m]];
        places[q] = at[m];
    }
    // Now cell k's items are items[start[k] .. start[k + 1]).
}

// ---------------------------------------------------------------------------
// [SECTION] the searches within and between the grids
// ---------------------------------------------------------------------------

// Two bodies of the grid that overlap sit in the same or neighbouring cells,
// so each is tested against the rest of its cell, the next cell of its row
// and the three cells of the next row: every pair once.
void ContactWorld::pairs_within(const std::vector<ContactBody>& bodies, const Grid& g) {
    for (uint32_t p = 0; p < g.items.size(); ++p) {
        const Place& c = g.places[p];
        const size_t k = size_t(c.y) * size_t(g.nx) + size_t(c.x);
        meet(bodies, g, g.items[p], g.spans[p], p + 1, g.start[c.x + 1 < g.nx ? k + 2 : k + 1]);
        if (c.y + 1 < g.ny) {
            size_t lo = k + g.nx - (c.x > 0 ? 1 : 0), hi = k + g.nx + (c.x + 1 < g.nx ? 1 : 0);
            meet(bodies, g, g.items[p], g.spans[p], g.start[lo], g.start[hi + 1]);
        }
    }
}

// A body of a grid meets a wider one only if its centre lies within half a
// cell of the wider one's extent: the rows of cells that holds are searched.
[[gnu::always_inline]] inline void ContactWorld::pairs_across(
    const std::vector<ContactBody>& bodies, const Grid& g, uint32_t i, const Span& a) {
    const float margin = g.cell * 0.5f;
    int32_t x0 = g.cx(a.x0 - margin), x1 = g.cx(a.x1 + margin);
    int32_t y0 = g.cy(a.y0 - margin), y1 = g.cy(a.y1 + margin);
    for (int32_t y = y0; y <= y1; ++y) {
        size_t row = size_t(y) * size_t(g.nx);
        meet(bodies, g, i, a, g.start[row + x0], g.start[row + x1 + 1]);
    }
}

// The wide bodies' grid, of larger cells: each wide body is listed in every
// cell its extent covers, unless that is more than a few (the border, the
// largest areas): those are left in `huge` to search the small grids. Wide
// bodies are mostly still (the meadow's cover): while every one keeps its id
// and extent, the grid is kept and only their places in this step's bodies
// are renewed.
void ContactWorld::WideGrid::build(const std::vector<ContactBody>& bodies,
                                   const std::vector<uint32_t>& members, float cell_size,
                                   std::vector<uint32_t>& huge) {
    constexpr int32_t kMaxCells = 16;
    huge.clear();
    bool same = members.size() == kept.size() && cell_size == kept_cell;
    now.resize(members.size());
    kept.resize(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        const ContactBody& b = bodies[members[m]];
        const Span a = span(b);
        Kept& k = kept[m];
        if (same && (k.id != b.id || k.span.x0 != a.x0 || k.span.y0 != a.y0 || k.span.x1 != a.x1 ||
                     k.span.y1 != a.y1))
            same = false;
        k.id = b.id;
        k.span = a;
        now[m] = members[m];
    }
    if (same) {
        for (size_t m = 0; m < members.size(); ++m)
            if (kept[m].huge) huge.push_back(members[m]);
        return;
    }
    listed = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    kept_cell = cell_size;
    items.clear();
    spans.clear();
    fit(bodies, members, cell_size);
    auto cover = [&](const Span& a, auto&& f) {
        const int32_t cx0 = cx(a.x0), cx1 = cx(a.x1), cy0 = cy(a.y0), cy1 = cy(a.y1);
        for (int32_t y = cy0; y <= cy1; ++y)
            for (int32_t x = cx0; x <= cx1; ++x) f(size_t(y) * size_t(nx) + size_t(x));
    };
    for (size_t m = 0; m < members.size(); ++m) {
        Kept& k = kept[m];
        const Span& a = k.span;
        const int64_t n = int64_t(cx(a.x1) - cx(a.x0) + 1) * int64_t(cy(a.y1) - cy(a.y0) + 1);
        k.huge = n > kMaxCells;
        if (k.huge) {
            huge.push_back(members[m]);
            continue;
        }
        cover(a, [&](size_t c) { ++start[c + 2]; });
        listed = {std::min(listed.x0, a.x0), std::min(listed.y0, a.y0), std::max(listed.x1, a.x1),
                  std::max(listed.y1, a.y1)};
    }
    for (size_t c = 2; c < start.size(); ++c) start[c] += start[c - 1];
    items.resize(start.back());
    spans.resize(start.back());
    for (size_t m = 0; m < members.size(); ++m) {
        if (kept[m].huge) continue;
        const Span& a = kept[m].span;
        cover(a, [&](size_t c) {
            const uint32_t q = start[c + 1]++;
            items[q] = uint32_t(m);
            spans[q] = a;
        });
    }
}

// The listed bodies whose extents overlap `a`, each once: a pair that shares
// several cells is taken in one, the cell that holds the lower left corner of
// the two extents' overlap. Calls `f` with the item's place in `items`.
template <class F>
[[gnu::always_inline]] inline void ContactWorld::WideGrid::each_overlap(const Span& a,
                                                                        F&& f) const {
    const int32_t cx0 = cx(a.x0), cx1 = cx(a.x1), cy0 = cy(a.y0), cy1 = cy(a.y1);
    if (cx0 == cx1 && cy0 == cy1) {
        // Most small bodies lie inside one cell, often an empty one.
        const size_t k = size_t(cy0) * size_t(nx) + size_t(cx0);
        for (uint32_t q = start[k], end = start[k + 1]; q < end; ++q) {
            const Span& b = spans[q];
            if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) f(q);
        }
        return;
    }
    for (int32_t y = cy0; y <= cy1; ++y)
        for (int32_t x = cx0; x <= cx1; ++x) {
            const size_t k = size_t(y) * size_t(nx) + size_t(x);
            for (uint32_t q = start[k]; q < start[k + 1]; ++q) {
                const Span& b = spans[q];
                if (!(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)) continue;
                if (cx(std::max(a.x0, b.x0)) != x || cy(std::max(a.y0, b.y0)) != y) continue;
                f(q);
            }
        }
}

// A small body meets the wide bodies listed in the cells its extent covers;
// one far from all of them (a meadow's areas gather round the anthill) looks
// up nothing.
[[gnu::always_inline]] inline void ContactWorld::pairs_wide(const std::vector<ContactBody>& bodies,
                                                            uint32_t i, const Span& a) {
    const Span& l = wide_.listed;
    if (!(a.x0 < l.x1 && l.x0 < a.x1 && a.y0 < l.y1 && l.y0 < a.y1)) return;
    wide_.each_overlap(a, [&](uint32_t q) { consider(bodies, i, wide_.now[wide_.items[q]]); });
}

// Large bodies meet each other only where one of the two listens, so a
// meadow tiled with deaf cover pieces costs nothing here. A listening body of
// the wide grid looks up the cells it covers (a pair sharing several cells is
// taken in one, as for small bodies) and meets the huge ones directly; a
// listening huge body meets every large one. Each pair is taken once: by its
// only listener, by the huge side of a listening huge and a listening listed
// one, and by the first of two listening bodies of the same kind.
void ContactWorld::pairs_large(const std::vector<ContactBody>& bodies) {
    const WideGrid& g = wide_;
    const size_t n = large_.size();
    auto hears = [&](size_t m) { return bodies[large_[m]].listens; };
    huge_members_.clear();
    for (size_t m = 0; m < n; ++m)
        if (g.kept[m].huge) huge_members_.push_back(uint32_t(m));
    for (size_t p = 0; p < n; ++p) {
        if (!hears(p)) continue;
        if (g.kept[p].huge) {
            for (size_t q = 0; q < n; ++q)
                if (q != p && (!hears(q) || !g.kept[q].huge || q > p))
                    consider(bodies, large_[p], large_[q]);
            continue;
        }
        for (uint32_t h : huge_members_)
            if (!hears(h)) consider(bodies, large_[p], large_[h]);
        g.each_overlap(g.kept[p].span, [&](uint32_t i) {
            const uint32_t q = g.items[i];
            if (q != p && !(hears(q) && q < p)) consider(bodies, large_[p], large_[q]);
        });
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the whole search
// ---------------------------------------------------------------------------

// Bodies come in two grids: the fine one (half the cell) holds the smallest,
// the coarse one those up to the cell (the ants and insects, grown by the
// margin); wider ones (cover pieces, areas) are listed in a grid of their own
// and looked up by each small body, except the widest, which search the two
// small grids. Pairs are found within each small grid, from each coarse body
// into the fine grid, and among the wide bodies directly, and left in
// `found_` sorted by their ids.
void ContactWorld::search(const std::vector<ContactBody>& bodies) {
    // The bodies searched are grown by the margin: so are the cells.
    const float cell = cell_ + 2 * kNearMargin;
    found_.clear();
    fine_members_.clear();
    coarse_members_.clear();
    large_.clear();

    // The fine grid takes the bodies no wider than half the given cell, the
    // coarse one those no wider than the cell (a grid's cells only grow when
    // its bodies spread wide, so each body stays within one cell).
    // Each body's extent is taken once here, for every search below.
    spans_.resize(bodies.size());
    Bounds fine_bounds, coarse_bounds;
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        Extent e = extent(bodies[i]);
        if (!finite(e)) {
            spans_[i] = {INFINITY, INFINITY, -INFINITY, -INFINITY};  // overlaps nothing
            continue;
        }
        spans_[i] = span(bodies[i]);
        const float size = std::max(e.x1 - e.x0, e.y1 - e.y0);
        if (size <= cell * 0.5f) {
            fine_members_.push_back(i);
            fine_bounds.add(bodies[i].center);
        } else if (size <= cell) {
            coarse_members_.push_back(i);
            coarse_bounds.add(bodies[i].center);
        } else {
            large_.push_back(i);
        }
    }
    if (fine_members_.empty() && coarse_members_.empty() && large_.empty()) return;
    fine_.build(bodies, spans_, fine_members_, fine_bounds, cell * 0.5f);
    coarse_.build(bodies, spans_, coarse_members_, coarse_bounds, cell);

    wide_.build(bodies, large_, 4 * cell, huge_);

    pairs_within(bodies, fine_);
    pairs_within(bodies, coarse_);
    if (!fine_members_.empty())
        for (uint32_t q = 0; q < coarse_.items.size(); ++q)
            pairs_across(bodies, fine_, coarse_.items[q], coarse_.spans[q]);
    if (!wide_.items.empty()) {
        // In cell order, with the extents the grids keep: neighbours look up
        // the same wide cells one after the other.
        for (uint32_t q = 0; q < fine_.items.size(); ++q)
            pairs_wide(bodies, fine_.items[q], fine_.spans[q]);
        for (uint32_t q = 0; q < coarse_.items.size(); ++q)
            pairs_wide(bodies, coarse_.items[q], coarse_.spans[q]);
    }
    for (uint32_t l : huge_) {
        const Span& a = spans_[l];
        if (!fine_members_.empty()) pairs_across(bodies, fine_, l, a);
        if (!coarse_members_.empty()) pairs_across(bodies, coarse_, l, a);
    }
    pairs_large(bodies);
    sort_found(bodies);
}

namespace {
constexpr float kMostMoved = ContactWorld::kNearMargin * 0.9f;  // 0.9: rounding stays clear

// ---------------------------------------------------------------------------
// [SECTION] pairs kept from step to step
// ---------------------------------------------------------------------------

// Whether a body is as it was when its pairs were sought: of the same shape,
// size, layers and hearing, and not moved as far as the margin.
// The sizes are compared bit for bit, without branching (most bodies pass
// every test): a size that reads the same but is written otherwise (0 and
// -0) counts as changed, which only seeks its pairs again, and one that is
// not a number meets nothing either way.
template <class T>
inline uint64_t bits(const T& v) {
    static_assert(sizeof(T) <= sizeof(uint64_t));
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(T));
    return u;
}
inline bool unchanged(const ContactBody& b, const ContactBody& k) {
    const float dx = b.center.x - k.center.x, dy = b.center.y - k.center.y;
    const uint64_t differ = (b.id ^ k.id) | (bits(b.radius) ^ bits(k.radius)) |
                            (bits(b.half) ^ bits(k.half)) | uint64_t(b.layer ^ k.layer) |
                            uint64_t(b.mask ^ k.mask) | uint64_t(b.box ^ k.box) |
                            uint64_t(b.listens ^ k.listens);
    return (differ == 0) & (dx * dx + dy * dy < kMostMoved * kMostMoved);
}

// A body grown by the margin on every side.
inline ContactBody grown(ContactBody b) {
    b.radius += ContactWorld::kNearMargin;
    b.half = {b.half.x + ContactWorld::kNearMargin, b.half.y + ContactWorld::kNearMargin};
    return b;
}
}  // namespace

// A body's extent grown by the margin, as its pairs are sought.
ContactWorld::Span ContactWorld::grown_span(const ContactBody& b) {
    const ContactBody g = grown(b);
    return finite(extent(g)) ? span(g) : Span{INFINITY, INFINITY, -INFINITY, -INFINITY};
}

// The pairs that may overlap until some body has moved as far as the margin:
// those of the bodies grown by the margin. A circle grown by m and a box
// grown by m on every side that do not overlap are at least r + 2m apart, as
// are two circles, and two boxes are 2m apart along some axis: while neither
// moves by m, they still do not overlap. A pair kept before tells the new
// one whether it overlapped at the last step.
void ContactWorld::find_near(const std::vector<ContactBody>& bodies) {
    grown_.resize(bodies.size());
    kept_valid_ = true;
    for (size_t i = 0; i < bodies.size(); ++i) {
        ContactBody g = grown(bodies[i]);
        // A body at the edge of the numbers, finite only while not grown, is
        // searched as it is, and the search is made again at the next step.
        if (finite(extent(bodies[i])) && !finite(extent(g))) {
            g = bodies[i];
            kept_valid_ = false;
        }
        grown_[i] = g;
    }
    search(grown_);
    auto old = near_.begin();
    for (Found& f : found_) {
        while (old != near_.end() && old->key < f.key) ++old;
        if (old == near_.end()) break;
        if (old->key == f.key) f.was = old->was;
    }
    near_.swap(found_);
    kept_ = bodies;
    kept_spans_ = spans_;
}

// Matches this step's bodies with the kept ones: `now_at_` tells where each
// kept body is now (or that it is gone or changed), `fresh_` holds the bodies
// that came or changed, and the kept bodies and extents are brought to this
// step's order. False when too many came or the ids are out of order.
//
// Most steps the list is the same as when the pairs were sought, body for
// body, and only a few moved as far as the margin: those are changed where
// they stand. Otherwise bodies are matched by id, both lists in increasing id
// order (one that can't be matched counts as gone and come, which is always
// safe).
bool ContactWorld::match_kept(const std::vector<ContactBody>& bodies, size_t most_new) {
    constexpr uint32_t kGone = ~0u;
    const size_t n = bodies.size();
    fresh_.clear();
    now_at_.clear();
    // The bodies that stand where they were in the list.
    const size_t same = std::min(n, kept_.size());
    size_t i = 0;
    for (; i < same && bodies[i].id == kept_[i].id; ++i) {
        const ContactBody& b = bodies[i];
        if (unchanged(b, kept_[i])) continue;
        if (!finite(extent(grown(b))) && finite(extent(b))) return false;
        fresh_.push_back(uint32_t(i));
        if (fresh_.size() > most_new) return false;
    }
    if (i == n && n == kept_.size()) {
        if (fresh_.empty()) return true;
        now_at_.resize(n);
        for (size_t i = 0; i < n; ++i) now_at_[i] = uint32_t(i);
        for (uint32_t i : fresh_) {
            now_at_[i] = kGone;
            kept_[i] = bodies[i];
            kept_spans_[i] = grown_span(bodies[i]);
        }
        return true;
    }
    // Those before the first that is not stay where they are.
    for (size_t k = 1; k < i; ++k)
        if (!(bodies[k - 1].id < bodies[k].id)) return false;
    now_at_.assign(kept_.size(), kGone);
    for (size_t k = 0; k < i; ++k) now_at_[k] = uint32_t(k);
    for (uint32_t f : fresh_) now_at_[f] = kGone;
    size_t j = i;
    for (; i < n; ++i) {
        const ContactBody& b = bodies[i];
        if (i > 0 && !(bodies[i - 1].id < b.id)) return false;
        while (j < kept_.size() && kept_[j].id < b.id) ++j;
        const bool kept = j < kept_.size() && kept_[j].id == b.id;
        if (kept && unchanged(b, kept_[j])) {
            now_at_[j] = uint32_t(i);
            ++j;
        } else {
            // A body that changed (moved as far as the margin, grew, took
            // other layers) leaves with its pairs and comes again as it is.
            j += kept;
            if (!finite(extent(grown(b))) && finite(extent(b))) return false;
            fresh_.push_back(uint32_t(i));
            if (fresh_.size() > most_new) return false;
        }
    }
    // Where each body stood when its pairs were sought, in this step's order,
    // and its extent grown by the margin.
    grown_.resize(n);
    spans_.resize(n);
    for (size_t k = 0; k < kept_.size(); ++k)
        if (now_at_[k] != kGone) {
            grown_[now_at_[k]] = kept_[k];
            spans_[now_at_[k]] = kept_spans_[k];
        }
    for (uint32_t i : fresh_) {
        grown_[i] = bodies[i];
        spans_[i] = grown_span(bodies[i]);
    }
    kept_.swap(grown_);
    kept_spans_.swap(spans_);
    return true;
}

// The newcomer of turn `t` meets the body `k`, both as they stood when their
// pairs were sought, unless `k` is itself or a later newcomer (two newcomers
// meet in the later's turn).
[[gnu::always_inline]] inline void ContactWorld::fresh_meets(uint32_t t, uint32_t k) {
    if (fresh_turn_[k] > t) return;
    const uint32_t i = fresh_[t];
    const ContactBody gi = grown(kept_[i]), gk = grown(kept_[k]);
    if (!(gi.listens || gk.listens) || !layers_meet(gi, gk) || !meets(gi, gk)) return;
    if (gi.id < gk.id)
        found_.push_back({{gi.id, gk.id}, i, k});
    else
        found_.push_back({{gk.id, gi.id}, k, i});
}

// The newcomers' pairs with every body, each once, sorted into `found_`. A
// few newcomers are tested against every body's extent; more are listed in a
// grid of their own that each body looks up (the widest of them still meet
// every body directly).
void ContactWorld::pairs_fresh() {
    const size_t n = kept_.size();
    found_.clear();
    fresh_turn_.assign(n, 0);
    for (size_t t = 0; t < fresh_.size(); ++t) fresh_turn_[fresh_[t]] = uint32_t(t + 1);
    auto overlap = [](const Span& a, const Span& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    auto against_all = [&](uint32_t t) {
        const Span a = kept_spans_[fresh_[t]];
        for (uint32_t k = 0; k < n; ++k)
            if (overlap(a, kept_spans_[k])) fresh_meets(t, k);
    };
    constexpr size_t kFew = 8;
    if (fresh_.size() <= kFew) {
        for (uint32_t t = 0; t < fresh_.size(); ++t)
            if (finite(extent(grown(kept_[fresh_[t]])))) against_all(t);
    } else {
        fresh_grown_.resize(fresh_.size());
        fresh_members_.clear();
        for (uint32_t t = 0; t < fresh_.size(); ++t) {
            fresh_grown_[t] = grown(kept_[fresh_[t]]);
            if (finite(extent(fresh_grown_[t]))) fresh_members_.push_back(t);
        }
        const WideGrid& g = fresh_grid_;
        fresh_grid_.build(fresh_grown_, fresh_members_, cell_ + 2 * kNearMargin, fresh_huge_);
        if (!g.items.empty())
            for (uint32_t k = 0; k < n; ++k) {
                const Span& b = kept_spans_[k];
                if (!overlap(b, g.listed)) continue;
                // A body that covers more cells than there are newcomers (the
                // border, the widest areas) meets each listed one directly.
                const int64_t cells =
                    int64_t(g.cx(b.x1) - g.cx(b.x0) + 1) * int64_t(g.cy(b.y1) - g.cy(b.y0) + 1);
                if (cells > int64_t(fresh_members_.size())) {
                    for (size_t m = 0; m < fresh_members_.size(); ++m)
                        if (!g.kept[m].huge && overlap(b, g.kept[m].span))
                            fresh_meets(fresh_members_[m], k);
                    continue;
                }
                g.each_overlap(b, [&](uint32_t q) { fresh_meets(g.now[g.items[q]], k); });
            }
        for (uint32_t t : fresh_huge_) against_all(t);
    }
    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
}

// The kept pairs that stay (both bodies kept, brought to their places now)
// and the newcomers' pairs, merged in the order of their ids. A newcomer's
// pair that was kept before, dropped because one of its bodies changed,
// keeps whether it overlapped at the last step.
void ContactWorld::merge_near() {
    constexpr uint32_t kGone = ~0u;
    near_next_.clear();
    auto fresh = found_.begin();
    for (const Found& f : near_) {
        while (fresh != found_.end() && fresh->key < f.key) near_next_.push_back(*fresh++);
        if (fresh != found_.end() && fresh->key == f.key) {
            fresh->was = f.was;
            near_next_.push_back(*fresh++);
            continue;
        }
        const uint32_t a = now_at_[f.a], b = now_at_[f.b];
        if (a != kGone && b != kGone) near_next_.push_back({f.key, a, b, f.was});
    }
    near_next_.insert(near_next_.end(), fresh, found_.end());
    near_.swap(near_next_);
}

// A few bodies came, went or changed since their pairs were sought (the
// meadow's ants hatch and die, food is eaten, an insect runs past the margin)
// while the others kept still enough: the pairs kept for those stay, those
// of the bodies gone or changed are dropped, and each newcomer (a changed
// body comes again as it is now) is tested against every body as it stood
// when its pairs were sought. False when too many come or the ids are out
// of order: then a whole search is needed.
bool ContactWorld::near_follows(const std::vector<ContactBody>& bodies) {
    // Each newcomer's pairs cost some fortieth of what a whole search costs
    // a body; past that, a whole search is as cheap and leaves the kept
    // places of every body fresh.
    const size_t most_new = std::max<size_t>(32, bodies.size() / 40);
    if (!match_kept(bodies, most_new)) return false;
    if (fresh_.empty() && now_at_.empty()) return true;
    pairs_fresh();
    merge_near();
    now_at_.clear();
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] the step
// ---------------------------------------------------------------------------

// Each step the pairs kept are tested as the bodies stand now: those that
// overlap, in the order of their ids, are this step's, and each pair notes
// whether it overlapped, so the next step tells which ones began. The bodies
// move a little each step, so a whole search is made only when many change
// at once or the bodies come out of order.
void ContactWorld::step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs) {
    pairs.clear();
    if (!kept_valid_ || !near_follows(bodies)) find_near(bodies);
    for (Found& f : near_) {
        const bool now = meets(bodies[f.a], bodies[f.b]);
        if (now) pairs.push_back({f.a, f.b, !f.was});
        f.was = now;
    }
}

}  // namespace pf
