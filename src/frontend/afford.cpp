/*
 * Each tick makes two passes over the paired entries of `bt` and `what`. The first answers a press
 * from the prices and food store kept at the previous tick; the second asks price_of for current
 * prices, repaints, and refills `seen` and `was`. Swapping them would judge a press by figures
 * newer than those it met.
 */
#include "frontend/afford.hpp"

#include <algorithm>

#include "colony/manager.hpp"

namespace {
manager* colony(const pf::Ref& mi) {
    pf::Object* o = mi.get();
    return o ? o->get<manager>() : nullptr;
}
}  // namespace

int afford::price_of(int price) const {
    const manager* c = colony(mi);
    if (!c) return -1;
    // Level 2 is the top: level 1 gives the upgrade price, level 2 gives -1.
    auto level = [](int lvl, int p) { return lvl > 1 ? -1 : p; };
    switch (price) {
        case kScout:
            return c->scouts.price;
        case kWorker:
            return c->workers.price;
        case kDefender:
            return c->defenders.price;
        case kHunter:
            return c->hunters.price;
        case kScoutLevel:
            return level(c->scouts.level, c->scouts.upprice);
        case kWorkerLevel:
            return level(c->workers.level, c->workers.upprice);
        case kDefenderLevel:
            return level(c->defenders.level, c->defenders.upprice);
        case kHunterLevel:
            return level(c->hunters.level, c->hunters.upprice);
        case kHome2:
            return manager::kHomeUpPrice;
        case kHome3:
            return manager::kHomeUp2Price;
        default:
            return -1;
    }
}

void afford::on_tick() {
    const manager* c = colony(mi);
    if (!c) return;
    const size_t n = std::min(bt.size(), what.size());
    // Must come before the repaint below: once a caption is in the warning colour, that would be
    // kept as its normal one.
    if (normal.size() != n) {
        normal.assign(n, 0);
        for (size_t i = 0; i < n && i < cap.size(); ++i)
            if (pf::Object* o = cap[i].get(); o && o->widget) normal[i] = o->widget->color;
    }
    seen.resize(n, -1);

    // A press since the last tick on a button the store could not pay then.
    pf::Object* pressed = pf::engine().pressed_button().get();
    for (size_t i = 0; pressed && i < n; ++i) {
        // With price 6 and `was` 10 no notice appears, even if the purchase has already left 4 in
        // the store.
        if (bt[i].get() != pressed || seen[i] < 0 || seen[i] <= was) continue;
        if (pf::Object* o = note.get(); o && o->widget && pressed->widget) {
            o->widget->text = "Need " + std::to_string(seen[i] - was) + " more food";
            // Just above the button, as wide as it or a little wider.
            pf::ScreenRect r = pf::engine().widget_rect(*pressed);
            float s = pf::engine().ui_scale();
            // Pixels become widget units through `s`: a button at left 100, width 200, scale 2
            // spans 50 to 150, so a 120 wide notice starts at 40.
            float w = std::max(o->widget->w, r.width / s);
            o->widget->ax = o->widget->ay = 0;
            o->widget->x = (r.left + r.width / 2) / s - w / 2;
            o->widget->y = r.top / s - o->widget->h - 4;
            o->set_active(true);
            t = kNoteSeconds;
        }
    }

    for (size_t i = 0; i < n; ++i) {
        int p = price_of(what[i]);
        // A price of -1 is not above a store of 0 or more, so an entry not for sale is dimmed
        // without the warning colour.
        bool short_of = p > c->eat;
        if (pf::Object* b = bt[i].get(); b && b->widget) {
            b->widget->dimmed = p < 0 || short_of;
            if (i < lbl.size() && !lbl[i].empty())
                b->widget->text = p < 0 ? lbl[i] : lbl[i] + " " + std::to_string(p);
            if (i < cap.size() && !cap[i]) b->widget->color = short_of ? kWarning : 0;
        }
        if (i < cap.size())
            if (pf::Object* o = cap[i].get(); o && o->widget)
                o->widget->color = short_of ? kWarning : normal[i];
        seen[i] = p;
    }
    was = c->eat;

    if (t > 0) {
        t -= pf::engine().real_dt();
        if (t <= 0) pf::show(note, false);
    }
}
