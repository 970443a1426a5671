// The fuzzer's input format: a list of entries of 7 bytes, each one store
// write. Two bytes pick a key among the game's keys (every literal key, and
// every numbered key of the snapshot for record indices 0 to 7), one byte the
// type (even: int, odd: float, so a key may hold the wrong type), four bytes
// the value's bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "persistence/keys.hpp"
#include "platform/api.hpp"

namespace fuzz {

inline constexpr int kIndices = 8;   // record indices the input can reach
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

/// Writes the input's entries into a store.
inline void decode(const uint8_t* data, size_t size, pf::Store& st) {
    const auto& names = key_names();
    for (size_t at = 0; at + kEntry <= size; at += kEntry) {
        const uint16_t which = uint16_t(data[at] | (data[at + 1] << 8));
        const std::string& key = names[which % names.size()];
        uint32_t bits;
        std::memcpy(&bits, data + at + 3, 4);
        if (data[at + 2] & 1) {
            float f;
            std::memcpy(&f, &bits, 4);
            st.set_float(key, f);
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
