// The scout's walk: wander, count discoveries, go home after four, and clear
// the cover pieces it touches for good (the store remembers them).
#include "ants/un.hpp"

#include "ants/motion.hpp"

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
    if (tag == "e") {
        hom += 1;
        etpos = other.pos();
        e = 1;
    }
    if (tag == "b") {
        motion::face_anthill(obj());
        stat = kReturning;
    }
    if (tag == "v") vpos = other.ref();
    if (tag == "antv") vpos = other.ref();
    if (tag == "open") {
        // Two scouts may touch one piece in the same step: it counts for both,
        // it is cleared once.
        pf::store_set(other.name(), 1);
        pf::remove(other);
        hom += 1;
    }
}
