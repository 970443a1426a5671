#include "frontend/swipe.hpp"

#include <algorithm>

#include "base/names.hpp"

void swipe::on_create() {
    zvint = pf::store_int("zvint");
    sound(zvint != 0);
    // On a small screen whose size is known (a phone), the meadow starts
    // close enough for an ant to be a thing a finger can follow.
    const pf::Screen& s = pf::engine().screen();
    pf::Object* c = cam.get();
    if (c && c->camera && s.ppmm > 0) {
        const float shorter_mm = std::min(s.width, s.height) / s.ppmm;
        c->camera->ortho_size =
            clamp_size(std::min(c->camera->ortho_size, shorter_mm / (2 * kStartUnitMm)));
    }
}

void swipe::sound(bool is_on) {
    float ambient = is_on ? 0.5f : 0.0f;
    pf::set_volume(beeh, ambient);
    pf::set_volume(anth, ambient);
    pf::set_volume(peeh, ambient);
    eneme.clear();
    for (pf::Object* h : pf::tagged(tags::kHive)) eneme.push_back(h->ref());
    schet = int(eneme.size());
    for (nomerf = 0; nomerf < schet; ++nomerf) pf::set_volume(eneme[size_t(nomerf)], ambient);
    pf::set_volume(au, is_on ? 1.0f : 0.0f);
}

void swipe::zv() {
    if (zvint != 0) {
        sound(false);
        pf::set_picture(im, off);
        zvint = 0;
        pf::store_set("zvint", 0);
    } else {
        sound(true);
        pf::set_picture(im, on);
        zvint = 1;
        pf::store_set("zvint", 1);
    }
}

void swipe::clctimerazrab() {
    if (pf::timescale() == 1.5f) {
        pf::set_picture(usk, two);
        pf::set_timescale(3);
    } else {
        pf::set_picture(usk, one);
        pf::set_timescale(1.5f);
    }
}

void swipe::on_tick() {
    const pf::Input& in = pf::engine().input();
    // A mouse has no touches: on a touch screen the fingers alone decide, so
    // a pinch never pans the view in the same frame.
    if (swipeON && in.touches.empty()) pan();
    if (in.touches.size() == 1) {
        pan();
    } else if (in.touches.size() >= 2) {
        pinch();
    }
    fingers = int(in.touches.size());
    if (in.wheel != 0) wheel(in.wheel);
}

void swipe::pan() {
    pf::Object* c = cam.get();
    if (!c) return;
    const pf::Input& in = pf::engine().input();
    // A press that began on a button or a panel is the interface's: dragging
    // a panel's list never moves the meadow behind it.
    if (in.pointer_on_ui) return;
    // The first frame of a press, or the first with one finger left of a
    // pinch: the drag starts from where the finger is now, so the view the
    // pinch left does not jump.
    if (in.pointer_down || (fingers >= 2 && in.pointer_held)) {
        startPos = pf::engine().screen_to_world(*c, in.pointer).xy();
        return;
    }
    if (!in.pointer_held) return;
    pf::Vec3 w = pf::engine().screen_to_world(*c, in.pointer);
    float dx = w.x - startPos.x, dy = w.y - startPos.y;
    pf::Vec3 own = obj().pos();
    if (pf::Object* target = man.get())
        target->set_pos(
            {std::clamp(own.x - dx, -kPanX, kPanX), std::clamp(own.y - dy, -kPanY, kPanY), own.z});
}

// The pinch scales the view by the ratio of the fingers' distances, frame to
// frame, about the point between them: the meadow under the fingers stays
// under them. A frame whose distance has not changed (touch events come less
// often than frames) changes nothing, and a finger landing or lifting starts
// the measure again, so no gesture ever steps the zoom on its own.
void swipe::pinch() {
    const pf::Input& in = pf::engine().input();
    pf::Object* c = cam.get();
    // A pinch with a finger on a panel or a button is the interface's, as a
    // drag that starts there is: the meadow's zoom stays.
    if (in.touches_on_ui || !c || !c->camera) {
        m = 0;
        return;
    }
    const std::vector<pf::Vec2>& t = in.touches;
    if (int(t.size()) != fingers) m = 0;
    const float d = (t[0] - t[1]).length();
    const pf::Vec2 mid = (t[0] + t[1]) * 0.5f;
    if (d > 0 && m > 0) {
        if (d != m) c->camera->ortho_size = clamp_size(c->camera->ortho_size * m / d);
        // The point grabbed stays under the fingers' middle (within the limits).
        pf::Vec3 now = pf::engine().screen_to_world(*c, mid);
        pf::Vec3 own = obj().pos();
        if (pf::Object* target = man.get())
            target->set_pos({std::clamp(own.x - (now.x - pinchAt.x), -kPanX, kPanX),
                             std::clamp(own.y - (now.y - pinchAt.y), -kPanY, kPanY), own.z});
    }
    m = d;
    c->camera->ortho_size = clamp_size(c->camera->ortho_size);
    pinchAt = pf::engine().screen_to_world(*c, mid).xy();
}

float swipe::clamp_size(float size) {
    return std::clamp(size, kMinSize, kMaxSize);
}

// The wheel zooms in fixed steps: each step forward closes in by half a
// unit, each step back widens the view by as much.
void swipe::wheel(float steps) {
    zoom_by(-steps * kZoomStep);
}

void swipe::zoom_by(float d) {
    pf::Object* c = cam.get();
    if (!c || !c->camera) return;
    c->camera->ortho_size = clamp_size(c->camera->ortho_size + d);
}
