// A question before something that cannot be undone ("Erase the saved
// game?"): its buttons open and close the panel that asks it; the panel's
// Yes button does the thing itself.
#pragma once

#include "platform/api.hpp"

struct ask : pf::Script<ask> {
    static constexpr const char* kType = "ask";

    pf::Ref panel;  // the panel that asks

    void fields(pf::FieldVisitor& v) override { v("panel", panel); }
    void handlers(pf::HandlerVisitor& h) override {
        h("open", [this] { pf::show(panel, true); });
        h("close", [this] { pf::show(panel, false); });
    }
};
