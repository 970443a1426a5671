// The base of every game behaviour. A behaviour is attached to one scene object
// and lives and dies with it. The engine calls its hooks; every hook is optional.
//
// Hooks, in frame order (see Engine::frame for the whole order):
//   on_tap      the primary pointer went down on this object's 2D collider.
//   on_create   once, before the first frame tick and before any contact; for a
//               template copy, after the copying code has set its fields.
//   on_enter    a trigger overlap with `other` began (physics step).
//   on_stay     a trigger overlap with `other` lasts (every physics step, also
//               the one that began it).
//   on_tick     once per frame for enabled behaviours on active objects.
//   on_gui      the immediate-mode GUI pass, after all frame ticks.
//
// Inside any hook a behaviour may copy templates, remove objects (removal takes
// effect at the end of the frame), show and hide objects and read and write
// other behaviours' fields. Removed objects stay readable until the frame ends.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/fields.hpp"
#include "platform/ref.hpp"

namespace pf {

class Object;

/// Which hooks a behaviour class overrides, so the engine skips the others.
enum HookBits : unsigned {
    kHookTap = 1u << 0,
    kHookCreate = 1u << 1,
    kHookEnter = 1u << 2,
    kHookStay = 1u << 3,
    kHookTick = 1u << 4,
    kHookGui = 1u << 5,
};

class Behaviour {
  public:
    virtual ~Behaviour() = default;

    /// The class name as the game and the scenario runner know it ("manager").
    virtual const char* type_name() const = 0;
    /// A copy with the same field values (used when a template is copied).
    virtual std::unique_ptr<Behaviour> clone() const = 0;
    /// Which hooks this class overrides (HookBits).
    virtual unsigned hooks() const = 0;
    /// An address that names this class among the behaviour classes (the
    /// exact test of Object::get<T>(), cheaper than a cast).
    virtual const void* class_key() const = 0;

    /// Lists every public field once, by name.
    virtual void fields(FieldVisitor&) {}
    /// Lists every button handler once, by name.
    virtual void handlers(HandlerVisitor&) {}

    virtual void on_tap() {}
    virtual void on_create() {}
    virtual void on_enter(Object& /*other*/) {}
    virtual void on_stay(Object& /*other*/) {}
    virtual void on_tick() {}
    virtual void on_gui() {}

    /// Disabled behaviours get no frame ticks, contacts, taps or GUI passes.
    bool enabled = true;

    /// The object this behaviour is attached to.
    Object& obj() const { return *owner_; }
    /// A reference to that object.
    Ref self() const;
    /// True once on_create has run.
    bool created() const { return created_; }

  private:
    friend class Engine;
    friend class Object;
    Object* owner_ = nullptr;
    bool created_ = false;
    unsigned hook_bits_ = 0;  // hooks(), read once on attach: the frame loops test it per call
    const void* class_key_ = nullptr;  // class_key(), read once on attach
};

/// Derive game behaviours from Script<T>; T declares `static constexpr const
/// char* kType = "name";` and overrides only the hooks it uses.
template <class T>
class Script : public Behaviour {
  public:
    const char* type_name() const override { return T::kType; }
    std::unique_ptr<Behaviour> clone() const override {
        auto copy = std::make_unique<T>(static_cast<const T&>(*this));
        return copy;
    }
    unsigned hooks() const override {
        unsigned h = 0;
        if (!std::is_same_v<decltype(&T::on_tap), void (Behaviour::*)()>) h |= kHookTap;
        if (!std::is_same_v<decltype(&T::on_create), void (Behaviour::*)()>) h |= kHookCreate;
        if (!std::is_same_v<decltype(&T::on_enter), void (Behaviour::*)(Object&)>) h |= kHookEnter;
        if (!std::is_same_v<decltype(&T::on_stay), void (Behaviour::*)(Object&)>) h |= kHookStay;
        if (!std::is_same_v<decltype(&T::on_tick), void (Behaviour::*)()>) h |= kHookTick;
        if (!std::is_same_v<decltype(&T::on_gui), void (Behaviour::*)()>) h |= kHookGui;
        return h;
    }
    /// The address that names T: one object in the whole program.
    static const void* key() { return &kKey; }
    const void* class_key() const override { return key(); }

  private:
    static constexpr char kKey = 0;
};

/// Whether T is a behaviour class of its own (it derives from Script<T>),
/// not a part several classes share (the ants' fighter core).
template <class T>
constexpr bool is_script() {
    if constexpr (requires { T::kType; })
        return std::is_base_of_v<Script<T>, T>;
    else
        return false;
}

}  // namespace pf
