// The hunter's day: one state machine in `stat`, with `statz` remembering what
// to go back to after a fight (the march or the siege it interrupted).
#include "ants/unh.hpp"

#include <climits>
#include <string_view>

#include "ants/motion.hpp"
#include "ants/un.hpp"
#include "base/counts.hpp"
#include "base/names.hpp"
#include "enemies/beehome.hpp"
#include "expedition/antreid.hpp"

// Each tick settles death first and then runs the step `stat` selects, while contacts change
// `stat` between ticks. A wandering hunter can take over a scout's remembered enemy, and touching
// an enemy turns the chase into a fight. An expedition goes through mustering, waiting and
// marching to a siege of the hive marked on `antreid`. Fights and sieges end when `v` or `anthom`
// goes empty, and both share the cooldown `dam`. States are also compared by size, so their
// numeric order matters.
void unh::on_create() {
    if (pf::Object* e = pf::engine().find_any("EventSystem")) even = e->ref();
}

void unh::on_tick() {
    if (hp < 1) die();
    switch (stat) {
        case kWandering:
            wander();
            break;
        case kReturning:
            if (statz == kBesieging) stat = kBesieging;
            move();
            break;
        case kChasing:
            if (chase(obj())) stat = kWandering;
            move();
            break;
        case kFighting:
            fight();
            break;
        case kMustering:
            muster();
            break;
        case kWaiting:
            wait_at_gathering_point();
            break;
        case kMarching:
            march();
            break;
        case kBesieging:
            besiege();
            break;
        default:
            break;
    }
}

// Dies at the frame tick that finds it without hit points; the rest of this
// tick still runs, the object goes at the end of the frame.
void unh::die() {
    if (!fall(obj(), 4)) return;  // counted once, even if a second tick came first
    if (stat >= kMustering)
        if (antreid* org = even ? even->get<antreid>() : nullptr)
            org->colgot = counts::sat_add(org->colgot, -1);
}

void unh::wander() {
    s -= pf::dt();
    if (s < 0) {
        // Counting from 0, five expiries give random headings and the sixth turns the hunter home.
        // The increment below also runs after the reset, so the next round starts at 1 and has
        // four random headings.
        if (collll > 4) {
            face_anthill();
            collll = 0;
            stat = kReturning;
        } else {
            motion::random_heading(obj());
        }
        collll += 1;
        s = pf::rndf(1, 5);
    }
    move();
}

void unh::fight() {
    if (!v) {
        face_anthill();
        stat = kReturning;
        if (anthom) {
            if (statz > kFighting)
                stat = statz;
            else
                statz = kMarching;
        }
        return;
    }
    strike_on_cooldown(obj(), *v, 2);
}

void unh::muster() {
    if (!marked_hive()) stat = kWandering;
    obj().face(vk);
    move();
    if (pf::distance(obj().pos(), vk) < 0.5f) {
        t = 2;
        stat = kWaiting;
    }
}

void unh::wait_at_gathering_point() {
    update_hive();
    if (!marked_hive() && !anthom) stat = kWandering;
    move();
    t -= pf::dt();
    // A quarter turn about every 2 s while walking makes a square around the gathering point, one
    // lap in roughly 8 s.
    if (t < 0) {
        obj().turn(90);
        t = 2;
    }
}

void unh::march() {
    update_hive();
    if (pf::Object* hive = anthom.get()) {
        obj().face(hive->pos());
        move();
    } else {
        face_anthill();
        stat = kReturning;
    }
}

void unh::besiege() {
    update_hive();
    pf::Object* hive = anthom.get();
    if (!hive) {
        face_anthill();
        stat = kReturning;
        statz = kReturning;
        return;
    }
    dam -= pf::dt();
    if (dam <= 0) {
        motion::hit_marker(damage, hive->pos(), obj().rot(), one, two, tree);
        if (beehome* b = hive->get<beehome>())
            b->hp = counts::sat_add(b->hp, -static_cast<long long>(damage));
        dam = 2;
    }
}

pf::Ref unh::marked_hive() const {
    antreid* org = even ? even->get<antreid>() : nullptr;
    return org && org->beehom ? org->beehom : pf::Ref{};
}

void unh::update_hive() {
    // An empty mark leaves `anthom` alone, so a march or siege goes on against the known hive
    // after its mark is cleared.
    if (pf::Ref hive = marked_hive()) anthom = hive;
}

void unh::face_anthill() {
    motion::face_anthill(obj());
}

void unh::move() {
    motion::walk(obj(), speed);
}

void unh::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kBorder) {
        if (statz < stat) statz = stat;
        face_anthill();
    }
    if (tag == tags::kHive) lock_on_hive(other);
    if (tag == tags::kInsect) {
        if (statz < stat) statz = stat;
        engage(obj(), other);
    }
    if (tag == tags::kHostileAnt) {
        statz = stat;
        engage(obj(), other);
    }
    if (tag == tags::kScout && (stat == kWandering || stat == kReturning)) {
        if (un* scout = other.get<un>()) {
            if (pf::Object* enemy = scout->vpos.get()) {
                stat = kChasing;
                v = enemy->ref();
                tr = enemy->pos();
                obj().face(tr);
            }
        }
    }
    if (tag == tags::kCover) {
        // A march stopped by the cover is why an attack fails: the player is told.
        if (stat == kMarching)
            if (pf::Object* ev = even.get())
                if (antreid* a = ev->get<antreid>()) a->cover_stop();
        stat = kReturning;
        face_anthill();
    }
}

// A hunter already overlapping a hive when the march starts locks on too.
void unh::on_stay(pf::Object& other) {
    if (std::string_view(other.tag()) == tags::kHive) lock_on_hive(other);
}

void unh::lock_on_hive(pf::Object& hive) {
    // Contact repeats while the hunter overlaps the hive; after the first lock `stat` is no longer
    // kMarching, so later calls do nothing.
    if (stat != kMarching) return;
    anthom = hive.ref();
    stat = kBesieging;
}
