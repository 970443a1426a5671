// The notice that the game's progress can't be saved, and why: while saving
// fails, the text widget `t` is shown and reads, for example, "Progress can't
// be saved: the disk is full"; while saving works it is hidden.
#pragma once

#include "platform/api.hpp"

struct notice : pf::Script<notice> {
    static constexpr const char* kType = "notice";

    pf::Ref t;  // the notice's text widget

    void fields(pf::FieldVisitor& v) override { v("t", t); }
    void on_create() override;
    void on_tick() override;

  private:
    void refresh();
};
