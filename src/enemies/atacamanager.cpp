// The swarm scheduler: the first hive of a new game, a swarm every 400 to
// 649 s (five at most), and a swarm brought back that was on its way.
#include "enemies/atacamanager.hpp"

#include "enemies/roybee.hpp"
#include "enemies/stored.hpp"

void atacamanager::on_create() {
    one = enemies::stored_float("one77");
    colbee = pf::store_int("colbee77");
    colbh = pf::store_int("colbh77");
    const pf::Vec3 target = enemies::stored_place("vectx77", "vecty77");
    vect.x = target.x;
    vect.y = target.y;
    if (pf::store_int("ng") == 0 && BH) pf::copy(BH, bhvect, obj().rot());
    // The swarm's own creation hook moves it to its saved place.
    if (pf::store_int("vl999") == 1 && roy)
        pf::copy(roy, pos.size() > 2 ? pos[2] : obj().pos(), obj().rot());
}

void atacamanager::on_tick() {
    one -= pf::dt();
    if (one <= 0) {
        go();
        one = static_cast<float>(pf::rnd(400, 649));
    }
}

void atacamanager::go() {
    if (colbh > 4) return;
    colbh += 1;
    pf::store_set("colbh77", colbh);
    const float x = static_cast<float>(pf::rnd(-80, 79));
    const float y = static_cast<float>(pf::rnd(-40, 39));
    vect = pf::Vec3(x, y, 0);
    pf::store_set("vectx77", x);
    pf::store_set("vecty77", y);
    pf::Object* tpl = roy.get();
    if (!tpl) return;
    if (auto* swarm = tpl->get<roybee>()) swarm->nap = vect;
    const int d = pf::rnd(0, 3);
    pf::copy(roy, d < static_cast<int>(pos.size()) ? pos[size_t(d)] : obj().pos(), obj().rot());
}
