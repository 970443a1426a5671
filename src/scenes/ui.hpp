// Building blocks for the scenes' interface and sprites, so every panel,
// button and text has the game's one look (dark translucent panels with a
// light edge, DejaVu Sans, touch-sized buttons) and every sprite its layer.
//
// Widget rectangles are in layout units (a unit is about a pixel of a
// 1280 x 720 screen; see platform/screen.hpp), origin top left, relative to
// an anchor (fractions of the parent's rectangle or of the screen: 0,0 top
// left, 1,1 bottom right).
#pragma once

#include <string>

#include "base/names.hpp"
#include "platform/engine.hpp"

namespace ui {

/// Sprite drawing order: lower first.
enum Layer : int {
    kGround = 0,
    kAnthill = 5,
    kFood = 10,
    kAnts = 30,
    kInsects = 40,
    kNests = 45,
    kMarkers = 50,
    kCover = 60,  // the unexplored meadow hides everything under it
};

/// Where a widget stands: rectangle and anchor.
struct Place {
    float x = 0, y = 0, w = 100, h = 48;
    float ax = 0, ay = 0;
};

inline constexpr uint32_t kPanelColor = 0x1e2a1ad9;  // #1e2a1a at 85 %
inline constexpr uint32_t kTextColor = 0xf4f1e6ff;
inline constexpr float kMinButton = 48;  // touch size, layout units

/// A panel (container); pass it as the parent of its widgets.
pf::Object& panel(const std::string& name, Place p, pf::Object* parent = nullptr,
                  bool active = true);
/// A text widget.
pf::Object& text(const std::string& name, Place p, const std::string& s, pf::Object* parent,
                 int font = 22, bool bold = false, int align = 0);
/// A button bound to a handler on `target` (behaviour class name and method).
pf::Object& button(const std::string& name, Place p, const std::string& caption,
                   const std::string& icon, pf::Object* target, const std::string& behaviour,
                   const std::string& method, pf::Object* parent);
/// A slider (progress bar) with a value and a maximum.
pf::Object& slider(const std::string& name, Place p, float max, pf::Object* parent);
/// An image widget showing a picture.
pf::Object& image(const std::string& name, Place p, const std::string& picture, pf::Object* parent);

/// Gives an object a sprite of a picture, size in world units and layer.
void sprite(pf::Object& o, const std::string& picture, float w, float h, Layer layer);
/// Gives an object a circle trigger collider.
void circle(pf::Object& o, float radius);
/// Gives an object an axis-aligned box trigger collider.
void box(pf::Object& o, float half_w, float half_h);

/// The scene's sound effects: the object "sfx" with its few voices.
inline constexpr int kEffectVoices = 3;  // at most three effects sound at once
pf::Object& effects();

}  // namespace ui
