// A scene object: a name, a tag, an active flag, a place in the hierarchy, a
// position and a rotation about z, attached behaviours, and the optional
// parts the engine draws, plays and touches (sprite, collider, widget, audio,
// animation, camera). Objects are made by the engine (scene builders and
// template copies) and removed through it; the game never deletes one.
//
// [SECTION] the collider and the lists of parts
// [SECTION] sprites, widgets, sound, animation and the camera
// [SECTION] the object
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace pf {

class Object;

// ---------------------------------------------------------------------------
// [SECTION] the collider and the lists of parts
// ---------------------------------------------------------------------------

/// A 2D trigger collider. Circles sit at the object's position (plus offset);
/// boxes are axis-aligned and never turn with the object.
namespace detail {
/// Set whenever game code writes whether a collider takes or blocks taps
/// (the engine keeps a list of the colliders that do, and makes it again).
inline bool taps_changed = false;
}  // namespace detail

/// Whether a collider takes or blocks taps: reads as a bool; writing it
/// tells the engine.
class TapSwitch {
  public:
    constexpr TapSwitch(bool on) : on_(on) {}  // NOLINT: reads and is set as a bool
    TapSwitch(const TapSwitch&) = default;
    TapSwitch& operator=(const TapSwitch& o) { return *this = o.on_; }
    TapSwitch& operator=(bool on) {
        on_ = on;
        detail::taps_changed = true;
        return *this;
    }
    operator bool() const { return on_; }  // NOLINT: reads as a bool

  private:
    bool on_;
};

struct Collider {
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.5f;            ///< circle radius, world units
    Vec2 half{0.5f, 0.5f};          ///< box half extents, world units
    Vec2 offset{};                  ///< centre relative to the object, world units
    bool enabled = true;            ///< a disabled collider has no contacts and no taps
    uint32_t layer = 1;             ///< the layer bit this collider is on
    uint32_t mask = ~0u;            ///< layers it reports contacts with (either side suffices)
    TapSwitch tappable = true;      ///< whether a pointer press over it calls on_tap
    TapSwitch blocks_taps = false;  ///< a press over it reaches nothing drawn beneath it
};

namespace detail {
/// Set whenever game code gives or takes away a part of type T (the engine
/// clears it once it has looked at every object again).
template <class T>
inline bool part_changed = false;
}  // namespace detail

/// An optional part of an object that the engine keeps a list of (it gathers
/// the colliders every physics step and advances the animations every frame
/// without walking the whole scene): reads as a std::optional; giving or
/// taking the part away tells the engine.
template <class T>
class Part : public std::optional<T> {
    using Base = std::optional<T>;

  public:
    Part() = default;
    Part(const Part&) = default;
    Part& operator=(const Part& o) {
        Base::operator=(o);
        detail::part_changed<T> = true;
        return *this;
    }
    Part& operator=(const T& v) {
        Base::operator=(v);
        detail::part_changed<T> = true;
        return *this;
    }
    Part& operator=(T&& v) {
        Base::operator=(std::move(v));
        detail::part_changed<T> = true;
        return *this;
    }
    Part& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    template <class... A>
    T& emplace(A&&... a) {
        detail::part_changed<T> = true;
        return Base::emplace(std::forward<A>(a)...);
    }
    void reset() {
        Base::reset();
        detail::part_changed<T> = true;
    }

  private:
    friend class Engine;
    /// The engine's own copies list the copy themselves.
    void copy_quietly(const Part& o) { Base::operator=(o); }
};

/// A part held by pointer that the engine keeps a list of (the widgets, which
/// the interface's walks read without walking the whole scene): reads as a
/// std::unique_ptr; giving or taking the part away tells the engine.
template <class T>
class OwnedPart : public std::unique_ptr<T> {
    using Base = std::unique_ptr<T>;

  public:
    OwnedPart() = default;
    OwnedPart& operator=(Base&& p) {
        Base::operator=(std::move(p));
        detail::part_changed<T> = true;
        return *this;
    }
    OwnedPart& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    void reset(T* p = nullptr) {
        Base::reset(p);
        detail::part_changed<T> = true;
    }
    T* release() {
        detail::part_changed<T> = true;
        return Base::release();
    }

  private:
    friend class Engine;
    /// The engine's own copies list the copy themselves.
    void copy_quietly(const T& v) { Base::operator=(std::make_unique<T>(v)); }
};

// ---------------------------------------------------------------------------
// [SECTION] sprites, widgets, sound, animation and the camera
// ---------------------------------------------------------------------------

/// The picture drawn at the object's position, in world units.
struct Sprite {
    std::string picture;  ///< picture name (an asset stem), empty draws nothing
    float width = 1, height = 1;
    int order = 0;  ///< drawing order: lower first (ground, food, cover, ants, insects, markers)
    float opacity = 1;
    float tile = 0;  ///< a seamless tile repeated every `tile` world units across
                     ///< width x height (no rotation); 0 draws the picture once, stretched
};

/// A button's binding: a handler (a behaviour's method without arguments).
struct Binding {
    Ref target;             ///< the object carrying the behaviour
    std::string behaviour;  ///< the behaviour's class name
    std::string method;     ///< the handler's name
};

/// A UI widget. Its rectangle is in layout units (see platform/screen.hpp),
/// origin top left, relative to an anchor point given as a fraction of its
/// parent widget's rectangle, or of the screen for a widget without one
/// (0,0 top left .. 1,1 bottom right).
struct Widget {
    enum class Kind { Panel, Text, Image, Slider, Button };
    Kind kind = Kind::Panel;
    float x = 0, y = 0, w = 100, h = 40;  ///< rectangle, layout units
    float ax = 0, ay = 0;                 ///< anchor, fraction of the parent's rectangle
    std::string text;                     ///< text widgets and button captions
    std::string picture;                  ///< image widgets and button icons
    float value = 0, max = 1;             ///< sliders
    Binding on_click;                     ///< buttons
    int font_size = 22;                   ///< layout units
    bool bold = false;
    int align = 0;                ///< text: -1 left, 0 centre, 1 right
    uint32_t color = 0xffffffff;  ///< RGBA: text colour, or panel/slider fill
    uint32_t background = 0;      ///< RGBA: panel/button background; 0: a button's
                                  ///< default look, a panel unseen (it only places children)
    bool interactable = true;     ///< a button that can be pressed
    bool fill = false;            ///< covers its parent's rectangle (a root: the whole
                                  ///< screen), whatever the window's shape
    uint32_t veil = 0;            ///< RGBA: a panel that dims the whole screen behind it
    float tile = 0;               ///< an image repeated every `tile` units across its
                                  ///< rectangle (0: drawn once, keeping its shape)

    /// Arranges the widget for the room it has: called with its parent's
    /// size in layout units (the screen's, for a widget without a parent)
    /// whenever that size changes or one of its children is shown or hidden,
    /// before the widget is placed or drawn. It
    /// sets the widget's own rectangle and those of its children without a
    /// reflow of their own; parents are arranged before their children.
    std::function<void(Object& self, float room_w, float room_h)> reflow;
    float arranged_w = -1, arranged_h = -1;  ///< the room it was last arranged for

    /// A panel whose children scroll up and down: a drag within it moves
    /// them (never the world behind it), the mouse wheel too, and they are
    /// cut at its edges.
    bool scrolls = false;
    float scroll = 0;        ///< how far the children are scrolled up, units
    float content_h = 0;     ///< the height of what it holds, units; it scrolls when above h
    bool modal = false;      ///< an open page or panel that takes every press while it
                             ///< shows: only its own buttons can be pressed, and no
                             ///< press or key reaches anything beneath it
    bool dimmed = false;     ///< a button drawn faded (it cannot be afforded now) that
                             ///< can still be pressed
    bool countdown = false;  ///< a slider whose value counts down to 0: drawn filling
                             ///< up as the value falls (max - value)
    /// A panel that appears by itself (game over): for `settle` real seconds
    /// after its own flag shows it, a press on it or on what it holds presses
    /// nothing, and a press that began before it showed presses nothing of it
    /// when the finger lifts. 0: presses are taken at once.
    float settle = 0;
    double shown_at = -1e9;  ///< the engine's clock when its flag last showed it, s
};

/// An audio source. Behaviours set volume and clip and call play; the audio
/// back end (absent headless) follows the state.
struct Audio {
    std::string clip;  ///< clip name
    float volume = 1;  ///< 0 to 1
    bool loop = false;
    bool playing = false;
    bool play_on_create = false;
    bool paused = false;  ///< held where it is while playing (the pause panel), resumed from there
    uint32_t plays = 0;   ///< increments on every play(); back ends restart on change
    void play() {
        playing = true;
        ++plays;
    }
    void stop() { playing = false; }
};

/// A looping frame animation that can be switched on and off.
struct Animation {
    std::vector<std::string> frames;  ///< picture names
    float fps = 6;
    bool enabled = true;
    float time = 0;  ///< advanced by the scaled frame delta while enabled
};

/// An orthographic camera looking at the object's position.
struct Camera {
    float ortho_size = 10;  ///< half the view's height, world units
};

// ---------------------------------------------------------------------------
// [SECTION] the object
// ---------------------------------------------------------------------------

class Object {
    // What the frame's loops read of every object comes first, so that one
    // or two cache lines of an object answer them (the meadow holds thousands).
    bool active_ = true;
    bool template_ = false;
    bool removing_ = false;
    bool pending_create_ = true;
    bool in_scene_ = false;      // false while staged by a background load
    bool hooks_listed_ = false;  // the engine's lists of tick and GUI hooks have seen it
    unsigned hooks_ = 0;
    Ref parent_;
    uint64_t serial_ = 0;

  public:
    Vec3 local_pos{};         ///< placement relative to the parent (world units)
    float local_rot = 0;      ///< rotation relative to the parent (degrees)
    Part<Collider> collider;  ///< the trigger collider, if any
    Part<Animation> anim;     ///< a frame animation, if any

  private:
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    // The forward axis of the last rotation asked for: most ants keep their
    // heading for many frames, and a sine and cosine cost more than a compare.
    mutable float forward_deg_ = -1;
    mutable Vec2 forward_{};

  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // ---- identity ----
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    /// Renames the object (keeps the engine's name index right).
    void set_name(const std::string& n);
    /// Retags the object (keeps the engine's tag index right).
    void set_tag(const std::string& t);
    Ref ref() const { return self_; }
    /// Creation serial: objects tick in this order.
    uint64_t serial() const { return serial_; }
    bool is_template() const { return template_; }
    /// True once removal was requested (it takes effect at the end of the frame).
    bool removing() const { return removing_; }

    // ---- activity ----
    bool active_self() const { return active_; }
    /// Active in the hierarchy: this object and all its parents are active.
    bool active() const { return active_ && (parent_.unset() || parents_active()); }
    /// Shows or hides the object. An object first shown after the scene
    /// started gets its creation hooks at the next creation stage.
    void set_active(bool a);

    // ---- hierarchy ----
    Ref parent() const { return parent_; }
    const std::vector<Ref>& children() const { return children_; }
    /// The first child with that name, or nullptr.
    Object* child(const std::string& name) const;

    // ---- placement (world space) ----
    Vec3 pos() const { return parent_.unset() ? local_pos : pos_under_parent(); }
    /// Its place with its parent at `parent_pos`, turned by `parent_rot`
    /// degrees (the parent's pos() and rot()): pos() for a walk over many
    /// children of one parent, which reads the parent once.
    Vec3 pos_under(Vec3 parent_pos, float parent_rot) const {
        // Most parents are never turned (the meadow's cover, the border): no
        // sine and cosine for them.
        const Vec2 off = parent_rot == 0 ? local_pos.xy() : rotate(local_pos.xy(), parent_rot);
        return {parent_pos.x + off.x, parent_pos.y + off.y, parent_pos.z + local_pos.z};
    }
    void set_pos(Vec3 p);
    /// Rotation about z in degrees, [0, 360).
    float rot() const;
    void set_rot(float deg);
    /// Turns by `deg` degrees about z.
    void turn(float deg) { set_rot(rot() + deg); }
    /// The forward axis (local +y) in world space.
    Vec2 forward() const;
    /// Points the forward axis from this object toward `p`.
    void face(Vec3 p) { set_rot(heading_of(p.xy() - pos().xy(), rot())); }
    /// Moves along the forward axis by `dist` world units.
    void move_forward(float dist);

    // local_pos, local_rot: placement relative to the parent (declared above).

    // ---- behaviours ----
    /// The behaviour of class T on this object, or nullptr.
    template <class T>
    T* get() const {
        if constexpr (is_script<T>()) {
            // A behaviour class is found by its key: a cast into a class of
            // more than one base (an ant kind and its fighter core) costs
            // far more, on every contact that asks.
            for (auto& b : behaviours_)
                if (b->class_key_ == Script<T>::key()) return static_cast<T*>(b.get());
        } else {
            for (auto& b : behaviours_)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }
    /// The behaviour with that class name, or nullptr.
    Behaviour* behaviour(const std::string& type) const;
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    /// Attaches a behaviour (scene builders and tests). Returns it.
    template <class T>
    T* add(std::unique_ptr<T> b) {
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    template <class T, class... A>
    T* add(A&&... a) {
        return add(std::make_unique<T>(std::forward<A>(a)...));
    }

    // ---- parts the engine draws, plays and touches ----
    std::optional<Sprite> sprite;
    // collider: the trigger collider (declared above).
    OwnedPart<Widget> widget;  ///< a UI widget, if any
    std::unique_ptr<Audio> audio;
    // anim: the frame animation (declared above).
    std::unique_ptr<Camera> camera;

    /// Creation hooks of one batch run by (init_order, serial); scenes use it
    /// to state the order of their creation hooks in one place.
    int init_order = 0;

  private:
    friend class Engine;
    void attach(std::unique_ptr<Behaviour> b);
    // The walks up the hierarchy, for objects that have (or had) a parent.
    bool parents_active() const;
    Vec3 pos_under_parent() const;

    std::string name_, tag_;
    Ref self_;
    std::vector<Ref> children_;
};

inline bool Object::parents_active() const {
    const Object* o = parent_.get();
    while (o) {
        if (!o->active_) return false;
        o = o->parent_.get();
    }
    return true;
}

}  // namespace pf
