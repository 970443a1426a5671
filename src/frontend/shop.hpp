// The shop panel of the anthill's home: a menu of three buttons, each opening
// one of three sub-panels (ants, upgrades, the anthill), with a back button.
// A note on each of the first two points to the anthill upgrade until it has
// been bought. Each entry opens its own sub-panel, and the shop is back at its
// menu whenever it comes back into sight (after the home panel or the pause),
// so a sub-panel left open behind them never takes a tap meant for the menu.
#pragma once

#include "platform/api.hpp"

struct shop : pf::Script<shop> {
    static constexpr const char* kType = "shop";

    pf::Ref bt1, bt2, bt3;  // the three menu buttons
    pf::Ref p1, p2, p3;     // the three sub-panels
    pf::Ref btclose;        // back button of a sub-panel
    pf::Ref btexit;         // exit button of the shop
    pf::Ref phuner;         // element of sub-panel 1 hidden once the anthill is upgraded
    pf::Ref phuner2;        // element of sub-panel 2 hidden once the anthill is upgraded
    pf::Ref manager;        // the object holding the colony's manager

    void fields(pf::FieldVisitor& v) override {
        v("bt1", bt1);
        v("bt2", bt2);
        v("bt3", bt3);
        v("p1", p1);
        v("p2", p2);
        v("p3", p3);
        v("btclose", btclose);
        v("btexit", btexit);
        v("phuner", phuner);
        v("phuner2", phuner2);
        v("manager", manager);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("c1", [this] { c1(); });
        h("c2", [this] { c2(); });
        h("c3", [this] { c3(); });
        h("close", [this] { close(); });
        h("build", [this] { build(); });
    }

    void on_tick() override;

    void c1();     // opens sub-panel 1
    void c2();     // opens sub-panel 2
    void c3();     // opens sub-panel 3
    void close();  // back to the menu of three buttons
    void build();  // the home panel, opened at the anthill's build

  private:
    void open(const pf::Ref& panel);
    bool upgraded() const;  // the anthill's level is above 1

    uint64_t seen = 0;    // the last frame the shop was in sight
    uint64_t opened = 0;  // the frame its page was opened
};
