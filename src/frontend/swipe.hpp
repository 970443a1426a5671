// The world camera's hand: one finger (or the mouse, when switched on) drags
// the meadow under it, two fingers pinch the view in and out about the point
// between them, the mouse wheel zooms in steps. It also keeps the world scene's sound on or off and
// switches the game between normal and fast speed.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct swipe : pf::Script<swipe> {
    static constexpr const char* kType = "swipe";

    pf::Ref man;                         // the object moved by panning (the camera itself)
    pf::Ref cam;                         // the orthographic camera: pointer to world, zoom
    pf::Ref au;                          // the music's audio source (volume 1 with sound on)
    std::string on = "icon_sound_on";    // sound button picture while sound is on
    std::string off = "icon_sound_off";  // sound button picture while sound is off
    pf::Ref im;                          // the sound button
    pf::Ref usk;                         // the speed button
    int zvint = 1;                       // sound setting, 1 on, 0 off (store "zvint")
    bool swipeON = true;                 // mouse dragging pans too (desktop)
    pf::Ref anth, peeh, beeh;            // ambient sound objects (volume 0.5 with sound on)
    std::string one = "icon_speed_1";    // speed button picture at speed 1.5
    std::string two = "icon_speed_2";    // speed button picture at speed 3

    // The view's limits and zoom steps.
    static constexpr float kPanX = 95;        // the view's centre stays within x -95..95
    static constexpr float kPanY = 45;        // and y -45..45, world units
    static constexpr float kZoomStep = 0.5f;  // orthographic size change per wheel step
    static constexpr float kMinSize = 5;      // closest view, half height in world units
    static constexpr float kMaxSize = 15;     // widest view
    static constexpr float kStartUnitMm = 5;  // at the start a world unit is at least 5 mm on
                                              // the screen: an ant's picture 4 mm, a fingertip's
                                              // half (a phone 65 mm across starts at size 6.5)

    void fields(pf::FieldVisitor& v) override {
        v("man", man);
        v("cam", cam);
        v("au", au);
        v("on", on);
        v("off", off);
        v("im", im);
        v("usk", usk);
        v("zvint", zvint);
        v("swipeON", swipeON);
        v("anth", anth);
        v("peeh", peeh);
        v("beeh", beeh);
        v("one", one);
        v("two", two);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("zv", [this] { zv(); });
        h("clctimerazrab", [this] { clctimerazrab(); });
    }
    void on_create() override;
    void on_tick() override;

    void zv();             // toggles the sound
    void clctimerazrab();  // toggles the game speed between 1.5 and 3

  private:
    pf::Vec2 startPos;           // world point under the pointer when the drag began
    float m = 0;                 // distance between the two touches last pinch frame, pixels;
                                 // 0 when the gesture starts afresh (a finger landed or lifted)
    pf::Vec2 pinchAt;            // world point between the two touches last pinch frame
    int fingers = 0;             // touches held last frame
    std::vector<pf::Ref> eneme;  // the hives found at the last sound change
    int schet = 0;               // number of hives found then
    int nomerf = 0;              // loop index of the volume loop

    void sound(bool on);  // volumes of music, ambience and every hive present
    void pan();
    void pinch();
    void wheel(float steps);
    void zoom_by(float d);
    static float clamp_size(float size);
};
