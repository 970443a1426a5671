// The files a command line names: the store, which the game can always play
// on (in memory when the file can't be used), and a script, read whole.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/commands.hpp"
#include "persistence/keys.hpp"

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
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "the script " + path + " is a folder, not a file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read the script " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        error = "cannot read the script " + path + " (" + std::strerror(err) + ")";
        return false;
    }
    return true;
}

}  // namespace app
