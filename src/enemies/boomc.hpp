// A blast: an area that lasts a set time and hurts every worker, defender and
// hunter that enters it, 7 hit points at once, shoving it 0.5 along +x with a
// hit marker. An ant that stays inside is hurt once; one that comes back, again.
#pragma once

#include "platform/api.hpp"

struct boomc : pf::Script<boomc> {
    static constexpr const char* kType = "boomc";

    float t = 0.5f;  // remaining life, s
    pf::Ref one;     // hit-marker template, copied at each ant it hurts

    void fields(pf::FieldVisitor& v) override {
        v("t", t);
        v("one", one);
    }
    void on_tick() override;
    void on_enter(pf::Object& other) override;

  private:
    void hit(pf::Object& ant);
};
