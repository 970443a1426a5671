/*
 * Steps the game by one frame for a front and reports what was drawn and how long each part took.
 * Each run() moves the engine on first, then lets the sound follow the new state, then draws, so
 * sound and picture both belong to the frame just computed. Scene switches reach the caches
 * through a callback chained in front of the engine's earlier one.
 */
#include "platform/render/frame_step.hpp"

#include "platform/engine.hpp"
#include "platform/render/screen_print.hpp"

namespace pf::render {

FrameStep::FrameStep(Engine& e, SDL_Renderer* ren, const std::string& pictures, FontFiles fonts,
                     const GameContract& game, bool rests, std::unique_ptr<Painter> painter)
    : e_(e),
      game_(game),
      rests_(rests),
      draw_(ren, pictures, std::move(fonts), std::move(painter)),
      input_(e) {
    input_.set_keys(game_.keys);
    // A new scene has new pictures and new sources: the caches start again.
    previous_switch_ = e_.on_scene_switch;
    e_.on_scene_switch = [this](int n) {
        draw_.reset();
        if (sound_) sound_->reset();
        if (previous_switch_) previous_switch_(n);
    };
}

FrameStep::~FrameStep() {
    // The installed callback holds this object's address, so leaving it in place would let a later
    // scene switch reach a destroyed object.
    e_.on_scene_switch = previous_switch_;
}

void FrameStep::start_sound() {
    if (!sound_) sound_ = std::make_unique<Sound>();
}

bool FrameStep::make_clip() {
    return sound_ && sound_->prepare();
}

namespace {

double now_ms() {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

}  // namespace

FrameStep::Shown FrameStep::run(float real_delta, bool must_draw) {
    Shown s;
    const double start = now_ms();
    e_.frame(real_delta);
    const double framed = now_ms();
    s.game_ms = framed - start;
    if (sound_ && follow_sound_) sound_->sync(e_);
    const double synced = now_ms();
    s.sound_ms = synced - framed;
    const Hover hover{input_.hover_x(), input_.hover_y(), input_.hovering()};
    uint64_t print = 0;
    // The print uses the same hover the drawing gets. A front that does not rest skips it and
    // draws regardless, leaving shown_ at 0.
    if (rests_) {
        print = screen_print(e_, hover);
        s.changed = print != shown_;
    }
    if (!rests_ || s.changed || must_draw) {
        draw_.set_hover(hover.x, hover.y, hover.inside);
        draw_.draw(e_);
        shown_ = print;
        s.drawn = true;
    }
    s.draw_ms = now_ms() - synced;
    return s;
}

void FrameStep::pause() {
    pause_game(e_, game_.pause);
}

void FrameStep::leave() {
    pause_game(e_, game_.pause);
    call(e_, game_.save);
    e_.keep_running();
}

void FrameStep::close() {
    call(e_, game_.quit);
}

}  // namespace pf::render
