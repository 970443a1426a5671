// Reading and writing a neighbour behaviour's public fields by the names the
// game gives them ("stat", "grz", "colgot"), the way the colony reaches the
// ants, the raid director and the expedition organiser it touches. A missing
// behaviour or field means no effect, as the colony's rules want.
#pragma once

#include <string_view>

#include "platform/api.hpp"

namespace peer {

/// The field `name` of type T on behaviour `b`, or nullptr.
template <class T>
T* field(pf::Behaviour* b, std::string_view name) {
    struct Finder : pf::FieldVisitorBase {
        using pf::FieldVisitorBase::operator();
        std::string_view want;
        T* found = nullptr;
        void operator()(const char* n, T& v) override {
            if (!found && want == n) found = &v;
        }
    } f;
    if (!b) return nullptr;
    f.want = name;
    b->fields(f);
    return f.found;
}

/// The behaviour of class `type` ("unr") on an object, or nullptr.
inline pf::Behaviour* on(pf::Object* o, const char* type) {
    return o ? o->behaviour(type) : nullptr;
}
inline pf::Behaviour* on(const pf::Ref& r, const char* type) {
    return on(r.get(), type);
}

/// A whole-number field (int, or a float holding one); `fallback` when absent.
inline int get_int(pf::Behaviour* b, std::string_view name, int fallback = 0) {
    if (int* i = field<int>(b, name)) return *i;
    if (float* f = field<float>(b, name)) return static_cast<int>(*f);
    return fallback;
}

/// Writes a number into an int or float field; false when there is none.
inline bool set_num(pf::Behaviour* b, std::string_view name, double v) {
    if (int* i = field<int>(b, name)) {
        *i = static_cast<int>(v);
        return true;
    }
    if (float* f = field<float>(b, name)) {
        *f = static_cast<float>(v);
        return true;
    }
    return false;
}

}  // namespace peer
