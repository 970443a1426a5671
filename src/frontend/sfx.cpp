/*
 * Starts a named clip on the first free voice: the static `play` finds the scene's effects object
 * and passes the clip to `start`, which also serves button presses.
 */
#include "frontend/sfx.hpp"

#include <algorithm>

void sfx::play(const std::string& clip) {
    pf::Object* o = pf::engine().find_any("sfx");
    if (!o || !o->active()) return;
    if (sfx* s = o->get<sfx>()) s->start(clip);
}

void sfx::on_tick() {
    if (pf::engine().pressed_button()) start("click");
}

void sfx::start(const std::string& clip) {
    if (pf::store_int("zvint") == 0) return;
    const double now = pf::engine().clock();
    for (auto& [name, at] : recently)
        if (name == clip && now - at < kAgain) return;
    // Sized here because `voices` is filled from outside; new entries get a time long past, so
    // they count as free.
    until.resize(voices.size(), -1e9);
    size_t free = voices.size();
    for (size_t k = 0; k < voices.size(); ++k)
        if (until[k] <= now && voices[k].get()) {
            free = k;
            break;
        }
    if (free == voices.size()) return;
    pf::Object* v = voices[free].get();
    if (!v->audio) v->audio = std::make_unique<pf::Audio>();
    v->audio->clip = clip;
    v->audio->loop = false;
    v->audio->volume = kVolume;
    v->audio->play();
    // A fixed span, whatever the clip's length: started at 10.0, the voice is free again from
    // about 10.35.
    until[free] = now + kBusy;
    auto it = std::find_if(recently.begin(), recently.end(),
                           [&](const auto& r) { return r.first == clip; });
    if (it != recently.end())
        it->second = now;
    else
        recently.emplace_back(clip, now);
    last = clip;
    ++started;
}
