#include "frontend/minimap.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/names.hpp"
#include "frontend/cover.hpp"

namespace {

// The cover's columns and rows (none for a tiling that makes no sense).
int tiles_across(float half, float tile) {
    float n = tile > 0 ? std::ceil(2 * half / tile) : 0;
    return n > 0 && n <= 100000 ? int(n) : 0;
}
int cols_of(float halfw, float tile) {
    return tiles_across(halfw, tile);
}
int rows_of(float halfh, float tile) {
    return tiles_across(halfh, tile);
}

// The colony's kinds by tag, with the colour of their dots (the art's, lit a
// little so they read on the map's green).
struct Dot {
    const char* tag;
    uint32_t color;
};
constexpr Dot kAnts[] = {
    {tags::kScout, 0xe3a24cff},     // scouts
    {tags::kWorker, 0xa8733cff},    // workers
    {tags::kDefender, 0x8b3520ff},  // defenders
    {tags::kHunter, 0x2b2220ff},    // hunters
};

// The tile a point lies in, or -1 outside the meadow (or a point not on it
// at all). Within the meadow the columns and rows count from 0, where
// dropping the fraction is rounding down.
int tile_index(pf::Vec2 p, float halfw, float halfh, float tile, int cols, int rows) {
    const float c = (p.x + halfw) / tile, r = (p.y + halfh) / tile;
    if (!(c >= 0 && c < float(cols) && r >= 0 && r < float(rows))) return -1;
    return int(r) * cols + int(c);
}

}  // namespace

void minimap::read_cover() {
    const int cols = cols_of(halfw, tile), rows = rows_of(halfh, tile);
    covered.assign(size_t(cols) * size_t(rows), 0);
    pf::engine().each_tagged(tags::kCover, [&](pf::Object& o) {
        int i = tile_index(o.pos().xy(), halfw, halfh, tile, cols, rows);
        if (i >= 0) covered[size_t(i)] = 1;
    });
}

bool minimap::under_cover(pf::Vec2 p, int cols, int rows) const {
    int i = tile_index(p, halfw, halfh, tile, cols, rows);
    return i >= 0 && covered.size() == size_t(cols) * size_t(rows) && covered[size_t(i)];
}

void minimap::move_view(pf::Vec2 at) {
    pf::Object* c = cam.get();
    if (!c || !(halfw > 0) || !(halfh > 0)) return;
    pf::Object* m = map.get();
    if (!m || !m->widget) return;
    pf::ScreenRect r = pf::engine().widget_rect(*m);
    if (!(r.width > 0) || !(r.height > 0)) return;
    float x = -halfw + (at.x - r.left) / r.width * 2 * halfw;
    float y = halfh - (at.y - r.top) / r.height * 2 * halfh;
    c->set_pos({std::clamp(x, -panx, panx), std::clamp(y, -pany, pany), c->pos().z});
}

void minimap::on_tick() {
    pf::Engine& e = pf::engine();
    const pf::Input& in = e.input();
    const pf::Vec2 at{in.pointer.x, e.screen_h() - in.pointer.y};  // top-left origin
    stand_aside();
    pf::Object* m = map.get();
    const bool shown = m && m->widget && m->active();
    if (in.pointer_down) {
        // Only a press the map itself gets (nothing drawn over it there).
        dragging = shown && e.widget_rect(*m).contains(at.x, at.y) && !e.modal() &&
                   !e.button_at(at.x, at.y);
    }
    if (!shown) dragging = false;
    if (!in.pointer_held) dragging = false;
    if (dragging) move_view(at);
}

