#include "platform/render/desktop.hpp"

#include <SDL.h>

#include "platform/log.hpp"

namespace pf::render {

std::string pref_dir() {
    char* p = SDL_GetPrefPath("antmeadow", "antmeadow");
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

bool open_url(const std::string& url) {
    // Only web pages: the address is a setting and must never run a program.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool clean = url.find_first_of(" \t\r\n\"'`$;|&<>\\") == std::string::npos;
    if (!web || !clean) {
        log_error("not a web address: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_error("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace pf::render
