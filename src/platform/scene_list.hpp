// A list the frame walks instead of the whole scene: the scene objects that
// have some part or hook (a collider, an animation, a tick, a GUI pass), in
// creation order, one entry an object or one a behaviour. Objects made since
// it was last brought up to date join at the end, since they are the
// newest; a new scene, or a part or hook given or taken away by game code,
// has it made again from the whole scene. Removed objects leave it by their
// creation numbers, without the objects that stay being read.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/object.hpp"

namespace pf {

/// One entry of a SceneList that needs nothing but its object.
struct Listed {
    uint64_t serial;  ///< the object's creation number
    Object* o;
};

/// Takes out of `entries` (in creation order) those whose creation numbers
/// are in `gone` (sorted): the entries before the first of them stay as they
/// are, and the rest are matched against `gone` in one walk.
template <class Entry>
void erase_gone(std::vector<Entry>& entries, const std::vector<uint64_t>& gone) {
    if (gone.empty()) return;
    assert(std::is_sorted(entries.begin(), entries.end(),
                          [](const Entry& a, const Entry& b) { return a.serial < b.serial; }));
    auto out = std::lower_bound(entries.begin(), entries.end(), gone.front(),
                                [](const Entry& l, uint64_t s) { return l.serial < s; });
    auto g = gone.begin();
    for (auto in = out; in != entries.end(); ++in) {
        while (g != gone.end() && *g < in->serial) ++g;
        if (g != gone.end() && *g == in->serial) continue;
        *out++ = *in;
    }
    entries.erase(out, entries.end());
}

template <class Entry>
struct SceneList {
    std::vector<Entry> entries;  ///< in creation order; each has the object's `serial`
    std::vector<Object*> fresh;  ///< scene objects made since the list was brought up to date
    bool whole = false;          ///< false: make the list again from the scene
    uint64_t made = 0;           ///< how many times the list was made again

    /// Brings the list up to date with `scene` (every scene object in
    /// creation order): `take(Object&)` appends what an object brings.
    template <class Take>
    void bring_up(const std::vector<Object*>& scene, Take take) {
        if (!whole) {
            entries.clear();
            for (Object* o : scene) take(*o);
            whole = true;
            ++made;
        } else {
            for (Object* o : fresh) take(*o);
        }
        fresh.clear();
    }

    /// Takes out the objects of `removals` that `has(const Object&)`;
    /// `gone` is room for their creation numbers.
    template <class Has>
    void forget(const std::vector<Object*>& removals, Has has, std::vector<uint64_t>& gone) {
        fresh.erase(
            std::remove_if(fresh.begin(), fresh.end(), [](Object* o) { return o->removing(); }),
            fresh.end());
        gone.clear();
        for (Object* o : removals)
            if (has(*o)) gone.push_back(o->serial());
        if (gone.empty()) return;
        std::sort(gone.begin(), gone.end());
        erase_gone(entries, gone);
    }
};

}  // namespace pf
