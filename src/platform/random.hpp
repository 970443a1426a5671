// The game's one seeded random generator. Every random draw of the game goes
// through it, so a seed and a script replay a game exactly.
#pragma once

#include <cstdint>

namespace pf {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    /// A uniform integer from lo to hi, both ends included (lo > hi swaps them).
    int range(int lo, int hi);
    /// A uniform float from lo to hi, both ends included.
    float range(float lo, float hi);
    /// The next raw 64-bit value.
    uint64_t next();

  private:
    uint64_t s_[4];
};

}  // namespace pf
