// Takes away, when the world scene starts, the cover pieces that scouts have
// already cleared in this game (their keys "akr (N)" hold 1).
#pragma once

#include "platform/api.hpp"

struct oblk : pf::Script<oblk> {
    static constexpr const char* kType = "oblk";

    int nomf = 0;  // scene: highest cover-piece number of the world scene
    int nom = 0;   // loop counter of the removal (set by the creation hook)

    void fields(pf::FieldVisitor& v) override {
        v("nomf", nomf);
        v("nom", nom);
    }
    void on_create() override;
};