void minimap::on_gui() {
    pf::Engine& e = pf::engine();
    pf::Gui& g = e.gui();
    pf::Object* m = map.get();
    if (!m || !m->widget || !m->active()) return;
    const pf::ScreenRect r = e.widget_rect(*m);
    if (!(r.width > 2) || !(r.height > 2) || !(halfw > 0) || !(halfh > 0)) return;
    const float s = e.ui_scale();
    const float kx = r.width / (2 * halfw), ky = r.height / (2 * halfh);
    auto sx = [&](float x) { return r.left + (x + halfw) * kx; };
    auto sy = [&](float y) { return r.top + (halfh - y) * ky; };

    g.fill(r.left, r.top, r.width, r.height, kMeadow);
    // The cover, a run of covered tiles at a time.
    if (size_t n = e.count_tagged(tags::kCover); n != cover_seen) {
        read_cover();
        cover_seen = n;
    }
    const int cols = cols_of(halfw, tile), rows = rows_of(halfh, tile);
    for (int row = 0; row < rows && !covered.empty(); ++row)
        for (int c = 0; c < cols;) {
            if (!covered[size_t(row * cols + c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && covered[size_t(row * cols + end)]) ++end;
            // Whole pixels, so rows and runs meet without a line between them.
            float x0 = std::round(sx(-halfw + float(c) * tile));
            float x1 = std::round(sx(-halfw + float(end) * tile));
            float y1 = std::round(sy(-halfh + float(row) * tile));
            float y0 = std::round(sy(-halfh + float(row + 1) * tile));
            g.fill(x0, y0, x1 - x0, y1 - y0, kCover);
            c = end;
        }

    auto mark = [&](pf::Vec2 p, float size, uint32_t color) {
        float d = std::max(1.0f, size * s);
        g.fill(sx(p.x) - d / 2, sy(p.y) - d / 2, d, d, color);
    };
    auto each_seen = [&](const char* tag, float size, uint32_t color) {
        e.each_tagged(tag, [&](pf::Object& o) {
            pf::Vec2 p = o.pos().xy();
            if (!under_cover(p, cols, rows)) mark(p, size, color);
        });
    };
    if (pf::Object* hill = mi.get()) mark(hill->pos().xy(), 10, kAnthill);
    each_seen(tags::kHive, 8, kHive);
    if (pf::Object* nest = e.find("ph"); nest && !under_cover(nest->pos().xy(), cols, rows))
        mark(nest->pos().xy(), 8, kNest);
    for (const Dot& d : kAnts) each_seen(d.tag, 3, d.color);
    each_seen(tags::kInsect, 4, kEnemy);
    each_seen(tags::kHostileAnt, 4, kEnemy);

    // The camera's view, cut to the map.
    if (pf::Object* c = cam.get()) {
        pf::Vec3 a = e.screen_to_world(*c, {0, e.screen_h()});
        pf::Vec3 b = e.screen_to_world(*c, {e.screen_w(), 0});
        float x0 = std::clamp(sx(a.x), r.left, r.left + r.width);
        float x1 = std::clamp(sx(b.x), r.left, r.left + r.width);
        float y0 = std::clamp(sy(a.y), r.top, r.top + r.height);
        float y1 = std::clamp(sy(b.y), r.top, r.top + r.height);
        g.frame(x0, y0, x1 - x0, y1 - y0, kEdge, std::max(1.0f, 2 * s));
    }
    g.frame(r.left, r.top, r.width, r.height, kBounds, std::max(1.0f, 2 * s));
}

void minimap::toggle() {
    bool& on = compact ? opened : wanted;
    on = !on;
    stand_aside();
}

void minimap::stand_aside() {
    pf::Engine& e = pf::engine();
    e.layout();
    pf::Object* m = map.get();
    pf::Object* f = fold.get();
    pf::Object* c = centre.get();
    const std::vector<pf::Object*> own{m, f, c};
    // The raid arrow keeps clear of the map on its own; the next goal's line
    // steps aside for it.
    const std::vector<pf::Object*> skip{e.find_any("raid_arrow"), e.find_any("goal_next")};
    const frontend::Cover cover = frontend::cover_of_others(e, own, skip);
    auto place = [&](pf::Object* o, bool wanted_now) {
        if (!o || !o->widget) return;
        const bool on = wanted_now && !cover.over(e.widget_rect(*o));
        if (o->active_self() != on) o->set_active(on);
    };
    place(m, compact ? opened : wanted);
    place(f, true);
    place(c, true);
}

void minimap::home() {
    pf::Object* c = cam.get();
    pf::Object* hill = mi.get();
    if (!c || !hill) return;
    pf::Vec3 p = hill->pos();
    c->set_pos({std::clamp(p.x, -panx, panx), std::clamp(p.y, -pany, pany), c->pos().z});
}
