// How every walking creature of the meadow moves: its forward axis is its
// local +y, it faces points, takes random headings, walks along its forward
// axis, and shows a number where it hits. Ants and insects share these rules.
#pragma once

#include "platform/api.hpp"

namespace motion {

/// Turns `self` so its forward axis points at the anthill "mi" (no anthill: unchanged).
inline void face_anthill(pf::Object& self) {
    if (pf::Object* mi = pf::find("mi")) self.face(mi->pos());
}

/// Sets a random heading outright: a whole number of degrees from 0 to 359.
inline void random_heading(pf::Object& self) {
    self.set_rot(static_cast<float>(pf::rnd(0, 359)));
}

/// Walks `speed` x frame delta along the forward axis.
inline void walk(pf::Object& self, float speed) {
    self.move_forward(speed * pf::dt());
}

/// Copies the hit marker for `amount` (1 `one`, 2 `two`, 3 `tree`; any other
/// amount makes none) 0.5 to the right of `at`, turned like the striker.
inline void hit_marker(int amount, pf::Vec3 at, float rot, const pf::Ref& one, const pf::Ref& two,
                       const pf::Ref& tree) {
    const pf::Ref* tpl = amount == 1 ? &one : amount == 2 ? &two : amount == 3 ? &tree : nullptr;
    if (tpl && *tpl) pf::copy(*tpl, at + pf::Vec3{0.5f, 0, 0}, rot);
}

}  // namespace motion
