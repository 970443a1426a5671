// The fuzzer's input format: a list of entries of 7 bytes, each one store
// write. Two bytes pick a key among the game's keys (every literal key, and
// every numbered key of the snapshot for record indices 0 to 31), one byte the
// type (even: int, odd: float, so a key may hold the wrong type), four bytes
// the value. A float's type byte also says how the four bytes make it, so
// that the ends of the numbers are as near as the meadow: their bits as they
// are, an infinity, a not-a-number, the largest float, a power of ten from
// 1e-45 to 1e38, or a whole number; each with the sign the byte gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "persistence/keys.hpp"
#include "platform/api.hpp"

namespace fuzz {

inline constexpr int kIndices = 32;  // record indices the input can reach
inline constexpr size_t kEntry = 7;  // bytes per store write

inline const std::vector<std::string>& key_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const keys::Key& k : keys::registry()) n.emplace_back(k.name);
        for (const keys::Stem& s : keys::stems())
            for (int i = 0; i < kIndices; ++i) n.push_back(pf::key(s.stem, i));
        for (int i = 0; i < kIndices; ++i) n.push_back(keys::cover_key(i));
        return n;
    }();
    return names;
}

/// The float an entry's type byte and four bytes make (see the top).
inline float float_of(uint8_t type, uint32_t bits) {
    const float sign = (type & 0x80) ? -1.0f : 1.0f;
    switch ((type >> 1) & 7) {
        case 2:
            return sign * std::numeric_limits<float>::infinity();
        case 3:
            return std::numeric_limits<float>::quiet_NaN();
        case 4:
            return sign * std::numeric_limits<float>::max();
        case 5:
            return sign * std::pow(10.0f, float(int(bits % 84) - 45));
        case 6:
            return sign * float(int32_t(bits));
        default: {
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
    }
}

/// Writes the input's entries into a store.
inline void decode(const uint8_t* data, size_t size, pf::Store& st) {
    const auto& names = key_names();
    for (size_t at = 0; at + kEntry <= size; at += kEntry) {
        const uint16_t which = uint16_t(data[at] | (data[at + 1] << 8));
        const std::string& key = names[which % names.size()];
        uint32_t bits;
        std::memcpy(&bits, data + at + 3, 4);
        const uint8_t type = data[at + 2];
        if (type & 1) {
            st.set_float(key, float_of(type, bits));
        } else {
            st.set_int(key, int32_t(bits));
        }
    }
}

/// The entries that make a store hold what `st` holds (keys the format
/// cannot reach are left out).
inline std::vector<uint8_t> encode(const pf::Store& st) {
    std::vector<uint8_t> out;
    const auto& names = key_names();
    for (size_t k = 0; k < names.size(); ++k) {
        auto v = st.get(names[k]);
        if (!v) continue;
        uint32_t bits;
        if (v->is_float)
            std::memcpy(&bits, &v->f, 4);
        else
            std::memcpy(&bits, &v->i, 4);
        const uint8_t entry[kEntry] = {uint8_t(k & 0xff),  uint8_t(k >> 8),    uint8_t(v->is_float),
                                       uint8_t(bits),      uint8_t(bits >> 8), uint8_t(bits >> 16),
                                       uint8_t(bits >> 24)};
        out.insert(out.end(), entry, entry + kEntry);
    }
    return out;
}

}  // namespace fuzz
