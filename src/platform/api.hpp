// What a game behaviour includes: the engine's facilities as short calls, so a
// behaviour reads like the game's rules ("copy the template at the point",
// "the frame delta", "the stored integer under this key").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/ref.hpp"

namespace pf {

/// Scaled seconds since the previous frame.
inline float dt() {
    return engine().dt();
}
inline float timescale() {
    return engine().timescale();
}
inline void set_timescale(float s) {
    engine().set_timescale(s);
}

/// A uniform integer from lo to hi, both included.
inline int rnd(int lo, int hi) {
    return engine().random().range(lo, hi);
}
/// A uniform float from lo to hi, both included.
inline float rndf(float lo, float hi) {
    return engine().random().range(lo, hi);
}

/// The first active object with exactly this name, or nullptr.
inline Object* find(std::string_view name) {
    return engine().find(name);
}
/// The behaviour T on the active object with this name, or nullptr.
template <class T>
T* find_behaviour(std::string_view name) {
    Object* o = engine().find(name);
    return o ? o->get<T>() : nullptr;
}
inline std::vector<Object*> tagged(std::string_view tag) {
    return engine().tagged(tag);
}
inline size_t count_tagged(std::string_view tag) {
    return engine().count_tagged(tag);
}

/// Copies a template into the scene at a point and rotation (degrees).
inline Ref copy(Ref tpl, Vec3 pos, float rot_deg) {
    return engine().copy(tpl, pos, rot_deg);
}
/// Removes an object at the end of the frame.
inline void remove(Object& o) {
    engine().remove(o);
}

/// The preference store.
inline int store_int(std::string_view key) {
    return engine().store().get_int(key);
}
inline float store_float(std::string_view key) {
    return engine().store().get_float(key);
}
inline void store_set(std::string_view key, int v) {
    engine().store().set_int(key, v);
}
inline void store_set(std::string_view key, float v) {
    engine().store().set_float(key, v);
}
/// Why the game's progress is not being saved (said() gives the player's
/// words); none while it is.
inline StoreCause store_unsaved() {
    return engine().store().unsaved_cause();
}
/// Who keeps the saved game: a file of the game's own, or a browser that
/// promised to keep it or may clear it.
inline Store::Keeping store_keeping() {
    return engine().store().keeping();
}
/// The saved game as a file of its own, through the front: "Export save"
/// hands one to the player, "Import save" asks for one (what came of it
/// arrives later: Engine::import_news). Each returns what the player is told
/// now; empty when the answer is on its way.
inline std::string export_save() {
    return engine().export_save();
}
inline std::string ask_import() {
    return engine().ask_import();
}
/// A numbered key: the stem with a decimal index appended ("hpr" and 3 give "hpr3").
inline std::string key(std::string_view stem, int index) {
    return std::string(stem) + std::to_string(index);
}

inline void load_scene(int n) {
    engine().load_scene(n);
}

/// Shows or hides an object (a null reference is ignored).
inline void show(const Ref& r, bool on) {
    if (Object* o = r.get()) o->set_active(on);
}
/// Sets a text widget's text (ignored when the reference is empty or not a widget).
inline void set_text(const Ref& r, const std::string& text) {
    if (Object* o = r.get(); o && o->widget) o->widget->text = text;
}
/// Sets an image widget's or sprite's picture.
inline void set_picture(const Ref& r, const std::string& picture) {
    Object* o = r.get();
    if (!o) return;
    if (o->widget) o->widget->picture = picture;
    if (o->sprite) o->sprite->picture = picture;
}
/// Sets an audio source's volume, 0 to 1 (ignored without a source).
inline void set_volume(const Ref& r, float volume) {
    if (Object* o = r.get(); o && o->audio) o->audio->volume = volume;
}

}  // namespace pf
