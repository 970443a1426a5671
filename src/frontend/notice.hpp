// The notice that the game's progress can't be saved, and why: while saving
// fails, the text widget `t` is shown and reads, for example, "Progress can't
// be saved: the disk is full"; while saving works it is hidden. With
// `keeping` (the pause panel's) it says, while saving works in a browser,
// whether the browser keeps the save: "Saved in this browser", or "This
// browser may clear the save: export it to keep it".
#pragma once

#include "platform/api.hpp"

struct notice : pf::Script<notice> {
    static constexpr const char* kType = "notice";

    pf::Ref t;             // the notice's text widget
    bool keeping = false;  // also says whether a browser keeps the save

    void fields(pf::FieldVisitor& v) override {
        v("t", t);
        v("keeping", keeping);
    }
    void on_create() override;
    void on_tick() override;

  private:
    void refresh();
};
