// The game's sounds, made by our own code at start-up (no sound files): a
// splash chime, two looping tunes (calm and alarm), the meadow's ambience, a
// hive's buzz and the short effects of what happens in the meadow (an ant
// hatching, a delivery, a strike on an ant or on the anthill, an insect
// dying, a hive falling, an upgrade done, a button's click, the colony lost). Noise comes from a
// generator of its own with a fixed seed, so making sounds never touches the game's random draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf::render {

inline constexpr int kSampleRate = 44100;

/// A clip: interleaved stereo 16-bit samples at kSampleRate.
struct Clip {
    std::string name;
    std::vector<int16_t> samples;
    bool loops = false;  ///< made to loop without a seam
    float seconds() const { return float(samples.size() / 2) / float(kSampleRate); }
};

/// The name of every clip of the game.
inline constexpr const char* kClipNames[] = {"splash", "calm",  "alarm",   "meadow", "buzz",
                                             "goal",   "hatch", "deliver", "hit",    "hurt",
                                             "die",    "fall",  "done",    "click",  "lost"};
/// Every clip of the game, in the order of kClipNames.
std::vector<Clip> synthesise_all();
/// The clip a source's name stands for: the clips' own names, and the
/// scenes' other names for them ("menu" and "music" the calm tune, "anthill"
/// and "nest" the meadow's ambience, "hive" the buzz); "" for none.
std::string clip_for(const std::string& source_clip);
/// One clip by name; empty samples for an unknown name.
Clip synthesise(const std::string& name);

}  // namespace pf::render
