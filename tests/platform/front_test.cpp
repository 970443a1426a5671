// What every front does with the game's contract: pausing a running game as
// its pause button does, calling a handler by its behaviour's class, and
// letting only web addresses reach a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.hpp"
#include "platform/front.hpp"

namespace {

std::vector<std::string> g_calls;

// A stand-in for the colony: a pause handler, bound to a button or not.
struct Colony : pf::Script<Colony> {
    static constexpr const char* kType = "colony";
    void handlers(pf::HandlerVisitor& h) override {
        h("pause", [] {
            g_calls.push_back("pause");
            pf::engine().set_timescale(0);
        });
        h("resume", [] {
            g_calls.push_back("resume");
            pf::engine().set_timescale(1.5f);
        });
        h("close", [] { g_calls.push_back("close"); });
    }
};

class Front : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        colony_ = &engine_.create("mi");
        colony_->add<Colony>();
        engine_.set_timescale(1.5f);
    }
    pf::Object& pause_button() { return button("pause button", "pause"); }
    pf::Object& button(const std::string& name, const std::string& method) {
        pf::Object& b = engine_.create(name);
        b.widget = std::make_unique<pf::Widget>();
        b.widget->kind = pf::Widget::Kind::Button;
        b.widget->on_click = {colony_->ref(), "colony", method};
        return b;
    }
    pf::Engine engine_;
    pf::Object* colony_ = nullptr;
    const pf::Call pause_{"colony", "pause"};
};

TEST_F(Front, LeavingPressesTheShownPauseButtonAsAFingerWould) {
    pf::Object& b = pause_button();
    pf::pause_game(engine_, pause_);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause"}));
    // The button lights as pressed, as it does for a finger or a key.
    EXPECT_EQ(engine_.pressed_button().get(), &b);
}

TEST_F(Front, LeavingCallsThePauseHandlerWhenNoButtonShows) {
    pause_button().set_active(false);
    pf::pause_game(engine_, pause_);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(engine_.pressed_button().get(), nullptr);
}

TEST_F(Front, LeavingAStillGameOrAGameWithoutTheHandlerDoesNothing) {
    pause_button();
    engine_.set_timescale(0);  // already paused, or a menu that stands still
    pf::pause_game(engine_, pause_);
    EXPECT_TRUE(g_calls.empty());
    engine_.set_timescale(1.5f);
    colony_->set_active(false);  // a scene without the colony
    pf::pause_game(engine_, pause_);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Front, CallFindsTheCarrierAndSaysWhenThereIsNone) {
    EXPECT_TRUE(pf::call(engine_, pause_));
    EXPECT_FALSE(pf::call(engine_, {"colony", "no such handler"}));
    EXPECT_FALSE(pf::call(engine_, {"adm", "exidos"}));
    EXPECT_FALSE(pf::call(engine_, {}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause"}));
}

TEST(WebAddress, OnlyWebPagesWithoutShellCharactersReachABrowser) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://antmeadow.example/community", true},
        {"http://example.org/ants?page=2#top", true},
        {"ftp://example.org/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/;rm -rf ~", false},
        {"https://example.org/$(reboot)", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/a|b", false},
        {"https://example.org/\nsecond line", false},
    };
    pf::Engine engine;
    std::vector<std::string> opened;
    engine.url_opener = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::web_address(c.url), c.opens) << c.url;
        // Whichever front opens it, the engine lets only those through.
        EXPECT_EQ(engine.open_url(c.url), c.opens) << c.url;
    }
    EXPECT_EQ(opened.size(), 2u);
}

// The phone's Back: an open panel's close button first, then the game's own
// Back buttons (resume on the pause panel), else a running game pauses; with
// nothing of that (the main menu), Back is not the game's and the page goes.
TEST_F(Front, BackClosesAPanelElsePausesAndOnlyLeavesWhereNothingIsOpen) {
    pf::GameContract g;
    g.pause = pause_;
    g.back = {{"colony", "resume"}};
    pf::Object& close = button("panel close", "close");
    pf::Object& resume = button("resume", "resume");
    resume.set_active(false);
    EXPECT_TRUE(pf::go_back(engine_, g));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close"})) << "the open panel closes";
    close.set_active(false);
    g_calls.clear();
    EXPECT_TRUE(pf::go_back(engine_, g));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause"})) << "in the meadow it pauses";
    resume.set_active(true);  // the pause panel shows
    g_calls.clear();
    EXPECT_TRUE(pf::go_back(engine_, g));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"resume"})) << "the pause panel closes";
    // The main menu: no colony, nothing open.
    resume.set_active(false);
    colony_->set_active(false);
    g_calls.clear();
    EXPECT_FALSE(pf::go_back(engine_, g));
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
