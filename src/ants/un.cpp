// The scout's walk: wander, count discoveries, go home after four, and clear
// the cover pieces it touches for good (the store remembers them).
#include "ants/un.hpp"

#include "ants/motion.hpp"
#include "base/names.hpp"

void un::on_tick() {
    if (hom > 3) {
        stat = kReturning;
        motion::face_anthill(obj());
        hom = 0;
    }
    if (stat == kWandering) {
        s -= pf::dt();
        if (s < 0) {
            motion::random_heading(obj());
            s = pf::rndf(3, 12);
        }
    }
    motion::walk(obj(), speed);
}

void un::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kFood) {
        hom += 1;
        etpos = other.pos();
        e = 1;
    }
    if (tag == tags::kBorder) {
        motion::face_anthill(obj());
        stat = kReturning;
    }
    if (tag == tags::kInsect) vpos = other.ref();
    if (tag == tags::kHostileAnt) vpos = other.ref();
    if (tag == tags::kCover) {
        // Two scouts may touch one piece in the same step: it counts for both,
        // it is cleared once.
        pf::store_set(other.name(), 1);
        pf::remove(other);
        hom += 1;
    }
}
