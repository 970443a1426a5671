#include "platform/ui_input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"

namespace pf {

// ---------------------------------------------------------------------------
// What the front feeds, and this frame's input
// ---------------------------------------------------------------------------

void UiInput::pointer_down(Vec2 p) {
    raw_pointer_ = p;
    raw_held_ = true;
    raw_pressed_ = true;
}

void UiInput::pointer_move(Vec2 p) {
    raw_pointer_ = p;
}

void UiInput::pointer_up() {
    if (raw_held_) raw_released_ = true;
    raw_held_ = false;
}

void UiInput::set_touches(std::vector<Vec2> t) {
    raw_touches_ = std::move(t);
}

void UiInput::begin_frame() {
    input_.pointer_down = raw_pressed_;
    // A press and release between two frames still counts as a press.
    input_.pointer_held = raw_held_ || raw_pressed_;
    input_.pointer_up = raw_released_;
    input_.pointer = raw_pointer_;
    input_.touches = raw_touches_;
    input_.wheel = pending_wheel_;
    raw_pressed_ = false;
    raw_released_ = false;
    pending_wheel_ = 0;
}

// ---------------------------------------------------------------------------
// Picking: which widget a press lands on, and the modal rule
// ---------------------------------------------------------------------------

Object* UiInput::modal() const {
    const auto& live = e_.live_;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        Object* o = *it;
        if (o->widget && o->widget->modal && !o->removing() && o->active()) return o;
    }
    return nullptr;
}

bool UiInput::reachable(const Object& button) const {
    Object* m = modal();
    if (!m) return true;
    for (const Object* o = &button; o; o = o->parent().get())
        if (o == m) return true;
    return false;
}

namespace {
// Whether a shown widget takes a press on it (rather than letting it through
// to what lies beneath): buttons, pictures, sliders and panels that are seen.
bool takes_presses(const Widget& w) {
    if (w.kind == Widget::Kind::Text) return false;
    // A panel without a background is unseen: it only places its children.
    if (w.kind == Widget::Kind::Panel && w.background == 0 && !w.modal && !w.scrolls) return false;
    return true;
}

bool descends_from(const Object& o, const Object& ancestor) {
    for (const Object* p = o.parent().get(); p; p = p->parent().get())
        if (p == &ancestor) return true;
    return false;
}
}  // namespace

Object* UiInput::widget_on_top(float x, float y) const {
    // Later widgets are drawn on top, and a widget's own children always
    // stand above it, even when it was made after them (a scrolling body
    // that a panel's buttons were moved into): the topmost one under the
    // point that takes presses decides.
    const auto& live = e_.live_;
    Object* top = nullptr;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        Object* o = *it;
        if (!o->widget || o->removing() || !o->active() || !takes_presses(*o->widget)) continue;
        if (!e_.widget_rect(*o).contains(x, y) || !e_.widget_clip(*o).contains(x, y)) continue;
        if (!top || descends_from(*o, *top)) top = o;
    }
    // An open modal page takes every press that its own widgets do not.
    if (Object* m = modal(); m && (!top || !reachable(*top))) return m;
    return top;
}

Object* UiInput::button_at(float x, float y) const {
    Object* top = widget_on_top(x, y);
    if (!top || top->widget->kind != Widget::Kind::Button || !top->widget->interactable)
        return nullptr;
    return top;
}

bool UiInput::widget_at(float x, float y) const {
    // An open modal page or panel keeps every press from the world.
    if (modal()) return true;
    for (Object* o : e_.live_) {
        if (!o->widget || !takes_presses(*o->widget)) continue;
        if (o->removing() || !o->active()) continue;
        if (e_.widget_rect(*o).contains(x, y) && e_.widget_clip(*o).contains(x, y)) return true;
    }
    return false;
}

