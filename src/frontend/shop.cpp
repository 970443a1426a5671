#include "frontend/shop.hpp"

#include <algorithm>

#include "colony/manager.hpp"

// A missing manager counts as not upgraded, so the notes stay. The field `manager` hides the
// type's name here, hence `::manager`.
bool shop::upgraded() const {
    pf::Object* o = manager.get();
    ::manager* m = o ? o->get<::manager>() : nullptr;
    return m && m->lvlhome > 1;
}

void shop::on_tick() {
    // A frame missed: the shop was out of sight, and a page opened before
    // that is closed; one the player has just opened stays.
    const uint64_t now = pf::engine().frame_count();
    if (seen != 0 && now > seen + 1 && opened <= seen) close();
    seen = now;
}

void shop::open(const pf::Ref& panel) {
    opened = pf::engine().frame_count();
    for (const pf::Ref* p : {&p1, &p2, &p3}) pf::show(*p, false);
    pf::show(bt1, false);
    pf::show(bt2, false);
    pf::show(bt3, false);
    pf::show(panel, true);
    pf::show(btclose, true);
    pf::show(btexit, false);
}

void shop::c1() {
    open(p1);
    if (upgraded()) pf::show(phuner, false);
}

void shop::c2() {
    open(p2);
    if (upgraded()) pf::show(phuner2, false);
}

void shop::c3() {
    open(p3);
}

void shop::close() {
    pf::show(p1, false);
    pf::show(p2, false);
    pf::show(p3, false);
    pf::show(bt1, true);
    pf::show(bt2, true);
    pf::show(bt3, true);
    pf::show(btclose, false);
    pf::show(btexit, true);
}

void shop::build() {
    close();
    ::manager* m = nullptr;
    if (pf::Object* o = manager.get()) m = o->get<::manager>();
    pf::Object* home = m ? m->home.get() : nullptr;
    if (!home) return;
    if (!home->active()) m->homeopen();
    // Scrolled to its end, where the anthill's next level is offered; the
    // panel is arranged for this screen first, so its height is known.
    pf::engine().layout();
    for (const pf::Ref& r : home->children())
        if (pf::Object* b = r.get(); b && b->widget && b->widget->scrolls)
            b->widget->scroll = std::max(0.0f, b->widget->content_h - b->widget->h);
}
