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
}  // namespace

void ContactWorld::step(const std::vector<ContactBody>& bodies, std::vector<ContactPair>& pairs) {
    pairs.clear();
    current_.clear();
    large_.clear();
    keyed_.clear();

    // Small bodies go into every grid cell their extent touches, keyed by cell.
    const float inv = 1.0f / cell_;
    auto cell_key = [](int32_t cx, int32_t cy) {
        return (uint64_t(uint32_t(cx)) << 32) | uint64_t(uint32_t(cy));
    };
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        Extent e = extent(bodies[i]);
        if (e.x1 - e.x0 > 2 * cell_ || e.y1 - e.y0 > 2 * cell_) {
            large_.push_back(i);
            continue;
        }
        int32_t cx0 = int32_t(std::floor(e.x0 * inv)), cx1 = int32_t(std::floor(e.x1 * inv));
        int32_t cy0 = int32_t(std::floor(e.y0 * inv)), cy1 = int32_t(std::floor(e.y1 * inv));
        for (int32_t cx = cx0; cx <= cx1; ++cx)
            for (int32_t cy = cy0; cy <= cy1; ++cy) keyed_.emplace_back(cell_key(cx, cy), i);
    }
    std::sort(keyed_.begin(), keyed_.end());

    auto consider = [&](uint32_t i, uint32_t j) {
        const ContactBody& a = bodies[i];
        const ContactBody& b = bodies[j];
        if (!layers_meet(a, b) || !overlaps(a, b)) return;
        if (a.id > b.id) std::swap(i, j);
        auto key = std::make_pair(bodies[i].id, bodies[j].id);
        if (!current_.insert(key).second) return;  // already found in another cell
        pairs.push_back({i, j, previous_.count(key) == 0});
    };

    for (size_t s = 0; s < keyed_.size();) {
        size_t e = s;
        while (e < keyed_.size() && keyed_[e].first == keyed_[s].first) ++e;
        for (size_t i = s; i < e; ++i)
            for (size_t j = i + 1; j < e; ++j) consider(keyed_[i].second, keyed_[j].second);
        s = e;
    }
    // Large areas meet every other body; two large ones meet once.
    is_large_.assign(bodies.size(), 0);
    for (uint32_t l : large_) is_large_[l] = 1;
    for (uint32_t l : large_)
        for (uint32_t i = 0; i < bodies.size(); ++i)
            if (!is_large_[i] || i > l) consider(l, i);

    std::sort(pairs.begin(), pairs.end(), [&](const ContactPair& x, const ContactPair& y) {
        uint64_t xa = bodies[x.a].id, ya = bodies[y.a].id;
        return xa != ya ? xa < ya : bodies[x.b].id < bodies[y.b].id;
    });
    previous_.swap(current_);
}

}  // namespace pf
