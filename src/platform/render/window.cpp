#include "platform/render/window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render/data_dir.hpp"
#include "platform/render/event_script.hpp"
#include "platform/render/frame_step.hpp"
#include "platform/render/offscreen.hpp"
#include "platform/shown_path.hpp"

namespace pf::render {

namespace {

std::string stamp() {
    std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&t));
    return buf;
}

}  // namespace

void fit_window(int usable_w, int usable_h, int& w, int& h) {
    if (usable_w < 1 || usable_h < 1 || w < 1 || h < 1) return;
    // The usable area leaves out the desktop's panels; the title bar is left room too.
    constexpr int kTitleBar = 40;
    const float room_w = float(usable_w), room_h = float(std::max(1, usable_h - kTitleBar));
    const float shrink = std::min({1.0f, room_w / float(w), room_h / float(h)});
    w = std::max(1, int(float(w) * shrink));
    h = std::max(1, int(float(h) * shrink));
}

Screen desktop_screen(int pixels_w, int pixels_h, float pixels_per_point, float dpi) {
    Screen s{float(pixels_w), float(pixels_h), 0};
    // SDL's DPI is per window point; a display that reports nothing sensible
    // (a virtual one, a projector) leaves the density unknown.
    if (std::isfinite(dpi) && dpi >= 50 && dpi <= 1000 && pixels_per_point > 0)
        s.ppmm = dpi * pixels_per_point / 25.4f;
    return s;
}

std::string no_display() {
    for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* set = std::getenv(v); set && *set) return {};
    return "neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER names a video driver "
           "to use instead)";
}

int run_window(Engine& e, const WindowOptions& o) {
    std::unique_ptr<EventScript> script;
    if (!o.event_script.empty()) {
        std::string err;
        script = EventScript::load(o.event_script, &err);
        if (!script) {
            std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
            return 2;
        }
    }
    std::string err;
    std::string assets = asset_dir(&err);
    if (assets.empty()) {
        std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
        return 2;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "antmeadow: no display: %s\n", SDL_GetError());
        return 2;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int width = o.width, height = o.height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) fit_window(usable.w, usable.h, width, height);
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!win) {
        std::fprintf(stderr, "antmeadow: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    // A small phone's screen either way round.
    SDL_SetWindowMinimumSize(win, 320, 320);
    SDL_Renderer* ren =
        SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        std::fprintf(stderr, "antmeadow: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_Quit();
        return 2;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(ren, &info);
    bool vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;

    int status = 0;
    {
        FrameStep step(e, ren, assets, font_files(), o.game, /*rests=*/true);
        step.start_sound();
        while (step.make_clip()) {
        }
        InputMap& input = step.input();
        std::string pending_shot;  // F12: written after this frame is drawn
        auto write_shot = [&](const std::string& path) {
            std::string err;
            SDL_Surface* s = read_renderer(ren, &err);
            bool ok = s && save_png(s, path, &err);
            if (s) SDL_FreeSurface(s);
            if (ok)
                log_info("screenshot saved to " + shown_path(path));
            else
                log_error("screenshot failed: " + err);
            return ok;
        };
        EventScript::Context ctx{e, input, win, write_shot};
        auto update_size = [&] {
            int w = 0, h = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(win, &w, &h);
            SDL_GetRendererOutputSize(ren, &dw, &dh);
            if (dw < 1 || dh < 1 || w < 1) return;
            input.set_window(w, h, dw, dh);
            float dpi = 0;
            int display = SDL_GetWindowDisplayIndex(win);
            if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) dpi = 0;
            e.set_screen(desktop_screen(dw, dh, float(dw) / float(w), dpi));
        };
        update_size();
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticks = double(SDL_GetPerformanceFrequency());
        bool running = true, drawn_once = false;
        // The window draws a frame only when what it shows has changed (see
        // screen_print), or when the system asks (uncovered, resized): on a
        // menu or a paused game it rests. A running meadow changes every frame.
        bool redraw = true;
        Uint64 last_change = last;
        while (running) {
            if (script && drawn_once && !script->step(ctx)) break;
            // A scripted run steps fixed frames and draws each one, so its checks
            // and shots never depend on speed; a rest in it plays as in the game.
            const bool fixed = script && !script->resting();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                bool scripted = ev.type == SDL_WINDOWEVENT && ev.window.data1 == kScriptedEvent;
                if (ev.type == SDL_QUIT ||
                    (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) {
                    // Closing the window saves as the game's own quit button does.
                    step.close();
                    running = false;
                    break;
                }
                if (ev.type == SDL_WINDOWEVENT &&
                    (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                     ev.window.event == SDL_WINDOWEVENT_SHOWN))
                    redraw = true;
                if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                    (scripted || !script)) {
                    // Leaving the game pauses it, as its pause button does.
                    step.pause();
                    continue;
                }
                if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
                    if (ev.key.keysym.sym == SDLK_F11) {
                        bool full = SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        continue;
                    }
                    if (ev.key.keysym.sym == SDLK_F12) {
                        pending_shot = o.screenshot_dir + "antmeadow-" + stamp() + ".png";
                        continue;
                    }
                }
                step.handle(ev);
            }
            if (!running) break;
            update_size();
            Uint64 now = SDL_GetPerformanceCounter();
            float real = float(double(now - last) / ticks);
            last = now;
            const FrameStep::Shown shown =
                step.run(fixed ? 1.0f / 30.0f : real, fixed || redraw || !pending_shot.empty());
            if (shown.changed) last_change = now;
            if (shown.drawn) {
                if (!pending_shot.empty()) {
                    write_shot(pending_shot);
                    pending_shot.clear();
                }
                SDL_RenderPresent(ren);
                redraw = false;
            }
            drawn_once = true;
            if (script) script->count_frame(shown.drawn);
            if (e.quit_requested()) break;
            if (!fixed && (!vsync || !shown.drawn)) {
                // No vsync to wait on (software drawing, or nothing drawn): keep
                // to about 60 frames a second, and once the screen has stood
                // still for a second to 10, waking at once for any event.
                const bool still = double(now - last_change) / ticks > 1.0;
                const double period = still ? 0.1 : 1.0 / 60;
                const double spent = double(SDL_GetPerformanceCounter() - now) / ticks;
                if (spent < period) SDL_WaitEventTimeout(nullptr, int((period - spent) * 1000));
            }
        }
        if (script && script->failures() > 0) status = 1;
    }
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return status;
}

}  // namespace pf::render
