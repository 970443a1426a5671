/*
 * Turns a front's requests into button presses or handler calls on the engine's objects. Each
 * request scans the engine's object list afresh, so no object pointer is kept between calls.
 * Lookups by binding or by name share one pressable test; pausing prefers a shown button and falls
 * back to the handler, and going back tries closing, then the contract's buttons, then pausing.
 */
#include "platform/front.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine.hpp"

namespace pf {

Object* carrier(Engine& e, const std::string& behaviour) {
    for (Object* o : e.objects())
        if (o->active() && !o->removing() && o->behaviour(behaviour)) return o;
    return nullptr;
}

namespace {
// Shown, pressable now, and not under an open modal page or panel.
bool pressable(Engine& e, const Object* o) {
    return o->widget && o->widget->kind == Widget::Kind::Button && o->widget->interactable &&
           o->active() && !o->removing() && e.reachable(*o);
}

std::string lower(std::string n) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return n;
}
}  // namespace

Object* shown_button(Engine& e, const Call& c) {
    const auto& all = e.objects();
    // Walked from the end, so of several matches the last in the list wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Object* o = *it;
        if (!pressable(e, o)) continue;
        const Binding& b = o->widget->on_click;
        // A matching button whose target no longer resolves is passed over, and the search goes on
        // below it.
        if (b.behaviour == c.behaviour && b.method == c.method && b.target.get()) return o;
    }
    return nullptr;
}

Object* shown_close_button(Engine& e) {
    const auto& all = e.objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Object* o = *it;
        if (!pressable(e, o)) continue;
        if (lower(o->name()).find("close") != std::string::npos ||
            lower(o->widget->on_click.method).find("close") != std::string::npos)
            return o;
    }
    return nullptr;
}

bool call(Engine& e, const Call& c) {
    if (c.behaviour.empty()) return false;
    Object* o = carrier(e, c.behaviour);
    return o && e.call_handler(*o, c.behaviour, c.method);
}

void pause_game(Engine& e, const Call& pause) {
    if (e.timescale() <= 0 || !carrier(e, pause.behaviour)) return;
    // The shown button, pressed as a finger would, so it lights as pressed.
    if (Object* b = shown_button(e, pause))
        e.press_button(*b);
    else
        call(e, pause);
}

bool go_back(Engine& e, const GameContract& g) {
    // The advert card answers any press; Back leaves it be.
    if (Object* b = shown_close_button(e)) return e.press_button(*b), true;
    // The contract's order decides before the stacking order does: an earlier call wins even if a
    // later one's button lies higher.
    for (const Call& c : g.back)
        if (Object* b = shown_button(e, c)) return e.press_button(*b), true;
    // Repeats pause_game's own conditions, since that returns nothing and the caller must learn
    // whether Back was used.
    if (e.timescale() > 0 && carrier(e, g.pause.behaviour)) {
        pause_game(e, g.pause);
        return true;
    }
    return false;
}

bool web_address(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = url.find_first_of(" \t\r\n\"'`$;|&<>\\") == std::string::npos;
    return web && clean;
}

}  // namespace pf
