/*
 * Translates SDL events into the engine's pointer, touch, wheel and button calls. Mouse positions
 * are scaled from window points to drawable pixels, finger positions from fractions of the window,
 * and both are then flipped to a bottom left origin. set_window() must therefore follow the
 * window's size, or presses land in the wrong place. Mouse and fingers share the engine's one
 * pointer, with finger_pointer_ and mouse_held_ recording who holds it.
 */
#include "platform/render/input_map.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace pf::render {

void InputMap::set_keys(const std::vector<KeyBinding>& keys) {
    keys_.clear();
    for (const KeyBinding& k : keys) {
        SDL_Keycode code = SDL_GetKeyFromName(k.key.c_str());
        if (code == SDLK_UNKNOWN)
            log_error("no key named \"" + k.key + "\"");
        else
            keys_.emplace_back(code, k);
    }
}

void InputMap::set_window(int w, int h, int dw, int dh) {
    // At least one pixel each way keeps both scales above zero, since to_points() divides by them.
    // A 640x360 window with a 1280x720 drawable gives scales of 2, so a click at (100, 50) becomes
    // pixel (200, 100) and engine point (200, 620).
    dw_ = std::max(1, dw);
    dh_ = std::max(1, dh);
    sx_ = w > 0 ? float(dw_) / float(w) : 1.0f;
    sy_ = h > 0 ? float(dh_) / float(h) : 1.0f;
}

void InputMap::push_touches() {
    std::vector<Vec2> t;
    t.reserve(fingers_.size());
    for (auto& f : fingers_) t.push_back(f.second);
    e_.set_touches(std::move(t));
}

bool InputMap::press_key(SDL_Keycode key) {
    // While the advert card shows it takes every press.
    if (e_.ads().showing()) {
        e_.ads().press();
        return true;
    }
    // The first binding for the key decides: its close button if one is shown, else the first of
    // its calls with a shown button. The key counts as used even when neither is there.
    for (const auto& [code, k] : keys_) {
        if (code != key) continue;
        if (k.close)
            if (Object* b = shown_close_button(e_)) {
                e_.press_button(*b);
                return true;
            }
        for (const Call& c : k.calls)
            if (Object* b = shown_button(e_, c)) {
                e_.press_button(*b);
                return true;
            }
        return true;
    }
    return false;
}

bool InputMap::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return false;
            Vec2 p = to_pixels(float(ev.button.x), float(ev.button.y));
            mouse_held_ = true;
            e_.pointer_down(engine_point(p.x, p.y));
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
            Vec2 p = to_pixels(float(ev.motion.x), float(ev.motion.y));
            hover_x_ = p.x;
            hover_y_ = p.y;
            hovering_ = true;
            // While a finger holds the pointer, mouse motion updates the hover but does not drag
            // the pointer away.
            if (!finger_pointer_) e_.pointer_move(engine_point(p.x, p.y));
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return false;
            // A release whose press was not taken here must not end a pointer press.
            if (!mouse_held_) return true;
            mouse_held_ = false;
            Vec2 p = to_pixels(float(ev.button.x), float(ev.button.y));
            // The pointer moves to the release point first, so the engine sees the press end
            // there.
            e_.pointer_move(engine_point(p.x, p.y));
            e_.pointer_up();
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float y = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            e_.wheel(y);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p = engine_point(ev.tfinger.x * float(dw_), ev.tfinger.y * float(dh_));
            SDL_FingerID id = ev.tfinger.fingerId;
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [id](auto& f) { return f.first == id; });
            if (ev.type == SDL_FINGERDOWN) {
                if (it == fingers_.end()) fingers_.emplace_back(id, p);
                // Only a finger that goes down alone takes the pointer. If it lifts while others
                // stay down, none of them inherits it.
                if (fingers_.size() == 1) {
                    finger_pointer_ = true;
                    primary_ = id;
                    e_.pointer_down(p);
                }
            } else if (ev.type == SDL_FINGERMOTION) {
                if (it != fingers_.end()) it->second = p;
                if (finger_pointer_ && id == primary_) e_.pointer_move(p);
            } else {
                if (it != fingers_.end()) fingers_.erase(it);
                if (finger_pointer_ && id == primary_) {
                    e_.pointer_move(p);
                    e_.pointer_up();
                    finger_pointer_ = false;
                }
            }
            // The whole list goes out after each finger event, and is empty once the last finger
            // lifts.
            push_touches();
            return true;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE) hovering_ = false;
            return false;
        case SDL_KEYDOWN:
            // A held key presses its button once; the repeats are swallowed.
            if (ev.key.repeat) return true;
            return press_key(ev.key.keysym.sym);
        default:
            return false;
    }
}

}  // namespace pf::render
