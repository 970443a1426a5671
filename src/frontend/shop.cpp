/*
 * Swaps the menu buttons for one sub-panel and back. close() hides all three sub-panels, so it
 * needs no record of which was open.
 */
#include "frontend/shop.hpp"

#include "colony/manager.hpp"

// A missing manager counts as not upgraded, so the notes stay. The field `manager` hides the
// type's name here, hence `::manager`.
bool shop::upgraded() const {
    pf::Object* o = manager.get();
    ::manager* m = o ? o->get<::manager>() : nullptr;
    return m && m->lvlhome > 1;
}

void shop::open(const pf::Ref& panel) {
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
