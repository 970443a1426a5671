// The loading screen: it starts building the world scene in the background and
// shows how far the build has come on its slider, once per frame, until the
// engine switches to the finished world.
#pragma once

#include "platform/api.hpp"

struct lod : pf::Script<lod> {
    static constexpr const char* kType = "lod";

    pf::Ref sl;  // slider showing the world scene's load progress, 0 to 1

    void fields(pf::FieldVisitor& v) override { v("sl", sl); }
    void on_create() override;

  private:
    bool started_ = false;  // the background load has been asked for
};
