/*
 * Keeps mixer channels in step with the audio sources of the scene. Each sync() matches objects to
 * sources_ by serial, starts, stops or adjusts their channels, then drops the entries whose
 * objects were not seen. Clips are synthesised once and cached, on first use or ahead of it
 * through prepare(). Since the mixer reuses a channel once its sound ends, owner_ records which
 * serial last started on it, and a source touches a channel only while that still matches.
 */
#include "platform/render/sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render/synth.hpp"

namespace pf::render {

Sound::Sound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log_info(std::string("no audio device, the game plays silently: ") + SDL_GetError());
        return;
    }
    // The device may open with another format than the one asked for. chunk() hands over raw
    // samples, which the mixer plays without converting, so a mismatch would sound at the wrong
    // speed or as noise.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != kSampleRate || format != AUDIO_S16SYS || channels != 2) {
        log_info("the audio device refused 44.1 kHz stereo, the game plays silently");
        Mix_CloseAudio();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    owner_.assign(16, 0);
}

Mix_Chunk* Sound::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Clip c = synthesise(name);
    Mix_Chunk* ch = nullptr;
    if (!c.samples.empty()) {
        // The chunk points into these samples. When buffers_ grows, the inner vectors are moved
        // and keep their storage, so earlier chunks stay valid.
        buffers_.push_back(std::move(c.samples));
        auto& b = buffers_.back();
        ch = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(b.data()),
                               Uint32(b.size() * sizeof(int16_t)));
    }
    chunks_[name] = ch;  // an unknown name is asked once
    return ch;
}

bool Sound::prepare() {
    if (!open_) return false;
    for (const char* n : kClipNames)
        if (!chunks_.count(n)) {
            chunk(n);
            return true;
        }
    return false;
}

Sound::~Sound() {
    if (!open_) return;
    // Channels halt before their chunks are freed; the samples go last, with the members.
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::stop(uint64_t id, Source& s) {
    // The channel may have passed to another source since, which must not be cut off.
    if (s.channel >= 0 && size_t(s.channel) < owner_.size() && owner_[size_t(s.channel)] == id) {
        Mix_HaltChannel(s.channel);
        owner_[size_t(s.channel)] = 0;
    }
    s.channel = -1;
    s.started = false;
}

void Sound::reset() {
    if (open_) Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
    sources_.clear();
}

size_t Sound::sounding() const {
    size_t n = 0;
    // A paused channel counts too, as Mix_Playing ignores pausing.
    for (auto& [id, s] : sources_)
        if (s.channel >= 0 && owner_[size_t(s.channel)] == id && Mix_Playing(s.channel)) ++n;
    return n;
}

void Sound::sync(Engine& e) {
    if (!open_) return;
    for (auto& [id, s] : sources_) s.seen = false;
    for (Object* o : e.objects()) {
        if (!o->audio || o->removing()) continue;
        const Audio& a = *o->audio;
        uint64_t id = o->serial();
        auto [it, fresh] = sources_.try_emplace(id);
        Source& s = it->second;
        s.seen = true;
        // A source set to play on creation sounds until the game plays or stops it.
        bool want = o->active() && (a.playing || (a.play_on_create && a.plays == 0));
        if (!want) {
            stop(id, s);
            s.plays = a.plays;
            continue;
        }
        // A source that was stopped starts over from the beginning, since stop() clears started.
        bool restart = !s.started || a.plays != s.plays || a.clip != s.clip;
        s.plays = a.plays;
        s.clip = a.clip;
        if (restart) {
            stop(id, s);
            s.started = true;  // a one-shot that ends is not started again
            const std::string name = clip_for(a.clip);
            Mix_Chunk* c = name.empty() ? nullptr : chunk(name);
            if (!c) {
                if (!a.clip.empty() && unknown_.insert(a.clip).second)
                    log_error("no sound clip \"" + a.clip + "\"");
                // With started set, a missing clip is not tried again until plays or the clip
                // changes.
                continue;
            }
            int ch = Mix_PlayChannel(-1, c, a.loop ? -1 : 0);
            if (ch < 0) {  // every channel busy: make more
                // An argument of -1 only asks for the count, so 16 channels become 32, and owner_
                // grows with them.
                int n = Mix_AllocateChannels(-1);
                Mix_AllocateChannels(n * 2);
                owner_.resize(size_t(n) * 2, 0);
                ch = Mix_PlayChannel(-1, c, a.loop ? -1 : 0);
            }
            if (ch < 0) continue;
            if (size_t(ch) >= owner_.size()) owner_.resize(size_t(ch) + 1, 0);
            owner_[size_t(ch)] = id;
            s.channel = ch;
        }
        if (s.channel >= 0 && owner_[size_t(s.channel)] == id) {
            float v = std::isfinite(a.volume) ? std::clamp(a.volume, 0.0f, 1.0f) : 0.0f;
            // The mixer's range is 0 to 128: a volume of 0.5 gives 64, and one that is not finite
            // gives silence.
            Mix_Volume(s.channel, int(std::lround(v * MIX_MAX_VOLUME)));
            if (a.paused != (Mix_Paused(s.channel) != 0)) {
                if (a.paused)
                    Mix_Pause(s.channel);
                else
                    Mix_Resume(s.channel);
            }
        }
    }
    // Sources whose objects are gone fall silent.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (!it->second.seen) {
            stop(it->first, it->second);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf::render
