#include "platform/web/page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render/frame_step.hpp"
#include "platform/render/pixel_ratio.hpp"
#include "platform/screen.hpp"
#include "platform/web/gl_painter.hpp"
#include "scenario/scenario.hpp"

// The page's side (index.html): copying the store's file into IndexedDB,
// opening a web page in a new tab, and the message shown after a quit.
EM_JS(void, js_sync_storage, (), { Module.antmeadowSyncStorage(); });
// With noopener the new tab is not handed back; a browser that refuses it
// throws or tells the player itself.
EM_JS(int, js_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, js_quit, (), { Module.antmeadowQuit(); });
EM_JS(int, js_coarse_pointer, (), { return matchMedia("(pointer: coarse)").matches ? 1 : 0; });
// The game's first picture is on the canvas.
EM_JS(void, js_started, (), { Module.antmeadowStarted(); });
// The canvas holds fewer pixels than the screen shows it in: the browser
// smooths it as it stretches it (else each pixel as it is).
EM_JS(void, js_smooth_canvas, (int smooth),
      { Module.canvas.style.imageRendering = smooth ? "auto" : ""; });
// The game can't run in this browser (no canvas it can draw in).
EM_JS(void, js_cannot_start, (), { Module.antmeadowCannotStart(); });

namespace pf::web {

namespace {

// Everything the frames need, alive for the page's whole life.
struct Page {
    Engine* e = nullptr;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::unique_ptr<render::FrameStep> step;
    bool sounding = false;         // the sound is open (from the second frame on)
    bool clips_to_make = true;     // the sound has clips left to make
    double last = 0;               // the previous frame, ms
    bool dirty = false;            // the store's file changed since the last copy
    bool copying = false;          // a copy into IndexedDB is under way
    double copied_at = -1e9;       // when the last copy started, ms
    bool stopped = false;          // after a quit
    int drawn_w = 0, drawn_h = 0;  // the canvas pixels the engine was last told of
    render::PixelRatio ratio;      // canvas pixels a CSS pixel, following the frames
    bool smooth = false;           // the canvas is stretched smoothly
    GameContract game;             // what the page may ask of the game (Back)
};
Page* page = nullptr;

// Where the time of the last frames went, ms, for the web benchmark's
// longest frame: when each began and how long each part took.
struct FrameParts {
    double start = 0, events = 0, game = 0, sound = 0, draw = 0, present = 0, store = 0;
};
std::array<FrameParts, 1024> parts;  // a ring: the last 1024 frames
size_t parts_made = 0;

constexpr double kCopyEvery = 1000;  // ms between two copies into IndexedDB

// Why the browser won't keep the saved game, as the page tells it: 0 it
// does, 1 it refuses (private browsing, storage turned off, IndexedDB failing
// to open), 2 its storage is full.
int refusal = 0;

void set_refusal(int why) {
    if (why == refusal) return;
    refusal = why;
    if (why)
        log_error("the browser does not keep the saved game (" + storage_refused() +
                  "): progress lasts until the page closes");
    else
        log_info("the browser keeps the saved game again");
}

void copy_storage(bool now) {
    Page& p = *page;
    // A copy asked for at once (the page hidden or left) goes after one
    // under way: the page queues copies, so the last save always lands.
    if (!p.dirty || (p.copying && !now)) return;
    double t = emscripten_get_now();
    if (!now && t - p.copied_at < kCopyEvery) return;
    p.dirty = false;
    p.copying = true;
    p.copied_at = t;
    js_sync_storage();
}

void update_size(Page& p) {
    // The canvas holds as many pixels as the screen shows it in: SDL cuts
    // the CSS size times the pixel ratio down to whole pixels, and the
    // browser would then stretch the picture by the fraction, which draws
    // lines where the meadow's tiles meet.
    // On a phone whose frames run long it holds fewer (PixelRatio), and the
    // browser stretches them smoothly.
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    p.ratio.set_device(emscripten_get_device_pixel_ratio());
    const double ratio = p.ratio.ratio();
    if (const bool smooth = ratio != p.ratio.device(); smooth != p.smooth) {
        p.smooth = smooth;
        js_smooth_canvas(smooth);
    }
    const int want_w = int(std::lround(css_w * ratio)), want_h = int(std::lround(css_h * ratio));
    int have_w = 0, have_h = 0;
    emscripten_get_canvas_element_size("#canvas", &have_w, &have_h);
    if (want_w > 0 && want_h > 0 && (want_w != have_w || want_h != have_h)) {
        emscripten_set_canvas_element_size("#canvas", want_w, want_h);
        have_w = want_w;
        have_h = want_h;
    }
    // SDL takes the canvas to be its CSS size at the device's ratio, cut
    // down to whole pixels. It draws into the canvas's own pixels through a
    // viewport of their size, placed from SDL's bottom edge, where its
    // flip of y starts. SDL puts its own back after a resize.
    int sdl_w = 0, sdl_h = 0;
    SDL_GetRendererOutputSize(p.ren, &sdl_w, &sdl_h);
    const SDL_Rect view{0, sdl_h - have_h, have_w, have_h};
    SDL_Rect was{};
    SDL_RenderGetViewport(p.ren, &was);
    if (was.x != view.x || was.y != view.y || was.w != view.w || was.h != view.h)
        SDL_RenderSetViewport(p.ren, &view);
    int w = 0, h = 0;
    SDL_GetWindowSize(p.win, &w, &h);
    const int dw = have_w, dh = have_h;
    if (w < 1 || h < 1 || dw < 1 || dh < 1) return;
    p.step->input().set_window(w, h, dw, dh);
    if (dw == p.drawn_w && dh == p.drawn_h) return;
    p.drawn_w = dw;
    p.drawn_h = dh;
    // The screen as the browser describes it: the canvas at its pixel ratio,
    // a phone's CSS pixel smaller than a desktop's, so the interface keeps
    // its size in CSS pixels at any ratio.
    Screen s = browser_screen(float(w), float(h), float(ratio), js_coarse_pointer() != 0);
    s.width = float(dw);
    s.height = float(dh);
    p.e->set_screen(s);
    // A finger for a pointer: a phone or a tablet, with no keyboard to offer keys for.
    p.e->keyboard = js_coarse_pointer() == 0;
}

// The game was asked to quit: everything is saved, and the page says that
// the tab can be closed.
void stop(Page& p) {
    p.e->store().commit();
    p.e->store().sync();
    copy_storage(true);
    p.stopped = true;
    emscripten_cancel_main_loop();
    js_quit();
}

void frame() {
    Page& p = *page;
    if (p.stopped) return;
    FrameParts& part = parts[parts_made++ % parts.size()];
    part.start = emscripten_get_now();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) p.step->handle(ev);
    update_size(p);
    double now = emscripten_get_now();
    part.events = now - part.start;
    float real = float((now - p.last) / 1000.0);
    if (p.ratio.frame(now - p.last)) update_size(p);
    p.last = now;
    const render::FrameStep::Shown shown = p.step->run(real, true);
    part.game = shown.game_ms;
    part.sound = shown.sound_ms;
    part.draw = shown.draw_ms;
    double t = emscripten_get_now();
    SDL_RenderPresent(p.ren);
    now = emscripten_get_now();
    part.present = now - t;
    if (p.e->quit_requested()) {
        stop(p);
        return;
    }
    copy_storage(false);
    part.store = emscripten_get_now() - now;
    // The sound waits until the first picture is up, and its clips are
    // made one a frame after that: the splash's frames have time to spare,
    // and a browser holds sound back until the first tap anyway.
    if (!p.sounding) {
        js_started();
        p.step->start_sound();
        p.sounding = true;
    } else if (p.clips_to_make) {
        p.clips_to_make = p.step->make_clip();
    }
}

}  // namespace

