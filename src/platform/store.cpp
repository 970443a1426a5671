#include "platform/store.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace pf {

// The in-memory copy: entries in insertion order and an open-addressing index
// of them (linear probing, at most half full), so a lookup is one hash and
// usually one probe. A key written several times in one frame is handed to
// the disk once, with its last value.
struct Store::Impl {
    struct Entry {
        std::string key;
        StoreValue value;
        uint64_t hash;
        uint32_t pending = 0;  // its place in the write list of frame `frame`
        uint32_t frame = 0;    // the write list it was last put in (0: none)
    };
    std::vector<Entry> entries;
    std::vector<uint32_t> index;  // 1 + entry number, 0 for an empty slot; size a power of two
    Pending pending;
    uint32_t frame = 1;  // the current write list; a new one starts at each commit and wipe

    static uint64_t hash_of(std::string_view k) { return std::hash<std::string_view>()(k); }

    // The entry number of `key`, or -1.
    long find(std::string_view key) const {
        if (index.empty()) return -1;
        const uint64_t h = hash_of(key);
        const size_t mask = index.size() - 1;
        for (size_t s = size_t(h) & mask;; s = (s + 1) & mask) {
            const uint32_t e = index[s];
            if (e == 0) return -1;
            const Entry& en = entries[e - 1];
            if (en.hash == h && en.key == key) return long(e - 1);
        }
    }
    void place(uint32_t e) {
        const size_t mask = index.size() - 1;
        size_t s = size_t(entries[e].hash) & mask;
        while (index[s] != 0) s = (s + 1) & mask;
        index[s] = e + 1;
    }
    // The entry of `key`, made (holding an integer 0) when missing.
    Entry& upsert(std::string_view key) {
        long f = find(key);
        if (f >= 0) return entries[size_t(f)];
        if ((entries.size() + 1) * 2 > index.size()) {
            index.assign(std::max<size_t>(64, index.size() * 2), 0);
            for (uint32_t e = 0; e < entries.size(); ++e) place(e);
        }
        entries.push_back({std::string(key), {}, hash_of(key)});
        place(uint32_t(entries.size() - 1));
        return entries.back();
    }
    void write(std::string_view key, StoreValue v) {
        Entry& en = upsert(key);
        en.value = v;
        auto& w = pending.writes;
        if (en.frame == frame && en.pending < w.size()) {
            w[en.pending].second = v;
            return;
        }
        en.frame = frame;
        en.pending = uint32_t(w.size());
        w.emplace_back(en.key, v);
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() = default;

std::optional<StoreValue> Store::get(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return std::nullopt;
    return impl_->entries[size_t(f)].value;
}

int Store::get_int(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return 0;
    const StoreValue& v = impl_->entries[size_t(f)].value;
    return v.is_float ? 0 : v.i;
}

float Store::get_float(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return 0.0f;
    const StoreValue& v = impl_->entries[size_t(f)].value;
    return v.is_float ? v.f : 0.0f;
}

void Store::set_int(std::string_view key, int32_t v) {
    impl_->write(key, {false, v, 0});
}

void Store::set_float(std::string_view key, float v) {
    impl_->write(key, {true, 0, v});
}

void Store::wipe() {
    impl_->entries.clear();
    impl_->index.clear();
    impl_->pending.writes.clear();
    impl_->pending.wiped = true;
    ++impl_->frame;
}

std::vector<std::pair<std::string, StoreValue>> Store::all() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    out.reserve(impl_->entries.size());
    for (const auto& en : impl_->entries) out.emplace_back(en.key, en.value);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

size_t Store::size() const {
    return impl_->entries.size();
}

Store::Pending Store::take_pending() {
    Pending p = std::move(impl_->pending);
    impl_->pending = {};
    ++impl_->frame;
    return p;
}

void Store::reuse(std::vector<std::pair<std::string, StoreValue>>&& buffer) {
    auto& w = impl_->pending.writes;
    if (w.empty() && buffer.capacity() > w.capacity()) {
        buffer.clear();
        w.swap(buffer);
    }
}

void Store::reserve(size_t n) {
    impl_->pending.writes.reserve(n);
}

void Store::load(std::string key, StoreValue v) {
    impl_->upsert(key).value = v;
}

namespace {
class MemoryStore : public Store {
  public:
    void commit() override { take_pending(); }
};
}  // namespace

std::unique_ptr<Store> Store::memory() {
    return std::make_unique<MemoryStore>();
}

}  // namespace pf
