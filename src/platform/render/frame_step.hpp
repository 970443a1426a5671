// The frame both fronts run, the same in the desktop window and in the
// browser page: the game's frame over the time the front says has passed,
// its sound, and its picture drawn for the front to present. It also does
// for a front what the game's contract offers: keys, quit, pause and save
// on leaving. A front is only what differs: where its events come from, how
// time passes, how the picture reaches the screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/front.hpp"
#include "platform/render/font_files.hpp"
#include "platform/render/input_map.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sound.hpp"

namespace pf::render {

class FrameStep {
  public:
    /// Draws into `ren` with the pictures under `pictures` and the fonts
    /// given, the world's sprites through `painter` (null: the one that suits
    /// the renderer). A front that `rests` draws a frame only when what it
    /// shows has changed (see screen_print) or when it must; one that does
    /// not draws every frame.
    FrameStep(Engine& e, SDL_Renderer* ren, const std::string& pictures, FontFiles fonts,
              const GameContract& game, bool rests, std::unique_ptr<Painter> painter = nullptr);
    ~FrameStep();
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;

    Engine& engine() { return e_; }
    InputMap& input() { return input_; }
    Renderer& renderer() { return draw_; }

    /// Feeds one of the front's events to the game's input.
    void handle(const SDL_Event& ev) { input_.handle(ev); }
    /// Opens the sound; its clips are made by make_clip(), between frames.
    void start_sound();
    /// Makes one clip not made yet; false once all are made (or no sound).
    bool make_clip();
    /// Whether the sound follows the game's sources (on unless a front says
    /// otherwise): a browser holds sound back until the player's first
    /// gesture, and no clip need be made or started before it can be heard.
    void follow_sound(bool on) { follow_sound_ = on; }

    /// What one frame showed.
    struct Shown {
        bool drawn = false;    ///< a picture was drawn: the front presents it
        bool changed = false;  ///< what the screen shows changed (a resting front)
        /// Where the frame's time went, ms (the web benchmark's longest frame).
        double game_ms = 0, sound_ms = 0, draw_ms = 0;
    };
    /// One frame of `real_delta` seconds: the engine's frame, the sound
    /// following its sources, and the picture drawn when it changed, when
    /// the front does not rest, or when the front `must_draw`.
    Shown run(float real_delta, bool must_draw);

    /// The player left the game (the window lost the focus): a running game
    /// pauses as its pause button does.
    void pause();
    /// The page is hidden or closed: the game pauses and saves, and goes on
    /// running, since the player may come back to it.
    void leave();
    /// The player closes the game (the window's close button): the game's
    /// quit handler saves it.
    void close();

  private:
    Engine& e_;
    GameContract game_;
    bool rests_;
    Renderer draw_;
    InputMap input_;
    std::unique_ptr<Sound> sound_;
    bool follow_sound_ = true;
    std::function<void(int)> previous_switch_;
    uint64_t shown_ = 0;  // the print of the picture drawn last
};

}  // namespace pf::render
