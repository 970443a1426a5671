/*
 * Builds the scenes' objects on the engine: widgets, sprites, colliders and the sound voices. Each
 * widget maker passes through one local helper, which creates the object and gives it its kind and
 * rectangle; the maker then fills in what that kind needs. The sprite and collider functions
 * instead change an object the caller already has. Objects are returned by reference, so a caller
 * can go on adjusting them.
 */
#include "scenes/ui.hpp"

#include "frontend/sfx.hpp"

namespace ui {

namespace {
pf::Object& widget(const std::string& name, Place p, pf::Widget::Kind kind, pf::Object* parent,
                   bool is_template) {
    pf::Engine& e = pf::engine();
    pf::Object& o = is_template ? e.create_template(name, {}, parent) : e.create(name, {}, parent);
    o.widget = std::make_unique<pf::Widget>();
    o.widget->kind = kind;
    o.widget->x = p.x;
    o.widget->y = p.y;
    o.widget->w = p.w;
    o.widget->h = p.h;
    o.widget->ax = p.ax;
    o.widget->ay = p.ay;
    return o;
}
// A widget under a template parent becomes a template too; with a null parent it is an ordinary
// object.
bool in_template(pf::Object* parent) {
    return parent && parent->is_template();
}
}  // namespace

pf::Object& panel(const std::string& name, Place p, pf::Object* parent, bool active) {
    pf::Object& o = widget(name, p, pf::Widget::Kind::Panel, parent, in_template(parent));
    o.widget->background = kPanelColor;
    o.set_active(active);
    return o;
}

pf::Object& text(const std::string& name, Place p, const std::string& s, pf::Object* parent,
                 int font, bool bold, int align) {
    pf::Object& o = widget(name, p, pf::Widget::Kind::Text, parent, in_template(parent));
    o.widget->text = s;
    o.widget->font_size = font;
    o.widget->bold = bold;
    o.widget->align = align;
    o.widget->color = kTextColor;
    return o;
}

pf::Object& button(const std::string& name, Place p, const std::string& caption,
                   const std::string& icon, pf::Object* target, const std::string& behaviour,
                   const std::string& method, pf::Object* parent) {
    // Only the size grows, x and y stay: a 40 x 30 button becomes 48 x 48, reaching further right
    // and down than the caller asked.
    if (p.h < kMinButton) p.h = kMinButton;
    if (p.w < kMinButton) p.w = kMinButton;
    pf::Object& o = widget(name, p, pf::Widget::Kind::Button, parent, in_template(parent));
    o.widget->text = caption;
    o.widget->picture = icon;
    o.widget->color = kTextColor;
    // The handler is kept as names, so the compiler can't catch a misspelt behaviour or method. A
    // null target leaves the click unbound.
    if (target) o.widget->on_click = {target->ref(), behaviour, method};
    return o;
}

pf::Object& slider(const std::string& name, Place p, float max, pf::Object* parent) {
    pf::Object& o = widget(name, p, pf::Widget::Kind::Slider, parent, in_template(parent));
    o.widget->max = max;
    o.widget->value = 0;
    o.widget->color = 0x8fd14fff;
    return o;
}

pf::Object& image(const std::string& name, Place p, const std::string& picture,
                  pf::Object* parent) {
    pf::Object& o = widget(name, p, pf::Widget::Kind::Image, parent, in_template(parent));
    o.widget->picture = picture;
    return o;
}

void sprite(pf::Object& o, const std::string& picture, float w, float h, Layer layer) {
    o.sprite = pf::Sprite{picture, w, h, int(layer), 1.0f};
}

void circle(pf::Object& o, float radius) {
    pf::Collider c;
    c.shape = pf::Collider::Shape::Circle;
    c.radius = radius;
    // Replaces a collider set earlier: after circle() and then box(), only the box remains.
    o.collider = c;
}

// Takes half extents: a 3 x 3 area is passed as 1.5, 1.5.
void box(pf::Object& o, float half_w, float half_h) {
    pf::Collider c;
    c.shape = pf::Collider::Shape::Box;
    c.half = {half_w, half_h};
    o.collider = c;
}

// Creates a new "sfx" at each call without looking for an existing one. Its children "sfx 0" to
// "sfx 2" get an audio with no clip chosen here, and `voices` lists them in that order.
pf::Object& effects() {
    pf::Engine& e = pf::engine();
    pf::Object& o = e.create("sfx");
    auto* s = o.add<sfx>();
    for (int k = 0; k < kEffectVoices; ++k) {
        pf::Object& v = e.create("sfx " + std::to_string(k), {}, &o);
        v.audio = std::make_unique<pf::Audio>();
        s->voices.push_back(v.ref());
    }
    return o;
}

}  // namespace ui
