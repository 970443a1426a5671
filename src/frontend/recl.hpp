// The start-up advert: every third start of its scene (the splash, so every
// third start of the game) it offers a video advert, counting the starts in
// the store across restarts.
#pragma once

#include "platform/ads.hpp"
#include "platform/api.hpp"

struct recl : pf::Script<recl> {
    static constexpr const char* kType = "recl";

    int s = 0;  // starts since the last advert attempt (store "s")

    static constexpr int kEvery = 3;  // the advert is attempted on this start

    void fields(pf::FieldVisitor& v) override { v("s", s); }
    void on_create() override;

    /// The ad service's result: logged, nothing else changes.
    void HandleShowResult(pf::AdResult result);
};
