/*
 * Stores three flags once at creation, then reapplies the time scale every tick unless d is set.
 */
#include "persistence/time.hpp"

namespace persistence {

void time::on_create() {
    pf::store_set("newgame78", 0);
    pf::store_set("ng", 1);
    pf::store_set("sav", 0);
}

void time::on_tick() {
    if (!d) pf::set_timescale(static_cast<float>(t));
}

}  // namespace persistence
