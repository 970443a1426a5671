// A swarm on its way: straight to the target, a wait there, then a hive. Its
// progress goes into the store every frame so a restart brings it back.
#include "enemies/roybee.hpp"

#include "ants/motion.hpp"
#include "enemies/stored.hpp"

void roybee::on_create() {
    if (obj().anim) obj().anim->enabled = false;
    if (pf::store_int("vl999") == 1) {
        t = enemies::stored_float("t999");
        obj().set_pos(enemies::stored_place("px999", "py999"));
    }
    const pf::Vec3 target = enemies::stored_place("vectx77", "vecty77");
    nap.x = target.x;
    nap.y = target.y;
    obj().face(nap);
}

void roybee::on_tick() {
    pf::store_set("vl999", 1);
    const pf::Vec3 at = obj().pos();
    if (pf::distance(at, nap) > 1) {
        pf::store_set("px999", at.x);
        pf::store_set("py999", at.y);
        motion::walk(obj(), static_cast<float>(speed));
        return;
    }
    pf::store_set("t999", t);
    if (obj().anim) obj().anim->enabled = true;
    t -= pf::dt();
    if (t < 0 && !obj().removing()) {
        pf::store_set("t999", 10.0f);
        pf::store_set("vl999", 0);
        obj().set_rot(0);
        if (beeh) pf::copy(beeh, obj().pos(), 0);
        pf::remove(obj());
    }
}
