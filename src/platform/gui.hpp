// The immediate-mode GUI draw list of one frame: what behaviours draw in their
// GUI pass (boxes and stretched textures in screen rectangles, origin top left).
#pragma once

#include <string>
#include <vector>

namespace pf {

struct GuiCommand {
    enum class Kind { Box, Texture };
    Kind kind = Kind::Box;
    std::string texture;                             ///< picture name for textures
    float left = 0, top = 0, width = 0, height = 0;  ///< screen pixels, origin top left
};

class Gui {
  public:
    /// An empty box (a frame) in a screen rectangle.
    void box(float left, float top, float width, float height) {
        list_.push_back({GuiCommand::Kind::Box, {}, left, top, width, height});
    }
    /// A texture stretched into a screen rectangle.
    void texture(const std::string& name, float left, float top, float width, float height) {
        list_.push_back({GuiCommand::Kind::Texture, name, left, top, width, height});
    }
    const std::vector<GuiCommand>& list() const { return list_; }
    void clear() { list_.clear(); }

  private:
    std::vector<GuiCommand> list_;
};

}  // namespace pf
