// The interface's side of the pointer, the fingers and the wheel. The front
// feeds raw events; at the frame's start they become this frame's Input, and
// then a press finds the widget it lands on: the topmost shown widget there
// that takes presses, where an open modal page or panel takes every press
// its own widgets do not. A press on a button presses it (in a panel that
// scrolls, on the lift, unless the finger dragged the panel); a press on any
// other widget stays with the interface; a press on the bare world taps what
// lies there. A panel that appears by itself takes no press for a moment,
// nor the lift of a press that began before it showed. The wheel scrolls the
// panel under the pointer, and over any other widget is spent there rather
// than zooming the world.
#pragma once

#include <vector>

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace pf {

class Engine;
class Object;

class UiInput {
  public:
    explicit UiInput(Engine& e) : e_(e) {}
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // ---- what the front feeds (screen pixels, origin bottom left) ----
    void pointer_down(Vec2 screen);
    void pointer_move(Vec2 screen);
    void pointer_up();
    void set_touches(std::vector<Vec2> touches);
    void wheel(float steps) { pending_wheel_ += steps; }

    /// This frame's pointer, touches and wheel as the behaviours read them.
    const Input& input() const { return input_; }
    /// The frame's first stage: the events fed since the last frame become
    /// this frame's input.
    void begin_frame();
    /// The frame's second stage: presses, drags and the wheel go to the
    /// interface or the world (the house advert takes presses while shown).
    void dispatch();
    /// Forgets the press in progress (a new scene has none of its widgets).
    void forget_press();

    /// The topmost shown modal page or panel, or null.
    Object* modal() const;
    /// Whether a button can be reached now: no shown modal page or panel
    /// lies over it (a modal one's own buttons are reached).
    bool reachable(const Object& button) const;
    /// The widget a press at a screen point (origin top left) lands on: the
    /// topmost shown one there that takes presses (a text lets it through, an
    /// unseen frame too), or the open modal page when that one lies outside
    /// it; null over the bare world.
    Object* widget_on_top(float x, float y) const;
    /// The shown, pressable button a press at a screen point (origin top
    /// left) reaches, or null.
    Object* button_at(float x, float y) const;
    /// Whether a shown widget that takes presses covers a screen point
    /// (origin top left); always while a modal page or panel is open.
    bool widget_at(float x, float y) const;
    /// A finger's press and lift at a screen point (origin top left), now,
    /// taken as the frame takes a pointer's. The runner's click.
    void press_at(float x, float y);
    /// Whether a button lies on a panel that has just appeared by itself and
    /// takes no press yet (Widget::settle), or, with `since`, one that
    /// appeared at that moment of the engine's clock or after.
    bool settling(const Object& button, double since = 1e300) const;

  private:
    // The shown panel that scrolls under a screen point (origin top left)
    // with more content than it shows, and no modal page over it.
    Object* scroller_at(float x, float y) const;
    void track_touches();
    void take_wheel();  // the wheel over the interface scrolls or is spent there
    void press_down(float x, float y, Vec2 pointer);  // x, y origin top left; pointer bottom left
    void drag();
    void press_up();

    Engine& e_;
    Input input_;
    // What the front fed since the last frame.
    bool raw_held_ = false, raw_pressed_ = false, raw_released_ = false;
    Vec2 raw_pointer_;
    std::vector<Vec2> raw_touches_;
    float pending_wheel_ = 0;
    // The press in progress: whether it began on a widget, and the scrolling
    // panel it drags (with where the drag began).
    bool pointer_on_ui_ = false;
    Ref drag_panel_;
    float drag_from_y_ = 0, drag_from_scroll_ = 0;
    bool dragged_ = false;   // moved far enough to be a drag, not a press
    Ref deferred_button_;    // a button in a scrolling panel, pressed on release
    double pressed_at_ = 0;  // the engine's clock when the press in progress began
    // The touches held: how many there were last frame, and whether one of
    // them landed on the interface.
    size_t touches_seen_ = 0;
    bool touches_on_ui_ = false;
};

}  // namespace pf
