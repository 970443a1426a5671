// The alarm zone's watch: every object in the zone refreshes the alarm, an
// enemy becomes the remembered one, and an idle defender is sent after it.
#include "ants/savm.hpp"

#include <string_view>

#include "ants/unv.hpp"
#include "base/names.hpp"

void savm::on_stay(pf::Object& other) {
    const std::string_view tag = other.tag();  // compared inline, visitor by visitor
    if (tag == tags::kInsect) vpos = other.ref();
    refresh();
    // A hostile ant is remembered after that refresh; for any other visitor
    // a second one would find marker and music as the first left them.
    if (tag == tags::kHostileAnt) {
        vpos = other.ref();
        refresh();
    }
    if (tag == tags::kDefender && vpos) {
        if (auto* d = other.get<unv>(); d && !d->v) {
            d->v = vpos;
            d->stat = unv::kChasing;
        }
    }
}

void savm::refresh() {
    const bool alarm = static_cast<bool>(vpos);
    pf::show(bocred, alarm);
    const std::string& clip = alarm ? a : b;
    pf::Object* source = mi.get();
    if (!source || !source->audio) return;
    if (source->audio->clip != clip) {
        source->audio->clip = clip;
        source->audio->play();
    }
}
