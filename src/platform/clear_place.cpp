#include "platform/clear_place.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The rectangle moved the least that keeps it inside the room (its top left
// corner where it is larger than the room).
ScreenRect inside(ScreenRect r, const ScreenRect& room) {
    r.left = std::max(room.left, std::min(r.left, room.left + room.width - r.width));
    r.top = std::max(room.top, std::min(r.top, room.top + room.height - r.height));
    return r;
}

}  // namespace

bool reads_or_presses(const Widget& w) {
    if (w.fill) return false;
    return w.kind == Widget::Kind::Button || w.kind == Widget::Kind::Image || !w.text.empty() ||
           (w.background & 0xff) != 0;
}

std::vector<ScreenRect> taken_places(Engine& e, const Object* except) {
    std::vector<ScreenRect> places;
    for (Object* o : e.objects()) {
        if (o == except || !o->widget || !o->active() || o->removing()) continue;
        if (!reads_or_presses(*o->widget)) continue;
        const ScreenRect r = e.widget_rect(*o), c = e.widget_clip(*o);
        const float l = std::max(r.left, c.left), t = std::max(r.top, c.top);
        const float rr = std::min(r.left + r.width, c.left + c.width);
        const float b = std::min(r.top + r.height, c.top + c.height);
        if (rr > l && b > t) places.push_back({l, t, rr - l, b - t});
    }
    return places;
}

ScreenRect place_clear(const ScreenRect& want, const ScreenRect& room,
                       const std::vector<ScreenRect>& taken, float step) {
    const ScreenRect start = inside(want, room);
    auto clear = [&](const ScreenRect& r) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const ScreenRect& t) { return overlaps(r, t); });
    };
    if (clear(start) || !(step > 0)) return start;
    // Square rings about the start, one step wider each time; on each ring
    // the free place nearest the wanted one wins.
    const float reach = std::max(room.width, room.height);
    for (int k = 1; float(k) * step <= reach; ++k) {
        bool found = false;
        ScreenRect best;
        float best_d = 0;
        for (int i = -k; i <= k; ++i)
            for (int j = -k; j <= k; ++j) {
                if (std::abs(i) != k && std::abs(j) != k) continue;  // inside the ring
                ScreenRect r = start;
                r.left += float(i) * step;
                r.top += float(j) * step;
                if (r.left < room.left || r.top < room.top ||
                    r.left + r.width > room.left + room.width ||
                    r.top + r.height > room.top + room.height || !clear(r))
                    continue;
                const float dx = r.left - want.left, dy = r.top - want.top;
                const float d = dx * dx + dy * dy;
                if (!found || d < best_d) {
                    found = true;
                    best = r;
                    best_d = d;
                }
            }
        if (found) return best;
    }
    return start;
}

}  // namespace pf
