#include "frontend/swipe.hpp"

#include <algorithm>

void swipe::on_create() {
    zvint = pf::store_int("zvint");
    sound(zvint != 0);
}

void swipe::sound(bool is_on) {
    float ambient = is_on ? 0.5f : 0.0f;
    pf::set_volume(beeh, ambient);
    pf::set_volume(anth, ambient);
    pf::set_volume(peeh, ambient);
    eneme.clear();
    for (pf::Object* h : pf::tagged("bh")) eneme.push_back(h->ref());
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
    if (in.wheel != 0) wheel(in.wheel);
}

void swipe::pan() {
    pf::Object* c = cam.get();
    if (!c) return;
    const pf::Input& in = pf::engine().input();
    // A press that began on a button or a panel is the interface's: dragging
    // a panel's list never moves the meadow behind it.
    if (in.pointer_on_ui) return;
    if (in.pointer_down) {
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

void swipe::pinch() {
    const pf::Input& in = pf::engine().input();
    // A pinch with a finger on a panel or a button is the interface's, as a
    // drag that starts there is: the meadow's zoom stays.
    if (in.touches_on_ui) return;
    const std::vector<pf::Vec2>& t = in.touches;
    float d = (t[0] - t[1]).length();
    if (d > 0 && m > 0) zoom_by(m > d ? kZoomStep : -kZoomStep);
    m = d;
    zoom_by(0);
}

// The wheel zooms like the pinch: each step forward closes in by one pinch
// step, each step back widens the view by one.
void swipe::wheel(float steps) {
    zoom_by(-steps * kZoomStep);
}

void swipe::zoom_by(float d) {
    pf::Object* c = cam.get();
    if (!c || !c->camera) return;
    float size = c->camera->ortho_size + d;
    c->camera->ortho_size = std::clamp(size, kMinSize, kMaxSize);
}
