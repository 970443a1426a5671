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
// The most grid cells a step uses; a wider spread of bodies gets larger cells.
constexpr float kMaxCells = 1 << 17;
}  // namespace

void ContactWorld::consider(const std::vector<ContactBody>& bodies, uint32_t i, uint32_t j) {
    const ContactBody& a = bodies[i];
    const ContactBody& b = bodies[j];
    if (!layers_meet(a, b) || !overlaps(a, b)) return;
    if (a.id < b.id)
        found_.push_back({{a.id, b.id}, i, j});
    else
        found_.push_back({{b.id, a.id}, j, i});
}

// Small bodies are counted into the grid cells their extents cover (a counting
// sort, no hashing). Two bodies that share several cells are tested once: in
// the cell that holds the lowest corner of both extents' common part. Large
// bodies look up the cells they cover the same way, and meet each other
// directly. The pairs found are sorted and merged with the previous step's
// sorted list to tell which ones began.
void ContactWorld::step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs) {
    pairs.clear();
    found_.clear();
    small_.clear();
    large_.clear();
    cells_.resize(bodies.size());

    float minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
    const float limit = 2 * cell_;
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        Extent e = extent(bodies[i]);
        if (!finite(e)) continue;
        if (e.x1 - e.x0 > limit || e.y1 - e.y0 > limit) {
            large_.push_back(i);
            continue;
        }
        small_.push_back(i);
        minx = std::min(minx, e.x0);
        miny = std::min(miny, e.y0);
        maxx = std::max(maxx, e.x1);
        maxy = std::max(maxy, e.y1);
    }

    if (!small_.empty()) {
        // The grid spans the small bodies; cells outside it fold onto its edge,
        // which keeps every test right and only costs speed far out.
        float cell = cell_;
        float w = maxx - minx, h = maxy - miny;
        if ((w / cell + 1) * (h / cell + 1) > kMaxCells)
            cell = std::max(cell, std::sqrt(w * h / kMaxCells) + std::max(w, h) / kMaxCells);
        const float inv = 1.0f / cell;
        const int32_t nx = int32_t(w * inv) + 1, ny = int32_t(h * inv) + 1;
        auto cx = [&](float x) {
            float t = std::clamp((x - minx) * inv, 0.0f, float(nx - 1));
            return int32_t(t);
        };
        auto cy = [&](float y) {
            float t = std::clamp((y - miny) * inv, 0.0f, float(ny - 1));
            return int32_t(t);
        };
        auto cover = [&](uint32_t i) {
            Extent e = extent(bodies[i]);
            cells_[i] = {cx(e.x0), cy(e.y0), cx(e.x1), cy(e.y1)};
        };

        cell_start_.assign(size_t(nx) * size_t(ny) + 1, 0);
        for (uint32_t i : small_) {
            cover(i);
            const Cells& c = cells_[i];
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t x = c.x0; x <= c.x1; ++x) ++cell_start_[size_t(y) * nx + x + 1];
        }
        for (size_t k = 1; k < cell_start_.size(); ++k) cell_start_[k] += cell_start_[k - 1];
        items_.resize(cell_start_.back());
        // Filled back to front, so each cell's items end up in body order and
        // cell_start_ ends up holding each cell's first item.
        for (size_t n = small_.size(); n-- > 0;) {
            uint32_t i = small_[n];
            const Cells& c = cells_[i];
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t x = c.x0; x <= c.x1; ++x) {
                    size_t k = size_t(y) * nx + x;
                    items_[--cell_start_[k + 1]] = i;
                }
        }
        // Now cell k's items are items_[cell_start_[k + 1] .. cell_start_[k + 2]).
        auto begin_of = [&](size_t k) { return cell_start_[k + 1]; };
        auto end_of = [&](size_t k) {
            return k + 2 < cell_start_.size() ? cell_start_[k + 2] : uint32_t(items_.size());
        };

        for (int32_t y = 0; y < ny; ++y)
            for (int32_t x = 0; x < nx; ++x) {
                size_t k = size_t(y) * nx + x;
                uint32_t s = begin_of(k), e = end_of(k);
                if (e - s < 2) continue;
                for (uint32_t p = s; p < e; ++p) {
                    const Cells& ci = cells_[items_[p]];
                    for (uint32_t q = p + 1; q < e; ++q) {
                        const Cells& cj = cells_[items_[q]];
                        if (std::max(ci.x0, cj.x0) != x || std::max(ci.y0, cj.y0) != y) continue;
                        consider(bodies, items_[p], items_[q]);
                    }
                }
            }

        for (uint32_t l : large_) {
            cover(l);
            const Cells& cl = cells_[l];
            for (int32_t y = cl.y0; y <= cl.y1; ++y)
                for (int32_t x = cl.x0; x <= cl.x1; ++x) {
                    size_t k = size_t(y) * nx + x;
                    for (uint32_t p = begin_of(k), e = end_of(k); p < e; ++p) {
                        const Cells& cs = cells_[items_[p]];
                        if (std::max(cl.x0, cs.x0) != x || std::max(cl.y0, cs.y0) != y) continue;
                        consider(bodies, l, items_[p]);
                    }
                }
        }
    }
    for (size_t p = 0; p < large_.size(); ++p)
        for (size_t q = p + 1; q < large_.size(); ++q) consider(bodies, large_[p], large_[q]);

    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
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
