// The raid alert: when a raid wave is sent, or an insect first walks into the
// anthill's alarm zone, a banner says what is coming ("Raid: 4 bees and a
// spider") and an arrow at the screen's edge points toward the nearest of
// those insects the camera does not show. A tap on either moves the view to
// it. Both go once every insect of the alert is gone.
//
// It reads the raid director's count, the insects on the meadow and the
// camera every frame; the insects themselves are the only record it keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.hpp"

struct alert : pf::Script<alert> {
    static constexpr const char* kType = "alert";

    pf::Ref mi;                          // the anthill
    pf::Ref reid;                        // the raid director (carries raid)
    pf::Ref cam;                         // the world camera
    pf::Ref banner;                      // the banner: a button whose caption says what comes
    pf::Ref arrow;                       // the arrow: a button at the screen's edge
    pf::Ref keep_clear;                  // a picture pressed itself (the minimap) it keeps off
    std::vector<pf::Ref> hud;            // the HUD's frames (the bars, the shop), not open panels
    float zone = 12;                     // scene: the alarm zone's radius around the anthill
    float panx = 95, pany = 45;          // scene: how far the view's centre may go
    std::vector<pf::Ref> threat;         // the insects the alert is about, while they live
    std::vector<pf::Ref> inside;         // insects already seen inside the alarm zone
    std::string arrows = "icon_arrow_";  // + 0..7: the arrow pointing east, north-east, ...

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("reid", reid);
        v("cam", cam);
        v("banner", banner);
        v("arrow", arrow);
        v("keep_clear", keep_clear);
        v("hud", hud);
        v("zone", zone);
        v("panx", panx);
        v("pany", pany);
        v("threat", threat);
        v("inside", inside);
        v("arrows", arrows);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("look", [this] { look(); });
    }
    void on_create() override;
    void on_tick() override;
    void on_gui() override;  // the banner shown or waiting, and the arrow placed

    void look();  // the view moves to the nearest insect of the alert

    /// "4 bees and a spider": the insects named by kind, the commonest first.
    static std::string describe(const std::vector<pf::Ref>& insects);

    static constexpr float kTopInset = 76;     // layout units kept free at the top (the counts)
    static constexpr float kBottomInset = 90;  // and at the bottom (the button bar)

    static constexpr const char* kFirstRaid = ". Order defenders!";  // the first raid's advice
    static constexpr int kBannerFont = 22;       // the banner's words, layout units
    static constexpr int kBannerSmallFont = 18;  // and in two lines, for the advice

  private:
    int raids = -1;  // the raid count at the last tick (-1: not read yet)
    /// Whether the banner's caption box holds this text at a font size (units).
    bool fits(const std::string& caption, int size) const;
    /// Whether a widget of the alert lies over something read or pressed.
    bool covers(const pf::Ref& what) const;
    /// Where the panels open now stand (seen panels but the HUD's frames).
    std::vector<pf::ScreenRect> taken(const pf::Object& self) const;
    uint64_t newest = 0;  // the newest insect's creation number at the last tick
    pf::Object* nearest_unseen() const;
    void place_arrow();
    /// Whether the arrow, centred there (screen pixels, top left origin),
    /// lies over no shown button nor the picture it keeps clear of.
    /// Where the arrow may not stand: the shown buttons other than itself and
    /// the picture it keeps off, gathered in one walk over the scene.
    std::vector<pf::ScreenRect> pressed_places(const pf::Object& self) const;
};