Object* UiInput::scroller_at(float x, float y) const {
    const auto& live = e_.live_;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        Object* o = *it;
        if (!o->widget || !o->widget->scrolls || o->removing() || !o->active()) continue;
        if (!(o->widget->content_h > o->widget->h)) continue;  // all of it shows: nothing to scroll
        if (!reachable(*o)) continue;                          // under an open modal page
        if (e_.widget_rect(*o).contains(x, y) && e_.widget_clip(*o).contains(x, y)) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Presses, drags and the wheel
// ---------------------------------------------------------------------------

void UiInput::dispatch() {
    track_touches();
    take_wheel();
    AdService& ads = e_.ads();
    if (input_.pointer_down && ads.showing()) {
        ads.press();
        return;
    }
    if (input_.pointer_down)
        press_down(input_.pointer.x, e_.screen_h() - input_.pointer.y, input_.pointer);
    drag();
    input_.pointer_on_ui = pointer_on_ui_ && input_.pointer_held;
    if (input_.pointer_up || !input_.pointer_held) press_up();
}

void UiInput::forget_press() {
    pointer_on_ui_ = dragged_ = false;
    drag_panel_ = deferred_button_ = Ref();
}

void UiInput::track_touches() {
    // Fingers are listed in the order they went down, so those that landed
    // since the last frame are the last ones.
    const std::vector<Vec2>& t = input_.touches;
    if (t.empty()) touches_on_ui_ = false;
    for (size_t k = std::min(touches_seen_, t.size()); k < t.size(); ++k)
        if (e_.ads().showing() || widget_at(t[k].x, e_.screen_h() - t[k].y)) touches_on_ui_ = true;
    touches_seen_ = t.size();
    input_.touches_on_ui = touches_on_ui_;
}

bool UiInput::settling(const Object& button, double since) const {
    const double now = e_.clock();
    for (const Object* o = &button; o; o = o->parent().get()) {
        const Widget* w = o->widget ? &*o->widget : nullptr;
        if (!w || w->settle <= 0) continue;
        // Shown in the frame the press began (by a tick, after the press) counts as after it.
        if (now - w->shown_at < double(w->settle) || w->shown_at >= since) return true;
    }
    return false;
}

void UiInput::press_down(float x, float y, Vec2 pointer) {
    forget_press();
    pressed_at_ = e_.clock();
    Object* scroller = scroller_at(x, y);
    if (scroller) {
        drag_panel_ = scroller->ref();
        drag_from_y_ = y;
        drag_from_scroll_ = scroller->widget->scroll;
        pointer_on_ui_ = true;
    }
    if (Object* b = button_at(x, y)) {
        pointer_on_ui_ = true;
        // In a panel that scrolls, a press may be the start of a drag:
        // the button is pressed when the finger lifts without moving. A
        // panel that has just appeared under the finger presses nothing.
        if (settling(*b)) return;
        if (scroller)
            deferred_button_ = b->ref();
        else
            e_.press_button(*b);
    } else if (widget_at(x, y)) {
        // A press on a panel never taps the world behind it.
        pointer_on_ui_ = true;
    } else if (Object* cam = e_.main_camera()) {
        Vec3 w = e_.screen_to_world(*cam, pointer);
        if (Object* t = e_.tappable_at(w.xy())) e_.tap(*t);
    }
}

void UiInput::press_up() {
    // A finger held since before the advert card or a panel appeared
    // presses nothing of it (nor anything beneath the card) when it lifts.
    if (Object* b = deferred_button_.get(); b && !dragged_ && b->active() && b->widget &&
                                            b->widget->interactable && !e_.ads().showing() &&
                                            !settling(*b, pressed_at_))
        e_.press_button(*b);
    forget_press();
}

void UiInput::press_at(float x, float y) {
    if (e_.ads().showing()) {
        e_.ads().press();
        return;
    }
    press_down(x, y, {x, e_.screen_h() - y});
    press_up();
}

void UiInput::drag() {
    const float y = e_.screen_h() - input_.pointer.y;
    if (Object* p = drag_panel_.get(); p && p->widget && p->active() && input_.pointer_held) {
        // The content follows the finger: dragging up shows what lies below.
        const float moved = drag_from_y_ - y;
        if (std::fabs(moved) > 8 * e_.ui_scale()) dragged_ = true;
        if (dragged_) {
            Widget& w = *p->widget;
            w.scroll = std::clamp(drag_from_scroll_ + moved / e_.ui_scale(), 0.0f,
                                  std::max(0.0f, w.content_h - w.h));
        }
    }
}

void UiInput::take_wheel() {
    if (input_.wheel == 0) return;
    const float x = input_.pointer.x, y = e_.screen_h() - input_.pointer.y;
    // The wheel over the interface is the interface's, as a press there is:
    // a panel that scrolls scrolls, and whatever the pointer is over (a
    // panel, a button, the minimap, a bar, the advert) zooms nothing.
    if (Object* p = scroller_at(x, y)) {
        Widget& w = *p->widget;
        w.scroll = std::clamp(w.scroll - input_.wheel * kTouchUnits, 0.0f,
                              std::max(0.0f, w.content_h - w.h));
        input_.wheel = 0;
    } else if (e_.ads().showing() || widget_at(x, y)) {
        input_.wheel = 0;
    }
}

}  // namespace pf
