// What the fighting ants do alike: the turn to an enemy, the chase, the blow
// on its cooldown and the death the colony counts.
#include "ants/fighter.hpp"

#include "ants/strike.hpp"
#include "base/counts.hpp"
#include "colony/manager.hpp"

namespace ants {

void fighter::engage(pf::Object& self, pf::Object& enemy) {
    stat = kFighting;
    tr = enemy.pos();
    v = enemy.ref();
    self.face(tr);
}

bool fighter::chase(pf::Object& self) {
    if (pf::Object* enemy = v.get()) {
        tr = enemy->pos();
        self.face(tr);
    }
    return pf::distance(self.pos(), tr) < 0.5f;
}

void fighter::strike_on_cooldown(pf::Object& self, pf::Object& enemy, float cooldown) {
    dam -= pf::dt();
    if (dam <= 0) {
        strike::hit(self, enemy, damage, one, two, tree);
        dam = cooldown;
    }
}

bool fighter::fall(pf::Object& self, int code) {
    if (self.removing()) return false;  // counted once, whatever else this frame brings
    if (auto* colony = pf::find_behaviour<manager>("mi")) {
        colony->colm = counts::down(colony->colm);
        int& live = colony->kind(code).live;
        live = counts::down(live);
    }
    counts::bump("deadall");
    pf::remove(self);
    return true;
}

}  // namespace ants
