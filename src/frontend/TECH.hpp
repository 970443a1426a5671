// The tutorial: a panel of five full-screen pages shown at the start of the
// player's very first game and whenever asked for; the next button steps
// through the pages and the fifth press closes it, giving back the game speed
// it found when it opened. The previous button steps back, the close button
// closes it from any page.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct TECH : pf::Script<TECH> {
    static constexpr const char* kType = "TECH";

    std::vector<std::string> s;   // the tutorial pages (pictures); entries 0 to 4 are shown
    std::vector<std::string> st;  // the same pages drawn for a screen held upright (an empty
                                  // or missing entry: the page of `s`)
    pf::Ref tt;                   // the tutorial panel; carries the image that shows the page
    int col = 0;                  // index of the page shown, 0 to 4

    static constexpr int kPages = 5;  // the fifth press of next closes the panel
    /// A screen narrower than this share of its height (a phone held upright)
    /// shows the upright pages; a squarer one shows the landscape pages whole.
    static constexpr float kUpright = 0.48f;

    void fields(pf::FieldVisitor& v) override {
        v("s", s);
        v("st", st);
        v("tt", tt);
        v("col", col);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("next", [this] { next(); });
        h("openteach", [this] { openteach(); });
        h("prev", [this] { prev(); });
        h("close", [this] { close(); });
    }
    void on_create() override;

    void next();       // the next page, or closing after the last
    void openteach();  // opens the tutorial on request
    void prev();       // the previous page (none before the first)
    void close();      // closes the tutorial from any page
    /// Shows the page again in the shape that suits the screen (it turned).
    void refit() { show_page(col); }

  private:
    float times = 1;  // time scale when the panel opened, given back when it closes

    void show_page(int index);
};
