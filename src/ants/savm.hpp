// The alarm zone around the anthill: remembers the last enemy that came into
// it, shows the alarm marker and plays the alarm music while that enemy
// lives, and sends idle defenders after it.
#pragma once

#include <string>

#include "platform/api.hpp"

struct savm : pf::Script<savm> {
    static constexpr const char* kType = "savm";

    pf::Ref vpos;    // the last enemy that entered the zone; empty once it is removed
    pf::Ref bocred;  // alarm marker, shown while `vpos` is a live enemy
    pf::Ref mi;      // the object whose audio source plays the music
    std::string a;   // clip of the alarm music
    std::string b;   // clip of the calm music

    void fields(pf::FieldVisitor& v) override {
        v("vpos", vpos);
        v("bocred", bocred);
        v("mi", mi);
        v("a", a);
        v("b", b);
    }

    void on_stay(pf::Object& other) override;

  private:
    /// Marker and music follow whether `vpos` is a live enemy.
    void refresh();
};
