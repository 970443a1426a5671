// How wide a line of text is and how text wraps within a box: the one measure
// the fronts draw text with and the layout tools check it with, so a text the
// check passes is a text the screen shows whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

/// The metrics of the game's font at a pixel size. The desktop front measures
/// with the font it draws with; an engine without one estimates.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    /// The width of one line, pixels.
    virtual float width(std::string_view line, int px, bool bold) = 0;
    /// The distance from one line to the next, pixels.
    virtual float line_height(int px, bool bold) = 0;
};

/// An estimate from the font's average advance, a little on the wide side, so
/// a text that fits by the estimate fits when drawn.
std::unique_ptr<TextMeasure> estimated_text_measure();

/// The lines of `s` at `px` pixels: '\n' breaks it, then words wrap to
/// `max_width` (0: no wrapping). A word wider than the box stands alone.
std::vector<std::string> wrap_text(TextMeasure& m, std::string_view s, int px, bool bold,
                                   float max_width);

/// What a text needs at a size: its wrapped lines, its widest line and its height.
struct TextBlock {
    std::vector<std::string> lines;
    float width = 0, height = 0;
};
TextBlock measure_text(TextMeasure& m, std::string_view s, int px, bool bold, float max_width);

/// Whether a text block fits a box: every line within the width and the lines
/// within the height (the last line's descent may reach a little below it).
bool fits_box(TextMeasure& m, const TextBlock& b, int px, bool bold, float box_w, float box_h);

}  // namespace pf
