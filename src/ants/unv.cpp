// The defender's patrol: wander near the anthill, go home after six headings,
// chase what the alarm zone reports and fight what it touches.
#include "ants/unv.hpp"

#include <climits>

#include "ants/motion.hpp"
#include "ants/strike.hpp"
#include "base/counts.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"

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
            if (pf::Object* enemy = v.get()) {
                tr = enemy->pos();
                obj().face(tr);
            }
            if (pf::distance(obj().pos(), tr) < 0.5f) stat = kWandering;
            break;
        case kFighting: {
            pf::Object* enemy = v.get();
            if (!enemy) {
                stat = kWandering;
                return;
            }
            dam -= pf::dt();
            if (dam <= 0) {
                strike::hit(obj(), *enemy, dammage, one, two, tree);
                dam = 2;
            }
            return;
        }
        default:
            return;
    }
    motion::walk(obj(), speed);
}

void unv::die() {
    if (obj().removing()) return;  // counted once, whatever else this frame brings
    counts::bump("deadall");
    if (auto* colony = pf::find_behaviour<manager>("mi")) {
        colony->colm = counts::down(colony->colm);
        colony->colv = counts::down(colony->colv);
    }
    pf::remove(obj());
}

void unv::engage(pf::Object& enemy) {
    stat = kFighting;
    tr = enemy.pos();
    v = enemy.ref();
    obj().face(tr);
}

void unv::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kBorder) {
        stat = kReturning;
        motion::face_anthill(obj());
    }
    if (tag == tags::kInsect) engage(other);
    if (tag == tags::kHostileAnt) engage(other);
    if (tag == tags::kCover) {
        stat = kReturning;
        motion::face_anthill(obj());
    }
}
