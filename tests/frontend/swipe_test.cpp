// The camera's hand: panning keeps the touched point under the finger within
// the meadow's limits, the pinch and the wheel step the zoom, the speed and
// sound buttons.
#include "frontend/swipe.hpp"

#include <cmath>

#include "fixture.hpp"

namespace {

using fe_test::FrontendTest;

// Drives the swipe component with scripted input and checks the camera, the time scale, the button
// pictures and the volumes afterwards. A test sets pointer, touch or wheel state on the engine,
// then calls frames() so the component can react; nothing is expected to move between those two
// steps. The camera tests share one camera object that carries both the view and the component,
// while the pinch tables build a new camera per case because pinch state outlives a gesture.
// SwipeSoundTest has its own scene, since the stored sound setting must exist before the
// component's first frame.
class SwipeTest : public FrontendTest {
  protected:
    pf::Object* cam = nullptr;
    swipe* sw = nullptr;

    void SetUp() override {
        FrontendTest::SetUp();
        cam = &engine.create("Main Camera");
        cam->camera = std::make_unique<pf::Camera>();
        cam->camera->ortho_size = 10;
        sw = cam->add<swipe>();
        sw->man = cam->ref();
        sw->cam = cam->ref();
        sw->swipeON = true;
        frames(1);  // creation hook
    }
    // Depends on where the camera stands now, so a point read before a drag and one read after it
    // match only if the camera moved to compensate.
    pf::Vec3 world_under(pf::Vec2 screen) { return engine.screen_to_world(*cam, screen); }
    float size() const { return cam->camera->ortho_size; }
};

// The camera moves against the finger: 72 pixels to the right at 36 pixels a unit is 2 units, so
// the camera ends at x -2. A pinned row asks for more than the limit allows, for example 120 units
// where the camera stops at 95.
struct PanCase {
    const char* what;
    pf::Vec2 down, move;  // screen pixels, origin bottom left
    pf::Vec2 want;        // the camera afterwards
    bool pinned;          // the limits hold the view, so the point drifts
};

TEST_F(SwipeTest, DragKeepsTheFirstTouchedPointUnderTheFingerWithinTheLimits) {
    // 36 pixels per world unit at size 10 on a 720-pixel-high screen.
    const PanCase cases[] = {
        {"small drag right", {640, 360}, {712, 360}, {-2, 0}, false},
        {"drag up-left", {700, 300}, {520, 480}, {5, -5}, false},
        {"far right pins at -95", {1200, 360}, {1200 + 36 * 120, 360}, {-95, 0}, true},
        {"far left pins at 95", {100, 360}, {100 - 36 * 120, 360}, {95, 0}, true},
        {"far up pins at -45", {640, 100}, {640, 100 + 36 * 60}, {0, -45}, true},
        {"far down pins at 45", {640, 700}, {640, 700 - 36 * 60}, {0, 45}, true},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case leaves the camera displaced, so it goes back to the middle first. The z of -10
        // is there to show later that panning leaves depth alone.
        cam->set_pos({0, 0, -10});
        // Must be read before the press and after the camera is put back, as it is the reference
        // for every frame of the drag.
        pf::Vec3 grabbed = world_under(c.down);
        engine.pointer_down(c.down);
        frames(1);
        EXPECT_EQ(cam->pos(), (pf::Vec3{0, 0, -10})) << "the press itself moves nothing";
        // The drag goes on over several frames; the view follows at every one.
        for (int k = 1; k <= 4; ++k) {
            // Quarter steps towards the end point: for the small drag k = 2 gives (676, 360),
            // where the camera should stand at x -1. Checking each step catches a pan that is
            // right only at the end.
            pf::Vec2 p = c.down + (c.move - c.down) * (float(k) / 4);
            engine.pointer_move(p);
            frames(1);
            // Once a limit stops the camera the finger travels on alone, so the world point under
            // it changes and only the final position can be checked.
            if (!c.pinned) {
                pf::Vec3 under = world_under(p);
                EXPECT_NEAR(under.x, grabbed.x, 1e-3);
                EXPECT_NEAR(under.y, grabbed.y, 1e-3);
            }
        }
        EXPECT_NEAR(cam->pos().x, c.want.x, 1e-3);
        EXPECT_NEAR(cam->pos().y, c.want.y, 1e-3);
        EXPECT_EQ(cam->pos().z, -10) << "z stays as placed";
        // The release needs a frame of its own, so that the next case begins with a new press and
        // not with a jump of the same drag.
        engine.pointer_up();
        frames(1);
    }
}

TEST_F(SwipeTest, MouseDragPansOnlyWhenSwitchedOnButOneFingerAlwaysPans) {
    sw->swipeON = false;
    engine.pointer_down({640, 360});
    frames(1);
    engine.pointer_move({700, 360});
    frames(1);
    // SetUp never places the camera, so the untouched position has z 0 here, unlike the tests that
    // set -10.
    EXPECT_EQ(cam->pos(), (pf::Vec3{0, 0, 0})) << "a mouse drag with the switch off";

    engine.pointer_up();
    frames(1);
    // The finger is given both as a touch and as the pointer, and both are moved together below.
    // The touch list is what sets this drag apart from the mouse drag above, since swipeON is
    // still false.
    engine.set_touches({{640, 360}});
    engine.pointer_down({640, 360});
    frames(1);
    engine.pointer_move({712, 360});
    engine.set_touches({{712, 360}});
    frames(1);
    EXPECT_NEAR(cam->pos().x, -2, 1e-3) << "one finger pans whatever the switch";
}

TEST_F(SwipeTest, ADragThatBeganOnAPanelLeavesTheViewAndOneOnAPhoneHeldUprightPans) {
    // A panel over the left half of the screen (a list the player scrolls).
    pf::Object& panel = engine.create("panel");
    panel.widget = std::make_unique<pf::Widget>();
    panel.widget->kind = pf::Widget::Kind::Panel;
    panel.widget->background = 0x1e2a1aff;
    panel.widget->w = 600;
    panel.widget->h = 720;
    cam->set_pos({0, 0, -10});
    // The press at x 300 is inside the 600-pixel-wide panel. swipeON is true from SetUp, so only
    // the panel can hold the view still.
    engine.pointer_down({300, 360});
    frames(1);
    engine.pointer_move({500, 200});
    frames(2);
    engine.pointer_up();
    frames(1);
    EXPECT_EQ(cam->pos(), (pf::Vec3{0, 0, -10})) << "the drag was the panel's";

    // Upright, 36 pixels a unit across the 720-pixel width: the point under
    // the finger stays there.
    panel.set_active(false);
    // At size 10 the view is 20 units across the 720-pixel width, which gives 36 pixels a unit.
    // Had the size counted along the 1280-pixel height, a unit would be 64 pixels and the 36-pixel
    // drag below would move the camera by about 0.56 instead of 1.
    engine.set_screen(720, 1280);
    pf::Vec3 grabbed = world_under({360, 640});
    engine.pointer_down({360, 640});
    frames(1);
    engine.pointer_move({396, 712});
    frames(1);
    EXPECT_NEAR(cam->pos().x, -1, 1e-3);
    EXPECT_NEAR(cam->pos().y, -2, 1e-3);
    pf::Vec3 under = world_under({396, 712});
    EXPECT_NEAR(under.x, grabbed.x, 1e-3);
    EXPECT_NEAR(under.y, grabbed.y, 1e-3);
}

TEST_F(SwipeTest, PinchStepsTheZoomByHalfWithinFiveAndFifteen) {
    struct Case {
        const char* what;
        float start;
        // Must be as long as want, because the loop runs over spans and reads want at the same
        // index.
        std::vector<float> spans;  // distance between the two fingers, frame by frame
        std::vector<float> want;   // orthographic size after each frame
    };
    // Every later frame moves the size by 0.5 whatever the change in distance: 100 to 150 gives
    // 9.5, and 150 to 200 gives 9. An unchanged distance counts as zooming in, so four frames at
    // 120 take 6 to 5.5 and then to 5, where it stays.
    const Case cases[] = {
        // The first frame of the first pinch only measures (m starts at 0).
        {"fingers apart zoom in", 10, {100, 150, 200}, {10, 9.5f, 9}},
        {"fingers together zoom out", 10, {200, 150, 100}, {10, 10.5f, 11}},
        {"two still fingers zoom in down to 5", 6, {120, 120, 120, 120}, {6, 5.5f, 5, 5}},
        {"zooming out stops at 15", 14.5f, {80, 60, 40}, {14.5f, 15, 15}},
        {"touching fingers leave the zoom", 10, {0, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh camera for each case: the last pinch distance is kept for ever.
        pf::Object& view = engine.create(std::string("view ") + c.what);
        view.camera = std::make_unique<pf::Camera>();
        view.camera->ortho_size = c.start;
        auto* hand = view.add<swipe>();
        hand->man = view.ref();
        hand->cam = view.ref();
        for (size_t k = 0; k < c.spans.size(); ++k) {
            // Only the second finger's x varies, so the distance between the fingers is exactly
            // the span.
            engine.set_touches({{600, 360}, {600 + c.spans[k], 360}});
            frames(1);
            EXPECT_FLOAT_EQ(view.camera->ortho_size, c.want[k]) << "frame " << k;
        }
        // A view left active would go on reacting to the touches of the following cases.
        view.set_active(false);
    }
}

TEST_F(SwipeTest, NextPinchComparesWithTheEndOfTheLastOne) {
    engine.set_touches({{0, 0}, {200, 0}});
    frames(1);  // measures 200
    // Five frames without fingers do not clear the remembered distance. If they did, the 120 below
    // would only be measured and the size would stay 10.
    engine.set_touches({});
    frames(5);
    engine.set_touches({{0, 0}, {120, 0}});
    frames(1);
    EXPECT_FLOAT_EQ(size(), 10.5f) << "closer than 200 at the first frame: zoom out";
}

TEST_F(SwipeTest, PinchFrameNeverPans) {
    engine.pointer_down({640, 360});
    frames(1);
    // The pointer moves 260 pixels from its press, which would pan about 7 units if the drag still
    // counted while two fingers are down.
    engine.pointer_move({900, 500});
    engine.set_touches({{640, 360}, {900, 500}});
    // The distance is the same in all three frames: the first measures it and the next two zoom
    // in, which is why the size must be below 10.
    frames(3);
    EXPECT_EQ(cam->pos(), (pf::Vec3{0, 0, 0}));
    EXPECT_LT(size(), 10);
}

TEST_F(SwipeTest, APinchWithAFingerOnTheInterfaceLeavesTheZoom) {
    // A panel over the top left corner: 300 x 200 pixels, so from y 520 up
    // in the touches' pixels (origin bottom left).
    pf::Object& panel = engine.create("panel");
    panel.widget = std::make_unique<pf::Widget>();
    panel.widget->w = 300;
    panel.widget->h = 200;
    panel.widget->background = 0x1e2a1ad9;
    const pf::Vec2 on_panel{100, 650}, on_panel_too{250, 560};
    using Touches = std::vector<pf::Vec2>;
    struct Case {
        const char* what;
        std::vector<Touches> frames;  // the fingers held, frame by frame
        float want;                   // the orthographic size at the end (from 10)
    };
    // What counts is where a finger lands, not where it is now. In the third case 100 is measured,
    // 200 gives 9.5, and the slide onto the panel widens the distance to about 758 and still gives
    // 9. In the fourth the panel pinch must leave no distance behind: a remembered 851 would make
    // the new 100 zoom out to 10.5 and the case end at 10, not 9.5.
    const Case cases[] = {
        {"the first finger lands on the panel",
         {{on_panel}, {on_panel, {600, 360}}, {on_panel, {800, 360}}, {on_panel, {1000, 300}}},
         10},
        {"the second finger lands on the panel",
         {{{600, 360}}, {{600, 360}, on_panel_too}, {{600, 360}, on_panel}, {{700, 300}, on_panel}},
         10},
        {"both land on the meadow, one then slides over the panel",
         {{{600, 360}, {700, 360}}, {{600, 360}, {800, 360}}, {on_panel, {800, 360}}},
         9},
        {"the fingers lift from the panel and land again on the meadow",
         {{on_panel, {600, 360}},
          {on_panel, {900, 360}},
          {},
          {{600, 360}, {700, 360}},
          {{600, 360}, {800, 360}}},
         9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Object& view = engine.create(std::string("view ") + c.what);
        view.camera = std::make_unique<pf::Camera>();
        auto* hand = view.add<swipe>();
        hand->man = view.ref();
        hand->cam = view.ref();
        // Runs with no fingers down, so that the first touches of the case are seen as landing.
        frames(1);  // creation hook
        for (const Touches& t : c.frames) {
            engine.set_touches(t);
            frames(1);
        }
        EXPECT_FLOAT_EQ(view.camera->ortho_size, c.want);
        // Lifting all fingers for a frame ends the gesture; otherwise the next case could inherit
        // fingers that landed on the panel in this one.
        engine.set_touches({});
        frames(1);
        view.set_active(false);
    }
}

TEST_F(SwipeTest, WheelZoomsInPinchStepsWithinTheLimits) {
    // One notch is 0.5, and a positive turn zooms in. From 9.5, three notches back add 1.5 and
    // give 11; forty notches would be 20 units, so the last two turns end on the limits 5 and 15.
    engine.wheel(1);
    frames(1);
    EXPECT_FLOAT_EQ(size(), 9.5f);
    engine.wheel(-3);
    frames(1);
    EXPECT_FLOAT_EQ(size(), 11);
    engine.wheel(40);
    frames(1);
    EXPECT_FLOAT_EQ(size(), 5);
    engine.wheel(-40);
    frames(1);
    EXPECT_FLOAT_EQ(size(), 15);
}

TEST_F(SwipeTest, DisabledViewStaysButButtonsStillWork) {
    sw->enabled = false;  // the colony's pause
    engine.pointer_down({640, 360});
    frames(1);
    engine.pointer_move({900, 360});
    engine.wheel(2);
    frames(1);
    engine.set_touches({{0, 0}, {100, 0}});
    // Two frames are needed for the check to mean something: an enabled component would only
    // measure in the first and zoom in during the second.
    frames(2);
    EXPECT_EQ(cam->pos(), (pf::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(size(), 10);

    pf::set_timescale(1.5f);
    // Called by class and method name, as a button would do it. Disabling the component stops its
    // frame work but not its handlers, and usk is unset in this test, so the handler has to work
    // without a picture to change.
    EXPECT_TRUE(engine.call_handler(*cam, "swipe", "clctimerazrab"));
    EXPECT_FLOAT_EQ(pf::timescale(), 3);
}

TEST_F(SwipeTest, SpeedButtonAlternatesNormalAndFast) {
    pf::Object& usk = image("usk");
    sw->usk = usk.ref();
    struct Press {
        float scale;
        const char* picture;
    };
    pf::set_timescale(1.5f);  // the colony's start
    // The picture follows the speed just set: icon_speed_2 goes with 3 and icon_speed_1 with 1.5.
    const Press from_normal[] = {{3, "icon_speed_2"}, {1.5f, "icon_speed_1"}, {3, "icon_speed_2"}};
    for (const Press& p : from_normal) {
        sw->clctimerazrab();
        EXPECT_FLOAT_EQ(pf::timescale(), p.scale);
        EXPECT_EQ(usk.widget->picture, p.picture);
    }
    // Any speed other than exactly 1.5 (the menu's 1, a pause) goes to normal.
    for (float other : {1.0f, 0.0f, 1.49f}) {
        pf::set_timescale(other);
        sw->clctimerazrab();
        EXPECT_FLOAT_EQ(pf::timescale(), 1.5f);
    }
}

class SwipeSoundTest : public FrontendTest {
  protected:
    pf::Object *music, *anth, *peeh, *beeh, *im;
    std::vector<pf::Object*> hives;
    swipe* sw = nullptr;

    // Called by each test instead of a SetUp, because the stored setting is read when the
    // component's first frame runs. The store, the audio objects and the references must all be in
    // place before frames(1).
    void build(int stored_sound) {
        pf::store_set("zvint", stored_sound);
        music = &with_audio("music");
        anth = &with_audio("anth");
        peeh = &with_audio("peeh");
        beeh = &with_audio("beeh");
        for (int i = 0; i < 3; ++i) hives.push_back(&with_audio("hive", "bh"));
        im = &image("im");
        // A marker text, so a test can tell a picture left alone from one the component set.
        im->widget->picture = "scene picture";
        pf::Object& cam = engine.create("Main Camera");
        sw = cam.add<swipe>();
        sw->au = music->ref();
        sw->anth = anth->ref();
        sw->peeh = peeh->ref();
        sw->beeh = beeh->ref();
        sw->im = im->ref();
        frames(1);
    }
    // The music on au has its own level, 1 when sound is on; the other three sources and the hives
    // share 0.5. Hives added to the list by a test are checked too.
    void expect_volumes(float ambient, float tune) {
        EXPECT_FLOAT_EQ(music->audio->volume, tune);
        for (pf::Object* o : {anth, peeh, beeh}) EXPECT_FLOAT_EQ(o->audio->volume, ambient);
        for (pf::Object* h : hives) EXPECT_FLOAT_EQ(h->audio->volume, ambient);
    }
};

TEST_F(SwipeSoundTest, StoredSoundOffStartsSilentWithTheSceneButtonPicture) {
    build(0);
    EXPECT_EQ(sw->zvint, 0);
    expect_volumes(0, 0);
    // Starting silent does not switch the button's picture; only a press of the toggle does that.
    EXPECT_EQ(im->widget->picture, "scene picture");
}

TEST_F(SwipeSoundTest, ToggleSetsEveryHivePresentAndStoresTheSetting) {
    build(1);
    expect_volumes(0.5f, 1);

    sw->zv();
    expect_volumes(0, 0);
    EXPECT_EQ(pf::store_int("zvint"), 0);
    EXPECT_EQ(im->widget->picture, "icon_sound_off");

    // A hive founded now keeps its own volume until the next toggle.
    hives.push_back(&with_audio("new hive", "bh"));
    frames(1);
    // 0.25 is neither of the levels the toggle sets, so it shows that nothing touched the new hive
    // although sound is off.
    EXPECT_FLOAT_EQ(hives.back()->audio->volume, 0.25f);

    sw->zv();
    expect_volumes(0.5f, 1);
    EXPECT_EQ(pf::store_int("zvint"), 1);
    EXPECT_EQ(im->widget->picture, "icon_sound_on");
}

TEST_F(SwipeSoundTest, HiddenHiveIsNotFoundAndRemovedHiveIsHarmless) {
    build(1);
    hives[0]->set_active(false);
    pf::remove(*hives[1]);
    frames(1);
    // The pointer to the removed hive must not be read again. Erasing it moves the third hive to
    // index 1, which is the one checked for 0 below.
    hives.erase(hives.begin() + 1);
    sw->zv();
    // 0.5 was set at the start while this hive was still active; the toggle to silence passes it
    // by because it is hidden.
    EXPECT_FLOAT_EQ(hives[0]->audio->volume, 0.5f) << "only hives present are set";
    EXPECT_FLOAT_EQ(hives[1]->audio->volume, 0);
}

}  // namespace