void store_written() {
    if (page) page->dirty = true;
}

std::string storage_refused() {
    switch (refusal) {
        case 0:
            return {};
        case 2:
            return "the browser's storage is full";
        default:
            return "the browser refuses to keep it";
    }
}

int run_page(Engine& e, const GameContract& game) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "antmeadow: %s\n", SDL_GetError());
        js_cannot_start();
        return 2;
    }
    static Page p;
    page = &p;
    p.e = &e;
    p.game = game;
    // The renderer draws flat pictures in order and never tests depth: no
    // depth buffer, so the browser has none to clear each frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // The canvas is sized by the page (it fills the viewport); SDL follows
    // its size at the device pixel ratio.
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    p.win = SDL_CreateWindow("antmeadow", 0, 0, int(cw > 0 ? cw : 412), int(ch > 0 ? ch : 915),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (p.win)
        p.ren = SDL_CreateRenderer(p.win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!p.ren) {
        std::fprintf(stderr, "antmeadow: cannot draw in the page: %s\n", SDL_GetError());
        js_cannot_start();
        return 2;
    }
    // The pictures and the fonts come in the page's data file; the world's
    // sprites go straight to WebGL where the context allows. The page draws
    // every frame the browser gives it.
    p.step = std::make_unique<render::FrameStep>(
        e, p.ren, "/pictures",
        render::FontFiles{"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}, game,
        /*rests=*/false, GlPainter::make(p.ren));
    // The engine lets only web addresses through.
    e.url_opener = [](const std::string& url) { return js_open_url(url.c_str()) != 0; };
    update_size(p);
    p.last = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 1);  // does not return
    return 0;
}

}  // namespace pf::web

