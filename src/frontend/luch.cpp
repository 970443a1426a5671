/*
 * Counts entrance taps in the store, attempts an advert when the count passes its limit, and opens
 * the home panel without waiting for the result.
 */
#include "frontend/luch.hpp"

#include "base/counts.hpp"
#include "colony/manager.hpp"
#include "frontend/advert.hpp"

void luch::open() {
    s = counts::up(pf::store_int("l"));
    pf::store_set("l", s);
    if (s <= kTapsBetween) return;
    s = 0;
    // Reset before the attempt, so an advert that fails also starts a new count.
    pf::store_set("l", 0);
    // The callback holds a reference instead of `this`, as the entrance may be gone when the
    // result comes.
    advert::attempt([who = self()](pf::AdResult r) {
        if (pf::Object* o = who.get())
            if (luch* b = o->get<luch>()) return b->HandleShowResult(r);
        advert::log_result(r);
    });
}

void luch::on_tap() {
    open();
    if (manager* m = pf::find_behaviour<manager>("mi")) {
        m->openshop = true;
        m->offgui = true;
        m->homeopen();
    }
}

void luch::on_tick() {
    if (ng) pf::engine().store().wipe();
}

void luch::HandleShowResult(pf::AdResult result) {
    advert::log_result(result);
}
