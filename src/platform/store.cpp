#include "platform/store.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace pf {

struct Store::Impl {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, StoreValue, Hash, std::equal_to<>> values;
    Pending pending;
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() = default;

std::optional<StoreValue> Store::get(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return it->second;
}

int Store::get_int(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it == impl_->values.end() || it->second.is_float ? 0 : it->second.i;
}

float Store::get_float(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it == impl_->values.end() || !it->second.is_float ? 0.0f : it->second.f;
}

void Store::set_int(std::string_view key, int32_t v) {
    StoreValue sv{false, v, 0};
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), sv);
    else
        it->second = sv;
    impl_->pending.writes.emplace_back(std::string(key), sv);
}

void Store::set_float(std::string_view key, float v) {
    StoreValue sv{true, 0, v};
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), sv);
    else
        it->second = sv;
    impl_->pending.writes.emplace_back(std::string(key), sv);
}

void Store::wipe() {
    impl_->values.clear();
    impl_->pending.writes.clear();
    impl_->pending.wiped = true;
}

std::vector<std::pair<std::string, StoreValue>> Store::all() const {
    std::vector<std::pair<std::string, StoreValue>> out(impl_->values.begin(), impl_->values.end());
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

size_t Store::size() const {
    return impl_->values.size();
}

Store::Pending Store::take_pending() {
    Pending p = std::move(impl_->pending);
    impl_->pending = {};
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
    impl_->values.insert_or_assign(std::move(key), v);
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
