// A list the frame walks instead of the whole scene: the scene objects that
// have some part or hook (a collider, an animation, a tick, a GUI pass), in
// creation order, one entry an object or one a behaviour. Objects made since
// it was last brought up to date join at the end, since they are the
// newest; a new scene, or a part or hook given or taken away by game code,
// has it made again from the whole scene. Removed objects leave it by their
// creation numbers, without the objects that stay being read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/object.hpp"

namespace pf {

/// One entry of a SceneList that needs nothing but its object.
struct Listed {
    uint64_t serial;  ///< the object's creation number
    Object* o;
};

template <class Entry>
struct SceneList {
    std::vector<Entry> entries;  ///< in creation order; each has the object's `serial`
    std::vector<Object*> fresh;  ///< scene objects made since the list was brought up to date
    bool whole = false;          ///< false: make the list again from the scene

    /// Brings the list up to date with `scene` (every scene object in
    /// creation order): `take(Object&)` appends what an object brings.
    template <class Take>
    void bring_up(const std::vector<Object*>& scene, Take take) {
        if (!whole) {
            entries.clear();
            for (Object* o : scene) take(*o);
            whole = true;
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
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& l) {
                                         return std::binary_search(gone.begin(), gone.end(),
                                                                   l.serial);
                                     }),
                      entries.end());
    }
};

}  // namespace pf
