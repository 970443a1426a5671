// The fixed order in which a blow finds its victim's behaviour: a bee, a
// spider, a bedbug, a hostile ant. An object that is none of them takes no
// damage (a marker still shows the blow).
#include "ants/strike.hpp"

#include "ants/motion.hpp"
#include "base/counts.hpp"
#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"

namespace strike {

int* enemy_hp(pf::Object& victim) {
    if (auto* b = victim.get<bee>()) return &b->hp;
    if (auto* p = victim.get<pav>()) return &p->hp;
    if (auto* c = victim.get<clop>()) return &c->hp;
    if (auto* a = victim.get<antv>()) return &a->hp;
    return nullptr;
}

bool hit(pf::Object& striker, pf::Object& victim, int amount, const pf::Ref& one,
         const pf::Ref& two, const pf::Ref& tree) {
    motion::hit_marker(amount, victim.pos(), striker.rot(), one, two, tree);
    int* hp = enemy_hp(victim);
    if (!hp) return false;
    *hp = counts::sat_add(*hp, -static_cast<long long>(amount));
    return true;
}

}  // namespace strike
