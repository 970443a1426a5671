// The immediate-mode GUI draw list of one frame: what behaviours draw in their
// GUI pass (boxes and stretched textures in screen rectangles, origin top left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct GuiCommand {
    enum class Kind { Box, Texture, Fill, Frame, Text };
    Kind kind = Kind::Box;
    std::string texture;                             ///< picture name for textures, or the text
    float left = 0, top = 0, width = 0, height = 0;  ///< screen pixels, origin top left
    uint32_t color = 0;                              ///< RGBA: fills, frames and texts
    float size = 0;  ///< a frame's edge, or a text's height, screen pixels
};

class Gui {
  public:
    /// An empty box (a frame) in a screen rectangle.
    void box(float left, float top, float width, float height) {
        add(GuiCommand::Kind::Box, left, top, width, height, 0, 0);
    }
    /// A texture stretched into a screen rectangle.
    void texture(const std::string& name, float left, float top, float width, float height) {
        list_.push_back({GuiCommand::Kind::Texture, name, left, top, width, height});
    }
    /// A rectangle filled with one colour (RGBA).
    void fill(float left, float top, float width, float height, uint32_t color) {
        add(GuiCommand::Kind::Fill, left, top, width, height, color, 0);
    }
    /// The outline of a rectangle, `edge` pixels wide, in one colour (RGBA).
    void frame(float left, float top, float width, float height, uint32_t color, float edge) {
        add(GuiCommand::Kind::Frame, left, top, width, height, color, edge);
    }
    /// A line of text centred in a rectangle, `px` pixels high, in one colour (RGBA).
    void text(const std::string& s, float left, float top, float width, float height, float px,
              uint32_t color) {
        list_.push_back({GuiCommand::Kind::Text, s, left, top, width, height, color, px});
    }
    const std::vector<GuiCommand>& list() const { return list_; }
    void clear() { list_.clear(); }

  private:
    std::vector<GuiCommand> list_;
    // A command without text, made in its place in the list (the minimap
    // adds thousands a frame).
    void add(GuiCommand::Kind kind, float left, float top, float width, float height,
             uint32_t color, float size) {
        GuiCommand& c = list_.emplace_back();
        c.kind = kind;
        c.left = left;
        c.top = top;
        c.width = width;
        c.height = height;
        c.color = color;
        c.size = size;
    }
};

}  // namespace pf
