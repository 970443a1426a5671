#include "platform/render/screen_print.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine.hpp"

namespace pf::render {

namespace {

// Each value is folded in as one 64-bit word (strings eight bytes at a time):
// quick enough for a meadow of thousands of sprites, and two different
// screens sharing a print is far less likely than a lost frame.
struct Print {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void word(uint64_t v) {
        h ^= v;
        h = (h << 27 | h >> 37) * 0xff51afd7ed558ccdull;
    }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    void add(bool v) { word(v); }
    void add(int v) { word(uint64_t(int64_t(v))); }
    void add(long v) { word(uint64_t(v)); }
    void add(uint32_t v) { word(v); }
    void add(uint64_t v) { word(v); }
    void add(const std::string& s) {
        word(s.size());
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            word(w);
        }
        if (i < s.size()) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, s.size() - i);
            word(w);
        }
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const ScreenRect& r) {
        add(r.left);
        add(r.top);
        add(r.width);
        add(r.height);
    }
    uint64_t done() const { return h ^ h >> 31; }
};

void add_widget(Print& p, const Widget& w) {
    p.add(int(w.kind));
    p.add(w.text);
    p.add(w.picture);
    p.add(w.value);
    p.add(w.max);
    p.add(w.font_size);
    p.add(w.bold);
    p.add(w.align);
    p.add(w.color);
    p.add(w.background);
    p.add(w.interactable);
    p.add(w.dimmed);
    p.add(w.countdown);
    p.add(w.fill);
    p.add(w.veil);
    p.add(w.tile);
    p.add(w.scrolls);
    p.add(w.scroll);
    p.add(w.content_h);
}

}  // namespace

uint64_t screen_print(Engine& e, const Hover& hover) {
    e.layout();  // the widgets as they will be drawn, arranged for this screen
    Print p;
    p.add(e.screen_w());
    p.add(e.screen_h());
    p.add(e.ui_scale());
    p.add(e.scene());
    if (Object* cam = e.main_camera()) {
        p.add(cam->serial());
        p.add(cam->pos());
        p.add(cam->camera ? cam->camera->ortho_size : 0.0f);
        p.add(e.pixels_per_unit(*cam));
    }
    for (Object* o : e.objects()) {
        if (o->removing() || !(o->sprite || o->widget) || !o->active()) continue;
        p.add(o->serial());
        if (o->sprite) {
            const Sprite& s = *o->sprite;
            p.add(o->pos());
            p.add(o->rot());
            p.add(s.picture);
            p.add(s.width);
            p.add(s.height);
            p.add(s.order);
            p.add(s.opacity);
            p.add(s.tile);
            if (o->anim && o->anim->enabled && !o->anim->frames.empty()) {
                // The frame shown, not the clock: a slow animation rests
                // between its frames.
                const Animation& a = *o->anim;
                p.add(long(std::floor(a.time * a.fps)) % long(a.frames.size()));
                p.add(uint64_t(a.frames.size()));
                for (const std::string& f : a.frames) p.add(f);
            }
        }
        if (o->widget) {
            add_widget(p, *o->widget);
            p.add(e.widget_rect(*o));
        }
    }
    for (const GuiCommand& c : e.gui().list()) {
        p.add(int(c.kind));
        p.add(c.texture);
        p.add(c.left);
        p.add(c.top);
        p.add(c.width);
        p.add(c.height);
        p.add(c.color);  // a pulsing frame changes its colour alone
        p.add(c.size);
    }
    // The pointer presses buttons in and the mouse lights them up.
    const Input& in = e.input();
    p.add(in.pointer_held);
    if (in.pointer_held) {
        p.add(in.pointer.x);
        p.add(in.pointer.y);
    }
    p.add(hover.inside);
    if (hover.inside) {
        p.add(hover.x);
        p.add(hover.y);
    }
    if (e.ads().showing()) {
        p.add(e.ads().text());
        p.add(e.ads().shown_for());
    }
    return p.done();
}

}  // namespace pf::render
