// The files a command line names: the store, which the game can always play
// on (in memory when the file can't be used), and a script, read whole.
#include <cstdio>

#include "app/commands.hpp"
#include "persistence/keys.hpp"
#include "platform/text_file.hpp"

namespace app {

std::unique_ptr<pf::Store> open_store(const std::string& path) {
    std::string msg;
    pf::Store::FileOptions options;
    options.float_key = keys::float_key;
    std::unique_ptr<pf::Store> store = pf::Store::file(path, &msg, std::move(options));
    if (!msg.empty()) std::fprintf(stderr, "antmeadow: %s\n", msg.c_str());
    return store;
}

int closed(pf::Store& store, int status) {
    if (!store.close() && status != 2) return kStoreLost;
    return status;
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
    return pf::read_text_file(path, "the script", text, error);
}

}  // namespace app
