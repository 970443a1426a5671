// Turns the desktop's events into the engine's input: the mouse drives the
// primary pointer, fingers drive the touches (the first finger also the
// pointer), the wheel zooms, and keys press the buttons they stand for.
//
// Screen points reach the engine in drawable pixels with the origin at the
// bottom left, whatever the window's DPI.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/front.hpp"
#include "platform/math.hpp"

namespace pf::render {

class InputMap {
  public:
    explicit InputMap(Engine& e) : e_(e) {}
    /// The key map; a key name SDL does not know is logged and left out.
    void set_keys(const std::vector<KeyBinding>& keys);
    /// The window's size in points and its drawable size in pixels.
    void set_window(int w, int h, int drawable_w, int drawable_h);
    /// Feeds one event. Returns false for an event it does not use.
    bool handle(const SDL_Event& ev);
    /// Runs a key's binding as if pressed (also from handle()).
    bool press_key(SDL_Keycode key);
    /// Where the mouse hovers, drawable pixels from the top left.
    float hover_x() const { return hover_x_; }
    float hover_y() const { return hover_y_; }
    bool hovering() const { return hovering_; }
    /// A window point (top left origin) in drawable pixels (top left origin).
    Vec2 to_pixels(float x, float y) const { return {x * sx_, y * sy_}; }
    /// Drawable pixels (top left origin) to a window point.
    Vec2 to_points(float x, float y) const { return {x / sx_, y / sy_}; }

  private:
    Vec2 engine_point(float px, float py) const { return {px, float(dh_) - py}; }
    void push_touches();
    Engine& e_;
    std::vector<std::pair<SDL_Keycode, KeyBinding>> keys_;
    float sx_ = 1, sy_ = 1;
    int dw_ = 1280, dh_ = 720;
    std::vector<std::pair<SDL_FingerID, Vec2>> fingers_;  // in the order they went down
    bool finger_pointer_ = false;
    SDL_FingerID primary_ = 0;
    bool mouse_held_ = false;
    float hover_x_ = -1, hover_y_ = -1;
    bool hovering_ = false;
};

}  // namespace pf::render