using pf::web::page;

extern "C" {

/// The page is hidden or left (another tab, the home screen, a closed
/// browser): the game pauses, saves as closing the desktop window does, and
/// the store's file goes into the browser's storage at once.
EMSCRIPTEN_KEEPALIVE void antmeadow_hide() {
    if (!page || page->stopped) return;
    pf::Engine& e = *page->e;
    page->step->leave();  // pauses and saves; the player may come back to this page
    e.store().commit();
    e.store().sync();
    pf::web::copy_storage(true);
}

/// What the browser's storage did for the saved game before the game
/// started (why: 0 kept, 1 refused, 2 full).
EMSCRIPTEN_KEEPALIVE void antmeadow_storage(int why) {
    pf::web::set_refusal(why);
}

/// The copy into IndexedDB ended (why: 0 kept, 1 refused, 2 full).
EMSCRIPTEN_KEEPALIVE void antmeadow_synced(int why) {
    if (page) page->copying = false;
    pf::web::set_refusal(why);
}

/// Holds the page's frames (0) or lets them run again (1): a test steps the
/// game through the runner meanwhile.
EMSCRIPTEN_KEEPALIVE void antmeadow_run(int on) {
    if (!page || page->stopped) return;
    if (on) {
        page->last = emscripten_get_now();
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
}

/// The phone's Back gesture: 1 when the game took it (a panel closed, the
/// game paused), 0 when the page may be left (the main menu).
EMSCRIPTEN_KEEPALIVE int antmeadow_back() {
    if (!page || page->stopped) return 0;
    return pf::go_back(*page->e, page->game) ? 1 : 0;
}

/// The number of the scene on screen.
EMSCRIPTEN_KEEPALIVE int antmeadow_scene() {
    return page ? page->e->scene() : -1;
}

/// The parts of the last frames (at most 1024), one line each, oldest first:
/// "start events game sound draw present store" in ms (the web benchmark).
EMSCRIPTEN_KEEPALIVE const char* antmeadow_frame_parts() {
    static std::string out;
    out.clear();
    size_t n = std::min(pf::web::parts_made, pf::web::parts.size());
    char line[160];
    for (size_t i = pf::web::parts_made - n; i < pf::web::parts_made; ++i) {
        const auto& f = pf::web::parts[i % pf::web::parts.size()];
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", f.start, f.events,
                      f.game, f.sound, f.draw, f.present, f.store);
        out += line;
    }
    return out.c_str();
}

/// Holds the canvas's pixel ratio at `ratio` (tests), or with 0 lets it
/// follow the frames again; returns the ratio drawn at now.
EMSCRIPTEN_KEEPALIVE double antmeadow_pixel_ratio(double ratio) {
    if (!page) return 0;
    if (ratio >= 0) {
        page->ratio.fix(ratio);
        pf::web::update_size(*page);
    }
    return page->ratio.ratio();
}

/// Runs scenario runner commands against the live game and returns what the
/// runner prints (tests drive the page through it).
EMSCRIPTEN_KEEPALIVE const char* antmeadow_sim(const char* script) {
    static std::string out;
    if (!page) return "";
    std::istringstream in(script ? script : "");
    std::ostringstream printed;
    pf::run_scenario(*page->e, in, printed);
    out = printed.str();
    return out.c_str();
}
}
