// Plays the scene's audio sources through SDL2_mixer: every frame it follows
// each source's clip, volume, loop and playing state, and restarts a source
// whose `plays` count changed. Without an audio device it stays silent.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace pf {
class Engine;
}

namespace pf::render {

class Sound {
  public:
    /// Opens the audio device (logs one line and stays silent without one).
    /// A clip is made the first time a source plays it, or ahead of that by
    /// prepare().
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool on() const { return open_; }
    /// Makes one clip that is not made yet (a few tens of milliseconds
    /// each), in the order of kClipNames (the splash's, the menu's music,
    /// then the meadow's); false once every clip is made, or without a
    /// device. A front
    /// calls it between frames so no clip is made in the middle of play.
    bool prepare();
    /// Follows the audio sources of the engine's scene.
    void sync(Engine& e);
    /// Stops everything (scene switch: the sources are gone).
    void reset();
    /// Sources sounding now (tests, diagnostics).
    size_t sounding() const;

  private:
    struct Source {
        int channel = -1;
        uint32_t plays = 0;
        std::string clip;
        bool started = false;
        bool seen = false;
    };
    void stop(uint64_t id, Source& s);
    // The clip of this name, made now if it is not made yet (null: unknown).
    Mix_Chunk* chunk(const std::string& name);
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;   // made so far (null: no such clip)
    std::vector<std::vector<int16_t>> buffers_;  // the chunks' samples (the chunks borrow them)
    std::map<uint64_t, Source> sources_;         // by object serial
    std::vector<uint64_t> owner_;                // channel -> serial playing on it
    std::set<std::string> unknown_;
};

}  // namespace pf::render
