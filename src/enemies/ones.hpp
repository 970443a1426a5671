// A rising marker: the number that floats up from a struck ant or insect. It
// drifts up 2 world units a second and removes itself after just over 1 s.
#pragma once

#include "platform/api.hpp"

struct ones : pf::Script<ones> {
    static constexpr const char* kType = "ones";

    void on_create() override;
    void on_tick() override;

  private:
    float t = 1;  // remaining life, s
};
