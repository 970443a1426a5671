// Clears the game flags whenever its scene starts, and holds the time scale
// at a set value. (It lives in a namespace because the C library's time()
// owns the global name.)
#pragma once

#include "platform/api.hpp"

namespace persistence {

struct time : pf::Script<time> {
    static constexpr const char* kType = "time";

    int t = 1;       // scene: the time scale to hold
    bool d = false;  // scene: when set, the time scale is left alone

    void fields(pf::FieldVisitor& v) override {
        v("t", t);
        v("d", d);
    }
    void on_create() override;
    void on_tick() override;
};

}  // namespace persistence
