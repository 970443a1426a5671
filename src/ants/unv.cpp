// The defender's patrol: wander near the anthill, go home after six headings,
// chase what the alarm zone reports and fight what it touches.
#include "ants/unv.hpp"

#include <climits>

#include "ants/motion.hpp"
#include "base/names.hpp"

void unv::on_tick() {
    if (pov > 5) {
        stat = kReturning;
        motion::face_anthill(obj());
        pov = 0;
    }
    if (hp <= 0) die();  // removed at the end of the frame: this tick goes on (it may still strike)
    switch (stat) {
        case kWandering:
            s -= pf::dt();
            if (s < 0) {
                motion::random_heading(obj());
                s = pf::rndf(4, 10);
                pov += 1;
            }
            break;
        case kReturning:
            break;
        case kChasing:
            if (chase(obj())) stat = kWandering;
            break;
        case kFighting: {
            pf::Object* enemy = v.get();
            if (!enemy) {
                stat = kWandering;
                return;
            }
            strike_on_cooldown(obj(), *enemy, 2);
            return;
        }
        default:
            return;
    }
    motion::walk(obj(), speed);
}

void unv::die() {
    fall(obj(), 3);
}

void unv::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kBorder) {
        stat = kReturning;
        motion::face_anthill(obj());
    }
    if (tag == tags::kInsect) engage(obj(), other);
    if (tag == tags::kHostileAnt) engage(obj(), other);
    if (tag == tags::kCover) {
        stat = kReturning;
        motion::face_anthill(obj());
    }
}
