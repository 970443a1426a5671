// Small helpers the colony's rules share: sums that stop at the ends of the
// integer range (from counts.hpp: a stored count near the limit must not wrap
// round), widget values, the ant behaviour on a kind's template, and the
// play-time figure of the statistics panel.
#pragma once

#include <string>

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/counts.hpp"
#include "platform/api.hpp"

namespace colony_util {

// Sums that stop at the ends of the integer range.
using counts::sat_add;
using counts::sat_double;

inline void set_slider(const pf::Ref& r, float value) {
    if (pf::Object* o = r.get(); o && o->widget) o->widget->value = value;
}
inline void set_slider_max(const pf::Ref& r, float max) {
    if (pf::Object* o = r.get(); o && o->widget) o->widget->max = max;
}

/// Calls `f` with the ant behaviour of kind `code` (1 scout `un`, 2 worker
/// `unr`, 3 defender `unv`, 4 hunter `unh`) on the object `tpl`; nothing
/// happens when the object or its behaviour is missing.
template <class F>
void with_ant(const pf::Ref& tpl, int code, F&& f) {
    pf::Object* o = tpl.get();
    if (!o) return;
    auto call = [&](auto* ant) {
        if (ant) f(*ant);
    };
    switch (code) {
        case 1:
            call(o->get<un>());
            break;
        case 2:
            call(o->get<unr>());
            break;
        case 3:
            call(o->get<unv>());
            break;
        case 4:
            call(o->get<unh>());
            break;
        default:
            break;
    }
}

/// The play time in minutes with one decimal, rounded half to even and
/// written in its shortest form: 1302 s gives "21.7", 600 s "10", 0 s "0".
std::string play_time(float seconds);

}  // namespace colony_util
