// The benchmarks' meadow: a colony of a given size built in the real world
// scene, saved by the snapshot writer `adm`, and read back by its reader when
// the world scene loads from that store. Sizes are the largest colony the
// rules allow and fractions of it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.hpp"

struct adm;

namespace bench {

/// How many objects of each kind the meadow holds.
struct Sizes {
    int scouts, workers, defenders, hunters;  // colony ants
    int insects;                              // bees, bedbugs and spiders, in turn
    int hostile;                              // hostile ants
    int food, carcasses, hives, honeycombs;
    int ants() const { return scouts + workers + defenders + hunters; }
};

/// The largest colony (2,000 ants) and its meadow, divided by `divisor`
/// (1, 4, 10); every kind keeps at least one object.
Sizes sizes(int divisor);

/// Keys and values of the store after the snapshot writer saved such a meadow.
using Snapshot = std::vector<std::pair<std::string, pf::StoreValue>>;
Snapshot make_snapshot(const Sizes& s, uint64_t seed = 7);

/// Writes a snapshot into a store (then commits it).
void fill(pf::Store& store, const Snapshot& snap);

/// An engine with the game's scenes, its store holding `snap`, the world
/// scene loaded (the meadow restored) and `settle` frames run.
std::unique_ptr<pf::Engine> world(const Snapshot& snap, int settle = 60,
                                  std::unique_ptr<pf::Store> store = nullptr);

/// One frame of the game's default rate.
inline constexpr float kFrame = 1.0f / 60;

/// The snapshot object's behaviour in the loaded world (or null).
adm* snapshot_object(pf::Engine& e);

}  // namespace bench
