// The spider nest's clock: one spider at a time, sooner the larger the colony.
#include "enemies/phome.hpp"

#include <climits>

#include "base/counts.hpp"
#include "colony/manager.hpp"
#include "enemies/stored.hpp"

void phome::on_create() {
    t = enemies::stored_float("peet");
    col = pf::store_int("colp");
    // The anthill is built after the nest; a scene that left `mi` empty finds it here.
    if (!mi)
        if (pf::Object* a = pf::find("mi")) mi = a->ref();
}

void phome::on_tick() {
    t -= pf::dt();
    if (t > 0) return;
    if (b) pf::copy(b, obj().pos(), obj().rot());
    col = counts::up(col);  // a damaged save may hold the largest count
    pf::Object* a = mi.get();
    manager* colony = a ? a->get<manager>() : nullptr;
    const int colm = colony ? colony->colm : 0;
    if (colm < 80)
        t = static_cast<float>(pf::rnd(200, 359));
    else if (colm < 150)
        t = static_cast<float>(pf::rnd(80, 199));
    else
        t = static_cast<float>(pf::rnd(10, 149));
}
