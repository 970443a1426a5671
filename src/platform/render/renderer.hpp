// Draws what the engine's state says is on screen, in this order: the world's
// sprites (by Sprite::order, then creation order) through the main camera, the
// GUI pass's draw list, the widgets (creation order: parents under children),
// and the house advert card while it shows. It only reads the state.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/render/font_files.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pictures.hpp"
#include "platform/render/shapes.hpp"
#include "platform/render/text.hpp"

namespace pf {
class Engine;
struct Widget;
class Object;
struct ScreenRect;
}  // namespace pf

namespace pf::render {

class Renderer {
  public:
    /// Draws the world's sprites through `painter`, or without one through
    /// the painter that suits the renderer.
    Renderer(SDL_Renderer* r, std::string asset_dir, FontFiles fonts,
             std::unique_ptr<Painter> painter = nullptr);

    /// Draws one frame of the engine's current state (does not present).
    void draw(Engine& e);
    /// Drops every cached texture (after a scene switch).
    void reset();
    /// Where the mouse hovers, screen pixels from the top left (hover look).
    void set_hover(float x, float y, bool inside) {
        hover_x_ = x;
        hover_y_ = y;
        hover_ = inside;
    }
    Pictures& pictures() { return pictures_; }
    Painter& painter() { return *painter_; }
    Text& text() { return text_; }

    /// The meadow's colour behind everything (seen beyond the meadow's edge).
    static constexpr uint32_t kBackground = 0x2f4a22ff;

  private:
    // The sprites in the camera's view, sorted, with their pictures placed.
    void gather_world(Engine& e);
    void draw_world();
    void draw_gui_list(Engine& e);
    void flush_fills();
    void draw_widget(Engine& e, const Widget& w, const ScreenRect& r, float scale);
    void draw_picture_in(const std::string& stem, SDL_FRect box, bool keep_aspect, uint32_t tint,
                         Uint8 alpha = 255);
    void draw_tiled(const std::string& stem, SDL_FRect box, float tile);
    void draw_advert(Engine& e);

    // A sprite in the camera's view, as the world pass draws it.
    struct Seen {
        Object* o;
        const std::string* pic;   // the picture of its frame
        Vec3 at;                  // its place in the world
        float cx, cy, w, h;       // centre and size on screen, pixels
        SDL_Rect dst{};           // the pixels an untiled sprite covers
        int pw = 0, ph = 0;       // the size its picture was made at (stretched over dst)
        Pictures::Placed placed;  // its picture (null: turned as it is drawn)
        double turn = 0;          // clockwise degrees the painter turns it by as it draws it
    };

    // The sprites seen in one layer (Sprite::order), in creation order.
    struct Layer {
        int order = 0;
        std::vector<Seen> seen;
    };
    Layer& layer(int order);
    // Where a sprite's picture goes on screen, stretched from the size it was
    // made at over the pixels the sprite covers.
    static SDL_FRect stretched(const Seen& v);
    // Pictures of at least this many pixels are drawn stretched on a GPU.
    static constexpr float kStretchedArea = 256 * 256;
    // Pictures::headings(pw, ph), of the sizes drawn lately.
    int headings(int pw, int ph);
    struct Headings {
        int w = -1, h = -1, n = 4;
    };
    std::array<Headings, 64> headings_{};

    SDL_Renderer* r_;
    std::unique_ptr<Painter> painter_;  // before the pictures, which it holds
    // The layers by order, kept between frames (with their room), so the
    // draw list comes out in order without a sort.
    std::vector<Layer> layers_;
    size_t last_layer_ = 0;            // the layer the last sprite went into
    std::vector<SDL_Rect> cover_;      // where this frame's opaque sprites are copied
    float sw_ = 0, sh_ = 0, ppu_ = 0;  // the view the sprites were gathered for
    std::vector<SDL_FRect> fills_;     // the GUI pass's fills waiting to be drawn
    uint32_t fill_color_ = 0;          // their colour
    Pictures pictures_;
    Text text_;
    Shapes shapes_;
    float hover_x_ = -1, hover_y_ = -1;
    bool hover_ = false;
};

}  // namespace pf::render
