#include "platform/contacts.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

bool overlaps(const ContactBody& a, const ContactBody& b) {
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

namespace {
struct Extent {
    float x0, y0, x1, y1;
};
Extent extent(const ContactBody& b) {
    float hx = b.box ? b.half.x : b.radius, hy = b.box ? b.half.y : b.radius;
    return {b.center.x - hx, b.center.y - hy, b.center.x + hx, b.center.y + hy};
}
bool finite(const Extent& e) {
    return std::isfinite(e.x0) && std::isfinite(e.y0) && std::isfinite(e.x1) && std::isfinite(e.y1);
}
}  // namespace

void ContactWorld::consider(const std::vector<ContactBody>& bodies, uint32_t i, uint32_t j) {
    const ContactBody& a = bodies[i];
    const ContactBody& b = bodies[j];
    if (!(a.listens || b.listens) || !layers_meet(a, b) || !overlaps(a, b)) return;
    if (a.id < b.id)
        found_.push_back({{a.id, b.id}, i, j});
    else
        found_.push_back({{b.id, a.id}, j, i});
}

// Sorts the pairs found by (id of a, id of b). When the bodies come in
// increasing id order (the engine hands them over in creation order) the
// order of ids is that of indices: the pairs are grouped by a in one counting
// pass and each small group is sorted by b.
void ContactWorld::sort_found(const std::vector<ContactBody>& bodies) {
    bool by_index = true;
    for (size_t i = 1; i < bodies.size() && by_index; ++i)
        by_index = bodies[i - 1].id < bodies[i].id;
    if (!by_index) {
        std::sort(found_.begin(), found_.end(),
                  [](const Found& x, const Found& y) { return x.key < y.key; });
        return;
    }
    group_.assign(bodies.size() + 1, 0);
    for (const Found& f : found_) ++group_[f.a + 1];
    for (size_t k = 1; k < group_.size(); ++k) group_[k] += group_[k - 1];
    sorted_.resize(found_.size());
    for (const Found& f : found_) sorted_[group_[f.a]++] = f;
    // group_[a] is now one past the end of a's group.
    uint32_t from = 0;
    for (size_t a = 0; a < bodies.size(); ++a) {
        const uint32_t to = group_[a];
        for (uint32_t p = from + 1; p < to; ++p)
            for (uint32_t q = p; q > from && sorted_[q].b < sorted_[q - 1].b; --q)
                std::swap(sorted_[q], sorted_[q - 1]);
        from = to;
    }
    found_.swap(sorted_);
}

// Each small body (no wider than a cell) is counted into the one grid cell
// that holds its centre (a counting sort: no hashing, no per-cell lists). Two
// small bodies that overlap sit in the same or neighbouring cells, so each
// body is tested against the rest of its cell, the next cell of its row and
// the three cells of the next row: every pair once. Large bodies look up the
// rows of cells their extent covers, and meet each other directly. The pairs
// found are sorted and merged with the previous step's sorted list to tell
// which ones began.
void ContactWorld::step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs) {
    pairs.clear();
    found_.clear();
    small_.clear();
    large_.clear();
    cells_.resize(bodies.size());

    float minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
    size_t counted = 0;
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        Extent e = extent(bodies[i]);
        cells_[i].x0 = -1;  // meets nothing unless classified below
        if (!finite(e)) continue;
        ++counted;
        minx = std::min(minx, bodies[i].center.x);
        miny = std::min(miny, bodies[i].center.y);
        maxx = std::max(maxx, bodies[i].center.x);
        maxy = std::max(maxy, bodies[i].center.y);
    }
    if (counted == 0) {
        previous_.clear();
        return;
    }
    // Cells of the given size, unless the bodies spread so wide that the grid
    // would have many more cells than bodies.
    const float w = maxx - minx, h = maxy - miny;
    const float budget = std::max(4096.0f, 4.0f * float(counted));
    float cell = cell_;
    while ((w / cell + 1) * (h / cell + 1) > budget) cell *= 1.5f;
    const float inv = 1.0f / cell;
    const int32_t nx = int32_t(w * inv) + 1, ny = int32_t(h * inv) + 1;
    auto cx = [&](float x) { return int32_t(std::clamp((x - minx) * inv, 0.0f, float(nx - 1))); };
    auto cy = [&](float y) { return int32_t(std::clamp((y - miny) * inv, 0.0f, float(ny - 1))); };

    cell_start_.assign(size_t(nx) * size_t(ny) + 2, 0);
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        Extent e = extent(bodies[i]);
        if (!finite(e)) continue;
        if (e.x1 - e.x0 > cell || e.y1 - e.y0 > cell) {
            large_.push_back(i);
            continue;
        }
        small_.push_back(i);
        Cells& c = cells_[i];
        c.x0 = cx(bodies[i].center.x);
        c.y0 = cy(bodies[i].center.y);
        c.x1 = c.y0 * nx + c.x0;  // the cell's index
        ++cell_start_[size_t(c.x1) + 2];
    }
    // cell_start_[k + 1] becomes the first item of cell k; the fill below
    // moves it up to one past the last (the first of cell k + 1).
    for (size_t k = 2; k < cell_start_.size(); ++k) cell_start_[k] += cell_start_[k - 1];
    items_.resize(small_.size());
    for (uint32_t i : small_) items_[cell_start_[size_t(cells_[i].x1) + 1]++] = i;
    // Now cell k's items are items_[cell_start_[k] .. cell_start_[k + 1]).

    auto meet_range = [&](uint32_t i, uint32_t from, uint32_t to) {
        for (uint32_t q = from; q < to; ++q) consider(bodies, i, items_[q]);
    };
    for (uint32_t p = 0; p < items_.size(); ++p) {
        uint32_t i = items_[p];
        const Cells& c = cells_[i];
        size_t k = size_t(c.x1);
        meet_range(i, p + 1, cell_start_[c.x0 + 1 < nx ? k + 2 : k + 1]);
        if (c.y0 + 1 < ny) {
            size_t lo = k + nx - (c.x0 > 0 ? 1 : 0), hi = k + nx + (c.x0 + 1 < nx ? 1 : 0);
            meet_range(i, cell_start_[lo], cell_start_[hi + 1]);
        }
    }
    // A small body meets a large one only if its centre lies within half a
    // cell of the large one's extent.
    const float margin = cell * 0.5f;
    for (uint32_t l : large_) {
        Extent e = extent(bodies[l]);
        int32_t x0 = cx(e.x0 - margin), x1 = cx(e.x1 + margin);
        int32_t y0 = cy(e.y0 - margin), y1 = cy(e.y1 + margin);
        for (int32_t y = y0; y <= y1; ++y) {
            size_t row = size_t(y) * nx;
            meet_range(l, cell_start_[row + x0], cell_start_[row + x1 + 1]);
        }
    }
    // Large bodies meet each other directly, but only where one of the two
    // listens: a meadow tiled with deaf cover pieces costs nothing here.
    for (size_t p = 0; p < large_.size(); ++p) {
        if (!bodies[large_[p]].listens) continue;
        for (size_t q = 0; q < large_.size(); ++q)
            if (q != p && (q > p || !bodies[large_[q]].listens))
                consider(bodies, large_[p], large_[q]);
    }

    sort_found(bodies);
    pairs.reserve(found_.size());
    auto prev = previous_.begin();
    for (const Found& f : found_) {
        while (prev != previous_.end() && *prev < f.key) ++prev;
        bool was = prev != previous_.end() && *prev == f.key;
        pairs.push_back({f.a, f.b, !was});
    }
    previous_.resize(found_.size());
    for (size_t k = 0; k < found_.size(); ++k) previous_[k] = found_[k].key;
}

}  // namespace pf
