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
    /// Opens the audio device (logs one line and stays silent without one)
    /// and makes every clip.
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool on() const { return open_; }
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
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::vector<int16_t>> buffers_;  // the chunks' samples (the chunks borrow them)
    std::map<uint64_t, Source> sources_;         // by object serial
    std::vector<uint64_t> owner_;                // channel -> serial playing on it
    std::set<std::string> unknown_;
};

}  // namespace pf::render
