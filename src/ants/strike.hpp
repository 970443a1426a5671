// An ant's blow at an enemy: the hit marker at the victim, then the damage on
// the victim's behaviour, looked up in a fixed order (bee, spider, bedbug,
// hostile ant). Workers, defenders and hunters strike alike; only their
// cooldowns differ.
#pragma once

#include "platform/api.hpp"

namespace strike {

/// The hit points of the enemy behaviour `victim` carries, first of `bee`,
/// `pav`, `clop`, `antv`; nullptr when it carries none of them.
int* enemy_hp(pf::Object& victim);

/// Strikes `victim` for `amount`: marker for `amount` 0.5 to the right of the
/// victim with `striker`'s rotation, then the victim's hit points lowered.
/// Returns false when the victim carries no enemy behaviour (no damage done,
/// the marker is still shown).
bool hit(pf::Object& striker, pf::Object& victim, int amount, const pf::Ref& one,
         const pf::Ref& two, const pf::Ref& tree);

}  // namespace strike
