/*
 * Loads a script into memory in pieces of up to 64 KiB, stopping as soon as the next piece would
 * pass the caller's limit, and words each failure as one line of text.
 */
#include "platform/text_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/shown_path.hpp"

namespace pf {

std::string too_long(const std::string& what) {
    return what + " is longer than " + std::to_string(kMostScriptBytes >> 20) +
           " MB, the most a script may hold";
}

bool read_text_file(const std::string& path, const char* what, std::string& text,
                    std::string& error, size_t most) {
    const std::string named = std::string(what) + " " + shown_path(path);
    struct stat st;
    // Opening a folder for reading can succeed and fail only at the read, so it is caught first. A
    // failed stat falls through to fopen.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = named + " is a folder, not a file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + named + " (" + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char buf[65536];
    size_t n;
    bool longer = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending: a file of exactly `most` bytes is still accepted.
        if (text.size() + n > most) {
            longer = true;
            break;
        }
        text.append(buf, n);
    }
    const bool failed = !longer && std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (longer) {
        text.clear();
        error = too_long(named);
        return false;
    }
    if (failed) {
        error = "cannot read " + named + " (" + std::strerror(err) + ")";
        return false;
    }
    return true;
}

}  // namespace pf
