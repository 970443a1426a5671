// How the scenes' panels arrange themselves for the screen they are on: a
// panel that does not fit changes its layout, never its scale. Each panel
// gets a reflow (pf::Widget::reflow) that the engine calls with the room its
// parent gives it whenever that room changes; these are the pieces the
// scenes build their reflows from.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.hpp"
#include "scenes/ui.hpp"

namespace ui {

/// The room kept free along every edge of the screen, units.
inline constexpr float kMargin = 10;
/// The gap between neighbouring widgets, units.
inline constexpr float kGap = 8;

/// Gives a widget its reflow.
void on_reflow(pf::Object& o, std::function<void(pf::Object&, float room_w, float room_h)> f);
/// Sets a widget's rectangle and anchor.
void place(pf::Object& o, Place p);
/// The height a text widget's words need at a width, units (wrapped by words
/// at its own font size, with the screen's text measure).
float text_height(const pf::Object& text, float width);
/// The width of a text widget's longest line, unwrapped, units.
float text_width(const pf::Object& text);

/// The width a button needs to hold its caption (and icon) on one line, units.
float caption_width(const pf::Object& button);

/// The meadow behind a scene without a world: the ground picture repeated
/// across the whole screen, whatever its shape.
pf::Object& meadow_backdrop(const std::string& name);

/// A picture held centred in its room: as wide as `max_w` at most and as the
/// room allows, its height from its shape (width over height), moved up or
/// down from the centre by `dy` units.
void keep_centred(pf::Object& image, float max_w, float aspect, float dy);

/// A panel arranged as a column: its texts across its width at the height
/// their words need, its buttons, images and sliders side by side in rows as
/// they fit (each at most as wide as it was made), a close button held in the
/// top right corner.
struct Column {
    float max_w = 600;           ///< the widest the panel grows
    float pad = 20;              ///< inside the panel's edge
    float gap = 10;              ///< between rows and between a row's widgets
    float ax = 0.5f, ay = 0.5f;  ///< where it stands in its room: 0 left/top, 1 right/bottom
    float keep_top = 0;          ///< room left free above it (a bar), units
    float keep_bottom = 0;       ///< and below it
    bool skip_hidden = false;    ///< hidden children leave no gap
};
void column(pf::Object& panel, float room_w, float room_h, Column c);

/// The column a panel keeps: arranged now and whenever its room changes.
void arrange_as_column(pf::Object& panel, Column c);

}  // namespace ui
