// References between scene objects. A Ref is a generation-checked handle: once
// its object is removed (at the end of the frame) every copy of it reads empty.
// No raw pointer to an object is ever kept across frames by the game.
#pragma once

#include <cstdint>

namespace pf {

class Object;

namespace detail {
/// One slot of the live engine's object table as references read it: the
/// object (null while the slot is free) and the generation it was made in.
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
/// The table itself, kept up to date by the engine (empty without one), so
/// that following a reference is a few inlined instructions.
inline const Slot* g_slots = nullptr;
inline uint32_t g_slot_count = 0;
}  // namespace detail

/// Handle to a scene object or template. Reads empty (null) after removal.
class Ref {
  public:
    Ref() = default;

    /// The object, or nullptr when the reference is empty or the object was removed.
    Object* get() const;
    /// The object; the reference must not be empty (asserts).
    Object* operator->() const;
    Object& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when no object was ever set (as opposed to set and since removed).
    bool unset() const { return gen_ == 0; }

    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

  private:
    friend class Engine;
    Ref(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Slot 0 is never used and generation 0 is never given, so an unset
// reference reads empty as well.
inline Object* Ref::get() const {
    if (slot_ >= detail::g_slot_count) return nullptr;
    const detail::Slot& s = detail::g_slots[slot_];
    return s.gen == gen_ ? s.obj : nullptr;
}

}  // namespace pf
