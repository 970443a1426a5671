// The worker's day: wander, bite, carry home, go back to the spot, and fight
// what stands in the way. The colony's contact stay takes the load.
#include "ants/unr.hpp"

#include <climits>

#include "ants/motion.hpp"
#include "ants/un.hpp"
#include "base/counts.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"

// Runs a worker as four states in `stat`: the tick walks it or lets it strike, and contacts pick
// the next state. The heading is set once, when a state begins, and walking just keeps to it. A
// bite fills `grz`, stores the food's position in `tr` and turns the worker home; while wandering
// it can also take `tr` from a scout or another worker. Biting needs `grz` at 0, so a loaded
// worker passes further food by.
void unr::on_create() {
    if (grz > 0) motion::face_anthill(obj());
}

void unr::on_tick() {
    if (hp <= 0) die();  // removed at the end of the frame: this tick goes on
    switch (stat) {
        case kWandering:
            motion::walk(obj(), speed);
            s -= pf::dt();
            if (s < 0) {
                motion::random_heading(obj());
                s = pf::rndf(1.5f, 8);
            }
            break;
        case kGoingHome:
            motion::walk(obj(), speed);
            break;
        case kGoingToFood:
            motion::walk(obj(), speed);
            // Touching food normally ends this walk through a bite. Reaching the spot unfed means
            // wandering again, homeward first, until what is left of `s` runs out.
            if (pf::distance(obj().pos(), tr) < 0.5f) {
                motion::face_anthill(obj());
                stat = kWandering;
            }
            break;
        case kFighting:
            fight();
            break;
        default:
            break;
    }
}

void unr::die() {
    fall(obj(), 2);
}

void unr::fight() {
    pf::Object* enemy = v.get();
    // The enemy is looked up anew each tick, so a fight ends here once the reference comes back
    // empty, with or without a load to carry.
    if (!enemy) {
        motion::face_anthill(obj());
        stat = kGoingHome;
        return;
    }
    strike_on_cooldown(obj(), *enemy, 5);
}

void unr::bite(pf::Object& food, int& food_hp) {
    motion::hit_marker(eatdamm, obj().pos(), obj().rot(), one, two, tree);
    motion::face_anthill(obj());
    pf::show(et, true);
    tr = food.pos();
    stat = kGoingHome;
    // The load is the full `eatdamm` even if less was left: a bite of 3 on 1 hit point carries 3
    // and leaves -2, hence the callers' tests for below 1.
    grz = eatdamm;
    food_hp = counts::sat_add(food_hp, -static_cast<long long>(eatdamm));
}

void unr::bite_food(pf::Object& food) {
    auto* item = food.get<eat>();
    if (!item) return;
    bite(food, item->hp);
    if (item->hp < 1) {
        // `col` drops once per item used up, not per bite; carcasses leave it alone.
        if (auto* colony = pf::find_behaviour<manager>("mi"))
            colony->col = counts::sat_add(colony->col, -1);
        pf::remove(food);
        return;
    }
    const int hp_left = item->hp;
    std::string picture;
    if (food.name() == variants::kBerryCopy) {
        if (hp_left == 4) picture = e1;
        if (hp_left <= 3) picture = e2;
    } else {
        if (hp_left == 6 || hp_left == 7) picture = e3;
        if (hp_left <= 4) picture = e4;
    }
    // Between thresholds `picture` stays empty and the old one is kept, as at 5 hit points for
    // food other than the berry.
    if (!picture.empty() && food.sprite) food.sprite->picture = picture;
}

void unr::bite_carcass(pf::Object& food) {
    auto* item = food.get<eat>();
    if (!item) return;
    bite(food, item->hp);
    if (item->hp < 1) {
        pf::remove(food);
        return;
    }
    const int hp_left = item->hp;
    std::string picture;
    if (food.name() == variants::kBugCarcassCopy) {
        if (hp_left == 5 || hp_left == 6) picture = e5;
        if (hp_left <= 4) picture = e6;
    } else {
        if (hp_left >= 9 && hp_left <= 14) picture = e7;
        if (hp_left <= 8) picture = e8;
    }
    if (!picture.empty() && food.sprite) food.sprite->picture = picture;
}

void unr::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    // This holds in any state, so even a fighting worker turns home; `grz` and `tr` are untouched.
    if (tag == tags::kBorder) {
        stat = kGoingHome;
        motion::face_anthill(obj());
    }
    // Food that another bite has already eaten up this frame, or an emptied
    // honeycomb waiting for its own tick to go, has nothing left to give.
    if (tag == tags::kFood && grz == 0 && !other.removing()) bite_food(other);
    if (tag == tags::kHoneycomb && grz == 0 && !other.removing()) {
        if (auto* comb = other.get<sot>(); comb && comb->hp > 0) bite(other, comb->hp);
    }
    if (tag == tags::kCarcass && grz == 0 && !other.removing()) bite_carcass(other);
    // Only a wandering worker listens, so a report can't divert one that is fighting or heading
    // home.
    if (tag == tags::kScout && stat == kWandering) {
        if (auto* scout = other.get<un>(); scout && scout->e == 1) {
            stat = kGoingToFood;
            tr = scout->etpos;
            obj().face(tr);
        }
    }
    if (tag == tags::kInsect) engage(obj(), other);
    if (tag == tags::kHostileAnt) engage(obj(), other);
    if (tag == tags::kWorker && stat == kWandering) {
        if (auto* mate = other.get<unr>(); mate && mate->grz == 1) {
            tr = mate->tr;
            obj().face(tr);
            stat = kGoingToFood;
        }
    }
    if (tag == tags::kCover) {
        stat = kGoingHome;
        motion::face_anthill(obj());
    }
}
