// The minimap in a corner of the meadow's view: the meadow's bounds, what is
// still under the cover, the anthill, the ants as dots in their kind's colour,
// the insects and hostile ants in red, the hives and the spider nest, and the
// camera's view as a frame. A tap or a drag on it moves the view there. Its
// buttons hide and show it and bring the view home to the anthill.
//
// Everything is read from the meadow as it is drawn; what lies under the
// cover is not shown, as the meadow itself hides it.
//
// On a small screen (a phone) the map starts folded and opens with its
// button. On every screen the map and its buttons stand aside while a panel,
// or anything else that is pressed, lies over their place: the map is drawn
// beneath the interface, and a press there is meant for what covers it.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct minimap : pf::Script<minimap> {
    static constexpr const char* kType = "minimap";

    pf::Ref mi;                  // the anthill
    pf::Ref cam;                 // the world camera
    pf::Ref map;                 // the map's widget: a picture without a picture
    pf::Ref fold;                // its button that hides and shows it
    pf::Ref centre;              // its button that brings the view home
    float halfw = 100;           // scene: the meadow spans x -halfw..halfw
    float halfh = 50;            // and y -halfh..halfh
    float tile = 4;              // scene: the cover's tile, world units
    float panx = 95, pany = 45;  // scene: how far the view's centre may go
    bool wanted = true;          // the player's choice on a large screen: shown, or hidden
    bool opened = false;         // and on a small one, where it starts folded
    bool compact = false;        // scene: the screen is a small one (set as it is arranged)

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("cam", cam);
        v("halfw", halfw);
        v("halfh", halfh);
        v("tile", tile);
        v("panx", panx);
        v("pany", pany);
        v("map", map);
        v("fold", fold);
        v("centre", centre);
        v("wanted", wanted);
        v("opened", opened);
        v("compact", compact);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("toggle", [this] { toggle(); });
        h("home", [this] { home(); });
    }
    void on_tick() override;
    void on_gui() override;

    void toggle();  // hides or shows the map
    void home();    // the view back on the anthill

    // The map's colours (RGBA).
    static constexpr uint32_t kMeadow = 0x5f8f3eff, kCover = 0x1f2c17ff, kEdge = 0xf4f1e6ff;
    static constexpr uint32_t kAnthill = 0xb07a3eff, kEnemy = 0xe53b2fff, kHive = 0xf2b233ff;
    static constexpr uint32_t kNest = 0x3a3a3aff, kBounds = 0xdfe8c8c0;

  private:
    bool dragging = false;           // a press that began on the map moves the view
    size_t cover_seen = size_t(-1);  // cover pieces when the covered tiles were last read
    std::vector<char> covered;       // per tile, row by row from the bottom left
    void read_cover();
    // Whether a point lies under the cover, the cover being `cols` x `rows` tiles.
    bool under_cover(pf::Vec2 p, int cols, int rows) const;
    void move_view(pf::Vec2 screen_top_left);
    void stand_aside();
};
