// The store's file back end. (Placeholder: keeps the store in memory until the
// SQLite back end lands.)
#include "platform/log.hpp"
#include "platform/store.hpp"

namespace pf {

std::unique_ptr<Store> Store::file(const std::string& path, std::string* message) {
    if (message) *message = "store file " + path + " not supported yet; keeping it in memory";
    return Store::memory();
}

}  // namespace pf
