// The game's short sound effects, on the object "sfx": an ant hatching, a
// load delivered, an ant or the anthill struck, an insect dying, a hive
// falling, an upgrade done, a button pressed, the colony falling. A few
// voices of its own play them under the music, at the sound setting; an
// effect asked for while every voice still sounds, or again within a moment
// of itself, is dropped, so a raid's many strikes never turn into a roar.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct sfx : pf::Script<sfx> {
    static constexpr const char* kType = "sfx";

    std::vector<pf::Ref> voices;  // audio sources the effects play on, in turn
    std::string last;             // the effect started last ("" none yet)
    int started = 0;              // effects started in this scene

    static constexpr float kVolume = 0.6f;  // under the music's 1
    static constexpr float kBusy = 0.35f;   // real seconds a voice is taken by an effect
    static constexpr float kAgain = 0.2f;   // real seconds before the same effect again

    void fields(pf::FieldVisitor& v) override {
        v("voices", voices);
        v("last", last);
        v("started", started);
    }
    void on_tick() override;  // the press of any button clicks

    /// Plays an effect by its clip name, if the scene has the effects, the
    /// sound is on, a voice is free and it did not just play.
    static void play(const std::string& clip);

  private:
    std::vector<double> until;                             // per voice: busy until, clock s
    std::vector<std::pair<std::string, double>> recently;  // effect, when it started
    void start(const std::string& clip);
};
