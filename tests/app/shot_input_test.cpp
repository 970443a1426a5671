// The desktop's events as the engine's input: mouse and fingers in drawable
// pixels from the bottom left (also on a high-DPI window), the first finger as
// the pointer, touch-made mouse events ignored, the wheel, and keys pressing
// the shown buttons they stand for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.hpp"
#include "platform/render/input_map.hpp"

namespace {

std::vector<std::string> g_calls;

// A stand-in for the colony: pause, resume and close handlers.
struct Colony : pf::Script<Colony> {
    static constexpr const char* kType = "colony";
    void handlers(pf::HandlerVisitor& h) override {
        h("pause", [] { g_calls.push_back("pause"); });
        h("resume", [] { g_calls.push_back("resume"); });
        h("shut", [] { g_calls.push_back("shut"); });
        h("closehome", [] { g_calls.push_back("closehome"); });
    }
};

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        colony_ = &engine_.create("mi");
        colony_->add<Colony>();
        input_.set_window(640, 360, 1280, 720);  // a high-DPI window: 2 pixels a point
        input_.set_keys({{"Space", {{"colony", "resume"}, {"colony", "pause"}}, false},
                         {"Escape", {{"colony", "resume"}}, true},
                         {"no such key", {}, false}});
    }
    pf::Object& button(const std::string& name, const std::string& method, bool shown) {
        pf::Object& b = engine_.create(name);
        b.widget = std::make_unique<pf::Widget>();
        b.widget->kind = pf::Widget::Kind::Button;
        b.widget->on_click = {colony_->ref(), "colony", method};
        b.set_active(shown);
        return b;
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(const char* name) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDL_GetKeyFromName(name);
        return e;
    }
    pf::Engine engine_;
    pf::Object* colony_ = nullptr;
    pf::render::InputMap input_{engine_};
};

TEST_F(Desktop, MouseIsThePointerInDrawablePixelsFromTheBottomLeft) {
    input_.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    engine_.frame(0.02f);
    EXPECT_TRUE(engine_.input().pointer_down);
    EXPECT_EQ(engine_.input().pointer, (pf::Vec2{200, 720 - 100}));
    input_.handle(mouse(SDL_MOUSEMOTION, 300, 300));
    engine_.frame(0.02f);
    EXPECT_TRUE(engine_.input().pointer_held);
    EXPECT_EQ(engine_.input().pointer, (pf::Vec2{600, 120}));
    EXPECT_EQ(input_.hover_x(), 600);
    input_.handle(mouse(SDL_MOUSEBUTTONUP, 300, 300));
    engine_.frame(0.02f);
    EXPECT_TRUE(engine_.input().pointer_up);
    EXPECT_FALSE(engine_.input().pointer_held);
}

TEST_F(Desktop, FingersAreTouchesAndTheFirstOneThePointer) {
    input_.handle(finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
    input_.handle(finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f));
    // The mouse events SDL makes from touches are not a second pointer.
    EXPECT_FALSE(input_.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)));
    engine_.frame(0.02f);
    ASSERT_EQ(engine_.input().touches.size(), 2u);
    EXPECT_EQ(engine_.input().touches[0], (pf::Vec2{320, 360}));
    EXPECT_EQ(engine_.input().touches[1], (pf::Vec2{960, 360}));
    EXPECT_TRUE(engine_.input().pointer_down);
    EXPECT_EQ(engine_.input().pointer, (pf::Vec2{320, 360}));
    // The second finger moving leaves the pointer; the first lifting releases it.
    input_.handle(finger(SDL_FINGERMOTION, 12, 1.0f, 0.0f));
    input_.handle(finger(SDL_FINGERUP, 11, 0.25f, 0.5f));
    engine_.frame(0.02f);
    ASSERT_EQ(engine_.input().touches.size(), 1u);
    EXPECT_EQ(engine_.input().touches[0], (pf::Vec2{1280, 720}));
    EXPECT_TRUE(engine_.input().pointer_up);
    input_.handle(finger(SDL_FINGERUP, 12, 1.0f, 0.0f));
    input_.handle(finger(SDL_FINGERUP, 99, 0.0f, 0.0f));  // a finger never seen: ignored
    engine_.frame(0.02f);
    EXPECT_TRUE(engine_.input().touches.empty());
}

TEST_F(Desktop, WheelStepsReachTheFrame) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input_.handle(w);
    engine_.frame(0.02f);
    EXPECT_EQ(engine_.input().wheel, -2);
}

TEST_F(Desktop, KeysPressTheShownButtonTheyStandFor) {
    pf::Object& pause = button("pause button", "pause", true);
    pf::Object& resume = button("resume button", "resume", false);
    input_.handle(key("Space"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause"}));
    pause.set_active(false);
    resume.set_active(true);
    input_.handle(key("Space"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause", "resume"}));
    // No shown button: the key does nothing, as a click could do nothing.
    resume.set_active(false);
    input_.handle(key("Space"));
    EXPECT_EQ(g_calls.size(), 2u);
    // A button that cannot be pressed now is not pressed by its key either.
    pause.set_active(true);
    pause.widget->interactable = false;
    input_.handle(key("Space"));
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(Desktop, EscapePressesTheTopmostCloseButtonElseItsCalls) {
    button("home close", "shut", true);
    button("cl", "closehome", true);  // named otherwise, but its handler closes
    input_.handle(key("Escape"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"closehome"}));
    engine_.find("cl")->set_active(false);
    input_.handle(key("Escape"));
    EXPECT_EQ(g_calls.back(), "shut");
    engine_.find("home close")->set_active(false);
    button("resume", "resume", true);
    input_.handle(key("Escape"));
    EXPECT_EQ(g_calls.back(), "resume");
}

// An open modal page lets the keys reach its own buttons only: Escape closes
// the page, not a panel beneath it, and Space cannot pause under it.
TEST_F(Desktop, KeysReachOnlyTheButtonsOfAnOpenModalPage) {
    button("pause button", "pause", true);
    button("home close", "closehome", true);
    pf::Object& page = engine_.create("page");
    page.widget = std::make_unique<pf::Widget>();
    page.widget->modal = true;
    pf::Object& shut = button("page close", "shut", true);
    engine_.set_parent(shut, &page);
    input_.handle(key("Space"));
    EXPECT_TRUE(g_calls.empty());
    input_.handle(key("Escape"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shut"}));
    page.set_active(false);
    input_.handle(key("Escape"));
    input_.handle(key("Space"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shut", "closehome", "pause"}));
}

TEST_F(Desktop, AdvertTakesTheKeysWhileShown) {
    button("pause button", "pause", true);
    engine_.ads().show("video", nullptr);
    ASSERT_TRUE(engine_.ads().showing());
    input_.handle(key("Space"));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Desktop, CarrierFindsTheActiveObjectWithTheBehaviour) {
    EXPECT_EQ(pf::carrier(engine_, "colony"), colony_);
    EXPECT_EQ(pf::carrier(engine_, "adm"), nullptr);
    colony_->set_active(false);
    EXPECT_EQ(pf::carrier(engine_, "colony"), nullptr);
}

}  // namespace
