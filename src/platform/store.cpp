// The store's memory: each key and its value behind one index, the frame's
// writes for the back end, the marks of its history and what changed after
// one; and the store that lives in memory only.
//
// [SECTION] the names of the keys
// [SECTION] the in-memory copy and its index
// [SECTION] reads, writes and the wipe
// [SECTION] the frame's writes, the marks and what changed
// [SECTION] the store in memory
#include "platform/store.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace pf {

// ---------------------------------------------------------------------------
// [SECTION] the names of the keys
// ---------------------------------------------------------------------------

// The names of one table in chunks of strings that are made whole and never
// move: the game thread only fills the next unused string, so the back end
// may read every name handed to it while the game adds new ones.
struct Store::Names {
    static constexpr size_t kChunk = 1024;
    std::vector<std::unique_ptr<std::string[]>> chunks;
    size_t size = 0;  // names in use

    const std::string& operator[](size_t e) const { return chunks[e / kChunk][e % kChunk]; }
    void add(std::string_view key) {
        if (size % kChunk == 0) chunks.push_back(std::make_unique<std::string[]>(kChunk));
        chunks[size / kChunk][size % kChunk].assign(key);
        ++size;
    }
};

namespace {

// Tables are told apart by a number no other table of any store has, so a
// handle kept across a wipe, or from another store, is seen to be stale.
uint32_t new_table() {
    static std::atomic<uint32_t> last{0};
    uint32_t t = ++last;
    return t != 0 ? t : ++last;
}

// Whether a write would leave a value as it is (floats by their bits: a
// negative zero or another not-a-number is a change).
bool same(const StoreValue& a, const StoreValue& b) {
    return a.is_float == b.is_float && a.i == b.i && std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the in-memory copy and its index
// ---------------------------------------------------------------------------

// The in-memory copy: entries in insertion order, each a cell (its value and
// its place in the frame's write list: all a write touches) with its hash and
// name kept apart, and an open-addressing index of them (linear probing, at
// most half full), so a lookup is one hash and usually one probe.
//
// The frame's write list, the one handed to the disk, holds each written
// entry once with its name and its last value. A write that leaves a value as
// it already is adds nothing: every earlier value reached the disk with its
// frame, so the file keeps holding what the memory holds.
struct Store::Impl {
    struct Cell {
        StoreValue value;
        uint32_t frame = 0;   // the frame it was last put in the write list (0: none)
        uint32_t listed = 0;  // its place in that frame's write list
    };
    std::vector<Cell> cells;
    std::vector<uint64_t> hashes;  // of the names, by entry
    std::shared_ptr<Names> names = std::make_shared<Names>();
    std::vector<uint32_t> index;  // 1 + entry number, 0 for an empty slot; size a power of two
    std::vector<Write> log;       // this frame's writes, in the order first written
    bool wiped = false;           // this frame started by deleting every key
    std::vector<Write> spare;     // an emptied write list whose room the next frame reuses
    uint32_t frame = 1;           // the current frame; a new one starts at each commit and wipe
    uint32_t table = new_table();
    // The store's history, for marks: frames are counted in epochs, a new
    // one each time the frame count wraps (then every cell is taken as
    // changed at the epoch's start).
    uint32_t epoch = 0;
    uint32_t committed = 1;    // the first frame after the last commit
    uint32_t changed = 0;      // the last frame that changed a value (0: none this epoch)
    uint32_t wiped_frame = 0;  // the frame a wipe started (0: none this epoch)

    static uint64_t hash_of(std::string_view k) { return std::hash<std::string_view>()(k); }

    // The entry number of `key`, or -1.
    long find(std::string_view key) const {
        if (index.empty()) return -1;
        const uint64_t h = hash_of(key);
        const size_t mask = index.size() - 1;
        for (size_t s = size_t(h) & mask;; s = (s + 1) & mask) {
            const uint32_t e = index[s];
            if (e == 0) return -1;
            if (hashes[e - 1] == h && (*names)[e - 1] == key) return long(e - 1);
        }
    }
    void place(uint32_t e) {
        const size_t mask = index.size() - 1;
        size_t s = size_t(hashes[e]) & mask;
        while (index[s] != 0) s = (s + 1) & mask;
        index[s] = e + 1;
    }
    // The entry of `key`, made (holding an integer 0) when missing; `made`
    // tells which.
    uint32_t upsert(std::string_view key, bool& made) {
        long f = find(key);
        made = f < 0;
        if (!made) return uint32_t(f);
        if ((cells.size() + 1) * 2 > index.size()) {
            index.assign(std::max<size_t>(64, index.size() * 2), 0);
            for (uint32_t e = 0; e < cells.size(); ++e) place(e);
        }
        cells.push_back({});
        hashes.push_back(hash_of(key));
        names->add(key);
        const uint32_t e = uint32_t(cells.size() - 1);
        place(e);
        return e;
    }
    void write(uint32_t e, const StoreValue& v, bool made) {
        Cell& c = cells[e];
        if (c.frame == frame) {  // in this frame's list already: the last value goes
            c.value = v;
            log[c.listed].second = v;
            changed = frame;
            return;
        }
        if (!made && same(c.value, v)) return;
        c.value = v;
        c.frame = frame;
        changed = frame;
        c.listed = uint32_t(log.size());
        log.emplace_back(&(*names)[e], v);
    }
    void next_frame() {
        if (++frame == 0) {
            // The count wrapped: no cell may look written in the new frame,
            // and a mark of the old epoch sees every key as changed.
            for (Cell& c : cells) c.frame = 0;
            frame = 1;
            ++epoch;
            changed = wiped_frame = 1;
            committed = 1;
        }
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() = default;

// ---------------------------------------------------------------------------
// [SECTION] reads, writes and the wipe
// ---------------------------------------------------------------------------

std::optional<StoreValue> Store::get(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return std::nullopt;
    return impl_->cells[size_t(f)].value;
}

int Store::get_int(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return 0;
    const StoreValue& v = impl_->cells[size_t(f)].value;
    return v.is_float ? 0 : v.i;
}

float Store::get_float(std::string_view key) const {
    long f = impl_->find(key);
    if (f < 0) return 0.0f;
    const StoreValue& v = impl_->cells[size_t(f)].value;
    return v.is_float ? v.f : 0.0f;
}

Store::Slot Store::set(std::string_view key, const StoreValue& v) {
    bool made = false;
    const uint32_t e = impl_->upsert(key, made);
    impl_->write(e, v, made);
    return {e, impl_->table};
}

bool Store::set(Slot slot, const StoreValue& v) {
    if (slot.table != impl_->table || slot.entry >= impl_->cells.size()) return false;
    impl_->write(slot.entry, v, false);
    return true;
}

Store::Slot Store::slot(std::string_view key) const {
    const long f = impl_->find(key);
    if (f < 0) return {};
    return {uint32_t(f), impl_->table};
}

std::optional<StoreValue> Store::get(Slot slot) const {
    if (slot.table != impl_->table || slot.entry >= impl_->cells.size()) return std::nullopt;
    return impl_->cells[slot.entry].value;
}

void Store::set_int(std::string_view key, int32_t v) {
    set(key, StoreValue{false, v, 0});
}

void Store::set_float(std::string_view key, float v) {
    set(key, StoreValue{true, 0, v});
}

void Store::wipe() {
    Impl& m = *impl_;
    m.cells.clear();
    m.hashes.clear();
    m.index.clear();
    m.log.clear();
    // The frames handed over before keep the old names alive.
    m.names = std::make_shared<Names>();
    m.table = new_table();
    m.wiped = true;
    m.next_frame();
    m.wiped_frame = m.changed = m.frame;
}

std::vector<std::pair<std::string, StoreValue>> Store::all() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    out.reserve(impl_->cells.size());
    for (size_t e = 0; e < impl_->cells.size(); ++e)
        out.emplace_back((*impl_->names)[e], impl_->cells[e].value);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

size_t Store::size() const {
    return impl_->cells.size();
}

// ---------------------------------------------------------------------------
// [SECTION] the frame's writes, the marks and what changed
// ---------------------------------------------------------------------------

Store::Pending Store::take_pending() {
    Impl& m = *impl_;
    Pending p;
    if (m.wiped || !m.log.empty()) {
        p.wiped = m.wiped;
        p.names = m.names;
        p.writes.swap(m.log);
        m.log.swap(m.spare);
        m.log.clear();
        m.wiped = false;
    }
    m.next_frame();
    m.committed = m.frame;
    return p;
}

Store::Mark Store::mark() const {
    return Mark(impl_->epoch) << 32 | impl_->committed;
}

bool Store::changed_since(Mark since) const {
    const Impl& m = *impl_;
    if (uint32_t(since >> 32) != m.epoch) return true;
    return m.changed >= uint32_t(since);
}

Store::Changes Store::changes_since(Mark since, size_t most) const {
    const Impl& m = *impl_;
    Changes out;
    // A mark of an earlier epoch sees the store as made anew.
    const bool old = uint32_t(since >> 32) != m.epoch;
    const uint32_t from = old ? 0 : uint32_t(since);
    out.wiped = old || (m.wiped_frame != 0 && m.wiped_frame >= from);
    if (!old && m.changed < from) return out;
    for (size_t e = 0; e < m.cells.size() && out.values.size() <= most; ++e)
        if (out.wiped || m.cells[e].frame >= from)
            out.values.emplace_back((*m.names)[e], m.cells[e].value);
    return out;
}

void Store::reuse(std::vector<Write>&& buffer) {
    if (buffer.capacity() > impl_->spare.capacity()) {
        buffer.clear();
        impl_->spare.swap(buffer);
    }
}

void Store::reserve(size_t n) {
    impl_->log.reserve(n);
}

void Store::load(std::string key, StoreValue v) {
    bool made = false;
    impl_->cells[impl_->upsert(key, made)].value = v;
}

// ---------------------------------------------------------------------------
// [SECTION] the store in memory
// ---------------------------------------------------------------------------

namespace {
class MemoryStore : public Store {
  public:
    MemoryStore() = default;
    MemoryStore(StoreCause why, std::vector<std::pair<std::string, StoreValue>> values)
        : why_(why) {
        for (auto& [k, v] : values) load(std::move(k), v);
    }
    void commit() override { reuse(std::move(take_pending().writes)); }
    StoreCause unsaved_cause() const override { return why_; }

  private:
    StoreCause why_ = StoreCause::none;  // why it stands in for a file; none when asked for
};
}  // namespace

std::unique_ptr<Store> Store::memory() {
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<Store> Store::memory(StoreCause why,
                                     std::vector<std::pair<std::string, StoreValue>> values) {
    return std::make_unique<MemoryStore>(why, std::move(values));
}

}  // namespace pf
