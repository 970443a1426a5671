/*
 * Builds a populated world once, reduces it to the keys and values of its store, and starts fresh
 * engines from that list. The first half loads the world scene, swaps its objects for the
 * requested numbers of template copies, and has the scene's own writer save them. The second half
 * puts the list into a store before loading the same scene, because the load is what restores the
 * objects.
 */
#include "meadow_fixture.hpp"

#include <algorithm>

#include "colony/manager.hpp"
#include "persistence/adm.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace bench {

namespace {
// The meadow's inner area, where the copies are spread (world units).
constexpr int kXLo = -38, kXHi = 36, kYLo = -18, kYHi = 16;

// Rounds to the nearest whole number, halves up, then lifts zero to one: 50 by 4 is 52 / 4 = 13,
// and 3 by 10 is 8 / 10 = 0, so 1. The divisor must not be zero.
int part(int whole, int divisor) {
    return std::max(1, (whole + divisor / 2) / divisor);
}
}  // namespace

Sizes sizes(int d) {
    // Values are matched to the fields by position, so this order must follow the declaration of
    // Sizes.
    return {part(400, d), part(800, d), part(400, d), part(400, d), part(300, d),
            part(20, d),  part(100, d), part(50, d),  part(5, d),   part(3, d)};
}

adm* snapshot_object(pf::Engine& e) {
    for (pf::Object* o : e.objects())
        if (adm* a = o->get<adm>()) return a;
    return nullptr;
}

Snapshot make_snapshot(const Sizes& s, uint64_t seed) {
    pf::EngineConfig cfg;
    cfg.seed = seed;
    pf::Engine e(std::move(cfg));
    scenes::register_all(e);
    // A game past its start: the tutorial was shown and the first hive is out.
    keys::write_new_game();
    pf::store_set("newgame78", 1);
    pf::store_set("ng", 1);
    e.load_scene_now(scenes::kWorld);
    adm* a = snapshot_object(e);
    manager* c = pf::find_behaviour<manager>("mi");
    // Without the writer or the manager the result is an empty list.
    if (!a || !c) return {};

    auto spread = [&](const pf::Ref& tpl, int n) {
        for (int i = 0; i < n; ++i)
            pf::copy(tpl, {float(pf::rnd(kXLo, kXHi)), float(pf::rnd(kYLo, kYHi)), 0},
                     float(pf::rnd(0, 359)));
    };
    // The starting colony is replaced by the benchmark's.
    for (const char* tag : {"m", "mr", "mv", "mh", "e", "en", "v", "antv", "bh", "sot"})
        e.each_tagged(tag, [](pf::Object& o) { pf::remove(o); });
    // Removals take effect in a frame, so a zero-length one runs before the new copies are made.
    e.frame(0);
    spread(a->m, s.scouts);
    spread(a->mr, s.workers);
    spread(a->mv, s.defenders);
    spread(a->mh, s.hunters);
    const pf::Ref* insects[] = {&a->bee, &a->clop, &a->pav};
    for (int i = 0; i < s.insects; ++i) spread(*insects[i % 3], 1);
    spread(a->antv, s.hostile);
    for (int i = 0; i < s.food; ++i) spread(i % 2 ? a->jagadka : a->mash, 1);
    for (int i = 0; i < s.carcasses; ++i) spread(i % 2 ? a->eatp : a->eatb, 1);
    spread(a->bh, s.hives);
    spread(a->sot, s.honeycombs);
    e.run_creation_hooks();
    // Set after the creation hooks and before the write, so the saved counts match the copies made
    // above.
    c->scouts.live = s.scouts;
    c->workers.live = s.workers;
    c->defenders.live = s.defenders;
    c->hunters.live = s.hunters;
    c->colm = s.ants();
    a->write();
    e.store().commit();
    return e.store().all();
}

void fill(pf::Store& store, const Snapshot& snap) {
    for (const auto& [k, v] : snap) {
        if (v.is_float)
            store.set_float(k, v.f);
        else
            store.set_int(k, v.i);
    }
    store.commit();
}

std::unique_ptr<pf::Engine> world(const Snapshot& snap, int settle,
                                  std::unique_ptr<pf::Store> store) {
    pf::EngineConfig cfg;
    cfg.seed = 11;
    cfg.store = std::move(store);
    auto e = std::make_unique<pf::Engine>(std::move(cfg));
    scenes::register_all(*e);
    fill(e->store(), snap);
    e->load_scene_now(scenes::kWorld);
    for (int i = 0; i < settle; ++i) e->frame(kFrame);
    return e;
}

}  // namespace bench
