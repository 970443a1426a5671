// A store file read as it stands, without changing a byte of it (a save
// brought from elsewhere): every key, or why it can't be read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/store.hpp"

namespace pf::detail {

struct StoreRead {
    std::vector<std::pair<std::string, StoreValue>> values;
    size_t skipped = 0;  ///< rows that read as no key of a store
    /// Why it can't be read: damaged (its pages), not_a_store, or the
    /// place's fault; none when it was read.
    StoreCause cause = StoreCause::none;
};

/// Reads the file at `path` as a store, read only.
StoreRead read_store_file(const std::string& path);

}  // namespace pf::detail
