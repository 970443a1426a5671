#include "platform/render/desktop.hpp"

#include <SDL.h>

#include "platform/front.hpp"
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
    if (!web_address(url)) {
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
