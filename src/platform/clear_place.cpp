/*
 * Finds a spot for a drawn mark that covers no widget a player reads or presses. taken_places
 * gathers the visible parts of such widgets; place_clear pulls the wanted rectangle into the room
 * and, if that is blocked, tries edge-aligned spots by distance. ClearPlace repeats its last
 * answer while its inputs stay equal, so it learns of a moved widget only through the list passed
 * in.
 */
#include "platform/clear_place.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// The rectangle moved the least that keeps it inside the room (its top left
// corner where it is larger than the room).
ScreenRect inside(ScreenRect r, const ScreenRect& room) {
    // The max comes last so the near edge wins: in a room from 0 to 100, a width of 30 wanted at
    // 90 goes to 70, and a width of 120 gives -20, raised to 0.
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
    for (const Listed& listed : e.widget_objects()) {
        Object* o = listed.o;
        if (o == except || !o->active() || o->removing()) continue;
        if (!reads_or_presses(*o->widget)) continue;
        const ScreenRect r = e.widget_rect(*o), c = e.widget_clip(*o);
        const float l = std::max(r.left, c.left), t = std::max(r.top, c.top);
        const float rr = std::min(r.left + r.width, c.left + c.width);
        const float b = std::min(r.top + r.height, c.top + c.height);
        // A widget scrolled wholly out of its clip leaves no width or height here and blocks
        // nothing.
        if (rr > l && b > t) places.push_back({l, t, rr - l, b - t});
    }
    return places;
}

ScreenRect place_clear(const ScreenRect& want, const ScreenRect& room,
                       const std::vector<ScreenRect>& taken) {
    const ScreenRect start = inside(want, room);
    auto clear = [&](const ScreenRect& r) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const ScreenRect& t) { return r.overlaps(t); });
    };
    if (clear(start)) return start;
    // The nearest free place stands where it is wanted along one side, or
    // against the edge of something taken or of the room: those are the
    // places to weigh, nearest first.
    const float w = start.width, h = start.height;
    const float right = room.left + room.width - w, bottom = room.top + room.height - h;
    std::vector<float> xs{start.left, room.left, right}, ys{start.top, room.top, bottom};
    for (const ScreenRect& t : taken) {
        // For a mark 40 wide, something taken from 100 to 160 offers 160 and 60, touching it on
        // either side.
        xs.insert(xs.end(), {t.left + t.width, t.left - w});
        ys.insert(ys.end(), {t.top + t.height, t.top - h});
    }
    struct Spot {
        float d, x, y;
    };
    std::vector<Spot> spots;
    spots.reserve(xs.size() * ys.size());
    for (float x : xs) {
        // A mark wider than the room has right below room.left, so every x is dropped and the
        // fallback is returned.
        if (x < room.left || x > right) continue;
        for (float y : ys) {
            if (y < room.top || y > bottom) continue;
            // Measured from the unclamped want, so a wish outside the room still draws the mark
            // towards it.
            const float dx = x - want.left, dy = y - want.top;
            spots.push_back({dx * dx + dy * dy, x, y});
        }
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.d < b.d; });
    for (const Spot& s : spots)
        if (const ScreenRect r{s.x, s.y, w, h}; clear(r)) return r;
    return start;
}

namespace {
bool same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
}  // namespace

ScreenRect ClearPlace::operator()(const ScreenRect& want, const ScreenRect& room,
                                  const std::vector<ScreenRect>& taken) {
    // The lists are compared in order, so the same rectangles in another order cause a new search.
    if (known_ && same(want, want_) && same(room, room_) && taken.size() == taken_.size() &&
        std::equal(taken.begin(), taken.end(), taken_.begin(), same))
        return at_;
    at_ = place_clear(want, room, taken);
    want_ = want;
    room_ = room;
    taken_ = taken;
    known_ = true;
    return at_;
}

}  // namespace pf
