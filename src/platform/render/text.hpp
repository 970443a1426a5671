// Text in DejaVu Sans through SDL2_ttf: lines broken at '\n' and wrapped to a
// width, each rendered line cached as a texture by (line, size, weight, colour),
// the cache held within a budget of texture bytes (a phone's GPU memory).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_files.hpp"
#include "platform/render/pictures.hpp"
#include "platform/text_measure.hpp"

namespace pf::render {

class Painter;

class Text : public TextMeasure {
  public:
    /// Opens the regular and the bold face of `fonts`. Without a renderer it
    /// only measures. Lines are drawn through `painter`, or without one
    /// straight through the renderer.
    Text(SDL_Renderer* r, FontFiles fonts, Painter* painter = nullptr);
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    bool ok() const { return ok_; }
    /// Lines of `s` at `px` pixels: '\n' breaks, then words wrapped to `max_w`
    /// (0: no wrapping).
    std::vector<std::string> lines(const std::string& s, int px, bool bold, float max_w);
    float line_height(int px, bool bold) override;
    float width(std::string_view line, int px, bool bold) override;
    /// Draws `s` into a rectangle: align -1 left, 0 centre, 1 right; vertically
    /// centred, or from the top when the rectangle is much taller than the text.
    /// The font shrinks until the text fits the rectangle.
    void draw(const std::string& s, const SDL_FRect& rect, int px, bool bold, int align,
              uint32_t rgba);
    void clear();
    void end_frame();

    /// The most texture bytes the cached lines keep after a frame: the lines
    /// drawn longest ago go first.
    static constexpr size_t kLineBudget = size_t(8) << 20;
    /// Texture bytes the cached lines hold now.
    size_t line_bytes() const { return bytes_; }
    /// Line textures made so far (a line drawn again from the cache makes none).
    size_t lines_made() const { return made_; }

  private:
    // A text wrapped and shrunk to fit its box.
    struct Layout {
        TextBlock block;
        int px = 0;    // the size it fits at
        float lh = 0;  // its line height
        uint64_t used = 0;
    };
    void draw_lines(const Layout& l, const SDL_FRect& rect, bool bold, int align, uint32_t rgba);
    TTF_Font* font(int px, bool bold);
    Texture line_texture(const std::string& line, int px, bool bold, uint32_t rgba);
    struct Entry {
        Texture t;
        uint64_t used = 0;
    };
    // A line as drawn, and a text laid out in its box: looked up by hash,
    // since every text on screen is looked up every frame.
    struct LineKey {
        std::string line;
        int px;
        bool bold;
        uint32_t rgba;
        bool operator==(const LineKey&) const = default;
    };
    struct LayoutKey {
        std::string text;
        int px;
        bool bold;
        float w, h;
        bool operator==(const LayoutKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const LineKey& k) const;
        size_t operator()(const LayoutKey& k) const;
    };
    using Cache = std::unordered_map<LineKey, Entry, KeyHash>;
    void drop(Cache::iterator it);
    void keep_to_budget();
    SDL_Renderer* r_;
    Painter* painter_;
    FontFiles files_;
    bool ok_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    Cache cache_;
    size_t bytes_ = 0;  // the cached lines' texture bytes
    size_t made_ = 0;
    std::unordered_map<LayoutKey, Layout, KeyHash> layouts_;
    uint64_t frame_ = 0;
};

/// The game's font as a text measure alone, for a front that draws nothing
/// (the headless runner's layout check measures as the screen draws).
std::shared_ptr<TextMeasure> font_measure();

}  // namespace pf::render
