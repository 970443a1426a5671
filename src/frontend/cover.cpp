/*
 * Gathers a snapshot of what stands on the screen and tests rectangles against it. cover_of_others
 * walks the engine's widgets once, dropping those that cannot cover anything, and Cover::over then
 * answers from the result alone. A Cover therefore describes the layout at the moment it was
 * gathered.
 */
#include "frontend/cover.hpp"

#include <algorithm>

namespace frontend {

namespace {

bool overlaps(const pf::ScreenRect& a, const pf::ScreenRect& b) {
    // Sharing up to half a pixel is no overlap: an edge at 100 against one at 99.6 shares 0.4.
    constexpr float kSlack = 0.5f;
    return std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left) > kSlack &&
           std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top) > kSlack;
}

// An object counts as within itself, so a widget in `own` is left out too.
bool within(const pf::Object& o, const pf::Object* up) {
    for (const pf::Object* p = &o; p; p = p->parent().get())
        if (p == up) return true;
    return false;
}

}  // namespace

bool Cover::over(const pf::ScreenRect& r) const {
    if (modal) return true;
    for (const pf::ScreenRect& c : rects)
        if (overlaps(c, r)) return true;
    return false;
}

Cover cover_of_others(pf::Engine& e, const std::vector<pf::Object*>& own,
                      const std::vector<pf::Object*>& skip) {
    Cover cover;
    for (const pf::Listed& l : e.widget_objects()) {
        pf::Object* o = l.o;
        if (!o->active() || o->removing()) continue;
        const pf::Widget& w = *o->widget;
        if (w.kind == pf::Widget::Kind::Text) continue;
        if (w.kind == pf::Widget::Kind::Panel && (w.background & 0xff) == 0 && !w.modal) continue;
        if (w.fill && !w.modal) continue;  // a root that fills the screen
        if (std::find(skip.begin(), skip.end(), o) != skip.end()) continue;
        bool mine = false;
        for (pf::Object* m : own) mine = mine || (m && within(*m, o)) || (m && within(*o, m));
        if (mine) continue;
        if (w.modal) {
            cover.modal = true;
            // Cover::over tests modal before rects, so the unfinished list does not matter.
            break;
        }
        cover.rects.push_back(e.widget_rect(*o));
    }
    return cover;
}

}  // namespace frontend
