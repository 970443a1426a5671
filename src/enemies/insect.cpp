// The enemy insects' one state machine. The kinds differ only in the rules of
// their `kind` (states, wander range, cooldowns, anthill damage, what follows
// a lost anthill, the carcass and the nest count lowered at death).
#include "enemies/insect.hpp"

#include <climits>

#include "ants/motion.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/counts.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/phome.hpp"
#include "frontend/sfx.hpp"

namespace enemies {

namespace {

/// Lowers the hit points of the ant an insect strikes: a defender, else a
/// worker, else a hunter.
void hurt_ant(pf::Object& ant, int amount) {
    const long long by = -static_cast<long long>(amount);
    if (auto* d = ant.get<unv>())
        d->hp = counts::sat_add(d->hp, by);
    else if (auto* w = ant.get<unr>())
        w->hp = counts::sat_add(w->hp, by);
    else if (auto* h = ant.get<unh>())
        h->hp = counts::sat_add(h->hp, by);
}

}  // namespace

void insect::insect_fields(pf::FieldVisitor& v) {
    v("hp", hp);
    v("stat", stat);
    v("ms", ms);
    v("dam", dam);
    v("speed", speed);
    v("s", s);
    v("m", m);
    v("one", one);
}

void insect::insect_tick(pf::Object& self, const kind& k, const pf::Ref& carcass) {
    if (hp <= 0) die(self, k, carcass);  // removed at the end of the frame: this tick goes on

    if (stat == kWandering) {
        motion::walk(self, speed);
        s += pf::dt();
        if (s > static_cast<float>(ms)) {
            motion::random_heading(self);
            s = 0;
            ms = pf::rnd(k.wander_lo, k.wander_hi);
        }
    } else if (stat == kFighting) {
        pf::Object* ant = m.get();
        if (!ant) {
            stat = k.march;  // the ant is gone: on to the anthill, whatever came before
            return;
        }
        dam -= pf::dt();
        if (dam <= 0) strike_ant(self, *ant, k);
    } else if (stat == k.march) {
        motion::face_anthill(self);
        motion::walk(self, speed);
    } else if (stat == kAttacking) {
        dam -= pf::dt();
        pf::Object* hill = m.get();
        if (!hill) {
            if (k.wander_when_anthill_lost) stat = kWandering;
        } else if (dam <= 0) {
            if (auto* colony = hill->get<manager>()) {
                colony->hp = counts::sat_add(colony->hp, -static_cast<long long>(k.anthill_damage));
                sfx::play("hurt");
            }
            dam = k.anthill_cooldown;
        }
    } else if (stat == kFlyingOn) {
        motion::walk(self, speed);
    }
    // the idle state and any other value: nothing
}

void insect::insect_enter(pf::Object& self, pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kDefender || tag == tags::kWorker || tag == tags::kHunter) {
        if (stat != kAttacking) {
            m = other.ref();
            stat = kFighting;
        }
    } else if (tag == tags::kBorder) {
        motion::face_anthill(self);
        stat = kFlyingOn;
    } else if (tag == tags::kAnthillArea) {
        pf::Object* mi = pf::find("mi");
        m = mi ? mi->ref() : pf::Ref{};
        stat = kAttacking;
    }
}

void insect::die(pf::Object& self, const kind& k, const pf::Ref& carcass) {
    if (self.removing()) return;  // counted once, whatever else this frame brings
    counts::bump("killins");
    sfx::play("die");
    switch (k.carcass) {
        case Carcass::Upright:
            self.set_rot(0);
            if (carcass) pf::copy(carcass, self.pos(), 0);
            break;
        case Carcass::Turned:
            if (carcass) pf::copy(carcass, self.pos(), self.rot());
            break;
        case Carcass::None:
            break;
    }
    switch (k.counter) {
        case Counter::Bees:
            if (auto* swarms = pf::find_behaviour<atacamanager>("EventSystem"))
                swarms->colbee = counts::sat_add(swarms->colbee, -1);
            break;
        case Counter::Spiders:
            if (auto* nest = pf::find_behaviour<phome>("ph"))
                nest->col = counts::sat_add(nest->col, -1);
            break;
        case Counter::None:
            break;
    }
    pf::remove(self);
}

void insect::strike_ant(pf::Object& self, pf::Object& ant, const kind& k) {
    motion::hit_marker(1, ant.pos(), self.rot(), one, {}, {});
    hurt_ant(ant, 1);
    sfx::play("hit");
    dam = k.ant_cooldown;
}

}  // namespace enemies
