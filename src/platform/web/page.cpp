// The page's front (page.hpp says what it does): the calls into the page's
// script, the saved game's copies and journal, the canvas's size, the frame,
// the start, and what the page's script calls.
//
// [SECTION] the page's script, as the game calls it
// [SECTION] the page and its frames' parts
// [SECTION] the saved game: copies into IndexedDB and the journal
// [SECTION] the canvas's size
// [SECTION] the frame
// [SECTION] the journal's pieces, and what the browser answered
// [SECTION] the start
// [SECTION] what the page's script calls
#include "platform/web/page.hpp"
#include "platform/web/save_transfer.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/engine.hpp"
#include "platform/journal.hpp"
#include "platform/log.hpp"
#include "platform/render/frame_step.hpp"
#include "platform/render/pixel_ratio.hpp"
#include "platform/screen.hpp"
#include "platform/web/gl_painter.hpp"
#include "scenario/scenario.hpp"

// ---------------------------------------------------------------------------
// [SECTION] the page's script, as the game calls it
// ---------------------------------------------------------------------------

// The page's side (index.html): copying the store's file into IndexedDB,
// the journal's pieces in localStorage, opening a web page in a new tab, and
// the message shown after a quit.
EM_JS(void, js_sync_storage, (int copy), { Module.antmeadowSyncStorage(copy); });
// A piece of the journal, or a part of one, by its name: its text (to be
// freed), or null when there is none or localStorage can't be read.
EM_JS(char*, js_piece_read, (const char* name), {
    const text = Module.antmeadowPieces.read(UTF8ToString(name));
    if (text == null) return 0;
    const bytes = lengthBytesUTF8(text) + 1;
    const out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
});
EM_JS(int, js_piece_write, (const char* name, const char* text, int bytes), {
    return Module.antmeadowPieces.write(UTF8ToString(name), UTF8ToString(text, bytes)) ? 1 : 0;
});
EM_JS(void, js_piece_remove, (const char* name),
      { Module.antmeadowPieces.remove(UTF8ToString(name)); });
// Whether the saved game was read from IndexedDB at the start: only then is
// it written back, and only then has the journal anything to fold into.
EM_JS(int, js_store_read, (), { return Module.antmeadowRead() ? 1 : 0; });
EM_JS(void, js_piece_set_aside, (const char* name, const char* text, int bytes),
      { Module.antmeadowPieces.setAside(UTF8ToString(name), UTF8ToString(text, bytes)); });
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
// Whether the canvas may have to change its size since the last call: the
// window's size, the device's pixel ratio or the canvas's own pixels (which
// SDL sets on a resize) changed. Read from the window and the canvas as they
// are, which costs the browser no layout.
EM_JS(int, js_size_changed, (), {
    const c = Module.canvas;
    const now = [ innerWidth, innerHeight, devicePixelRatio, c.width, c.height ];
    const was = Module.antmeadowSizeSeen || [];
    Module.antmeadowSizeSeen = now;
    for (let i = 0; i < now.length; ++i)
        if (now[i] != was[i]) return 1;
    return 0;
});
// The game can't run in this browser (no canvas it can draw in).
EM_JS(void, js_cannot_start, (), { Module.antmeadowCannotStart(); });
// Whether the browser lets the game's sound out: it holds it until the
// player's first gesture.
EM_JS(int, js_sound_allowed, (), {
    const c = Module["SDL2"] && Module["SDL2"].audioContext;
    return !c || c.state == "running" ? 1 : 0;
});

namespace pf::web {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] the page and its frames' parts
// ---------------------------------------------------------------------------

// Everything the frames need, alive for the page's whole life.
struct Page {
    Engine* e = nullptr;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::unique_ptr<render::FrameStep> step;
    bool pictured = false;         // the first picture is up (after the first frame)
    bool sounding = false;         // the sound is open (from the second frame's end on)
    bool heard = false;            // the browser lets the sound out (after a gesture)
    bool clips_to_make = true;     // the sound has clips left to make
    bool splash_clip = false;      // the splash made the one clip it makes
    int scene = -1;                // the scene of the last frame
    double scene_since = 0;        // when it came, ms
    double last = 0;               // the previous frame, ms
    int unsized = 0;               // frames since the canvas's size was last read
    Journal* journal = nullptr;    // what changed since the last copy, in localStorage
    Store::Mark copied = 0;        // the store when the last copy started
    bool copied_once = false;      // a copy was made since the page opened
    bool copying = false;          // a copy into IndexedDB is under way
    bool copy_wanted = false;      // another copy is to follow it
    uint32_t copy_number = 0;      // the copy under way
    double copied_at = -1e9;       // when the last copy started, ms
    double kept_at = -1e9;         // when the journal was last kept, ms
    bool journal_refused = false;  // localStorage refused the last piece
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

// ---------------------------------------------------------------------------
// [SECTION] the saved game: copies into IndexedDB and the journal
// ---------------------------------------------------------------------------

// Without a journal, the store's file is copied into IndexedDB at most this
// often (ms); with one, the journal is kept that often and the file is
// copied only when it matters: the first save, the page hidden or left, a
// quit, or localStorage refusing the journal.
constexpr double kCopyEvery = 1000;
constexpr const char* kCopyFile = "/save/copy";  // the number of the copy, beside the store

// Whether the browser promised to keep the site's storage (asked at the
// first save): until it answers, it may clear it.
bool persisted = false;

// The share of the files the page fetches behind the menu that has come in
// (the page says so from before the game starts).
float fetched = 1;

// Why the browser won't keep the saved game, as the page tells it: 0 it
// does, 1 it refuses (private browsing, storage turned off, IndexedDB failing
// to open), 2 its storage is full.
int refusal = 0;

void set_refusal(int why) {
    if (why == refusal) return;
    refusal = why;
    if (why)
        log_error("the browser does not keep the saved game (" +
                  std::string(said(storage_refused())) + "): progress lasts until the page closes");
    else
        log_info("the browser keeps the saved game again");
}

// Copies the store's file into IndexedDB. The file is written (the store is
// synced) only here and while no copy is under way, so what IndexedDB gets
// is the store at the moment the copy starts, whenever the browser reads it;
// a copy asked for meanwhile follows once it ends.
void start_copy() {
    Page& p = *page;
    if (p.copying) {
        p.copy_wanted = true;
        return;
    }
    Store& st = p.e->store();
    st.commit();
    st.sync();
    p.copy_wanted = false;
    p.copied = st.mark();
    p.copied_once = true;
    p.copy_number = p.journal ? p.journal->copy_starts() : p.copy_number + 1;
    if (FILE* f = std::fopen(kCopyFile, "w")) {
        std::fprintf(f, "%u\n", p.copy_number);
        std::fclose(f);
    }
    p.copying = true;
    p.copied_at = emscripten_get_now();
    js_sync_storage(int(p.copy_number));
}

// Keeps what changed in the journal: all of it at once (`now`), or a large
// first piece a part a frame, so that no frame waits for a snapshot's whole
// piece. False when there is no journal, or localStorage refused it.
bool keep_journal(bool now) {
    Page& p = *page;
    if (!p.journal) return false;
    p.kept_at = emscripten_get_now();
    const bool kept =
        now ? p.journal->keep() : p.journal->keep_in_parts() != Journal::Kept::refused;
    if (kept == p.journal_refused) {
        p.journal_refused = !kept;
        if (!kept) log_info("localStorage refuses the journal: the page copies its store instead");
    }
    return kept;
}

// After a frame: the journal every second (a large first piece a part each
// frame until it is all there), and a copy when one is due.
void save_storage() {
    Page& p = *page;
    Store& st = p.e->store();
    if (p.copy_wanted) {
        if (!p.copying) start_copy();
        return;
    }
    if (p.journal && p.journal->writing()) {
        if (!keep_journal(false)) start_copy();
        return;
    }
    if (!st.changed_since(p.copied)) return;
    if (emscripten_get_now() - std::max(p.copied_at, p.kept_at) < kCopyEvery) return;
    // The first save is copied, so a browser that refuses IndexedDB is known
    // at once, and the browser is asked to keep the site's storage.
    if (p.copied_once && keep_journal(false)) return;
    start_copy();
}

// The page is hidden or left: the journal at once, then the copy.
void save_now() {
    page->e->store().commit();
    keep_journal(true);
    start_copy();
}

// ---------------------------------------------------------------------------
// [SECTION] the canvas's size
// ---------------------------------------------------------------------------

// The canvas's size is read whenever the window, the pixel ratio or the
// canvas changed, and at least this often (frames), for whatever else might
// change it.
constexpr int kSizeReadEvery = 30;

void update_size(Page& p) {
    p.unsized = 0;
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

// ---------------------------------------------------------------------------
// [SECTION] the frame
// ---------------------------------------------------------------------------

// A scene after the splash makes no clips before it has stood this long (ms).
constexpr double kClipsAfter = 1000;

// The game was asked to quit: everything is saved, and the page says that
// the tab can be closed.
void stop(Page& p) {
    save_now();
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
    bool resized = false;
    while (SDL_PollEvent(&ev)) {
        resized = resized || ev.type == SDL_WINDOWEVENT;
        p.step->handle(ev);
    }
    // Reading the canvas's size costs the browser a layout: only when it may
    // have changed.
    if (js_size_changed() || resized || ++p.unsized >= kSizeReadEvery) update_size(p);
    double now = emscripten_get_now();
    part.events = now - part.start;
    float real = float((now - p.last) / 1000.0);
    if (p.ratio.frame(now - p.last)) update_size(p);
    p.last = now;
    // Nothing is heard before the browser lets the sound out, so no clip is
    // made or started until then: the splash's and the menu's first frames
    // are spared the work, and a loop starts from its beginning at the first tap.
    if (p.sounding && !p.heard) {
        p.heard = js_sound_allowed() != 0;
        p.step->follow_sound(p.heard);
    }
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
    save_storage();
    part.store = emscripten_get_now() - now;
    if (p.e->scene() != p.scene) {
        p.scene = p.e->scene();
        p.scene_since = now;
    }
    // The sound opens in the frame after the first picture (opening it takes
    // a phone a good part of a frame, which the picture need not wait for).
    // Once it may be heard, the clips no source has asked for yet are made
    // one a frame, in the order the game first plays them: the menu's music
    // while the splash waits, which has nothing else to do (that one only,
    // so that the menu does not wait behind the rest), and the others once
    // a later scene has stood a second, so that a scene that just came
    // answers its first taps at once.
    if (!p.pictured) {
        js_started();
        p.pictured = true;
    } else if (!p.sounding) {
        p.step->start_sound();
        p.step->follow_sound(false);
        p.sounding = true;
    } else if (p.clips_to_make && p.heard &&
               (p.scene == 0 ? !p.splash_clip : now - p.scene_since >= kClipsAfter)) {
        p.clips_to_make = p.step->make_clip();
        p.splash_clip = p.splash_clip || p.scene == 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the journal's pieces, and what the browser answered
// ---------------------------------------------------------------------------

namespace {
// The journal's pieces in the page's localStorage.
struct PageKeeper : Journal::Keeper {
    std::optional<std::string> read(const std::string& name) override {
        char* text = js_piece_read(name.c_str());
        if (!text) return std::nullopt;
        std::string out(text);
        std::free(text);
        return out;
    }
    bool write(const std::string& name, const std::string& text) override {
        return js_piece_write(name.c_str(), text.data(), int(text.size())) != 0;
    }
    void remove(const std::string& name) override { js_piece_remove(name.c_str()); }
    void set_aside(const std::string& name, const std::string& text) override {
        js_piece_set_aside(name.c_str(), text.data(), int(text.size()));
    }
};
}  // namespace

std::unique_ptr<Journal> open_journal(Store& store, bool lost) {
    unsigned copy = 0;
    if (FILE* f = lost ? nullptr : std::fopen(kCopyFile, "r")) {
        if (std::fscanf(f, "%u", &copy) != 1) copy = 0;
        std::fclose(f);
    }
    static PageKeeper keeper;
    auto journal = std::make_unique<Journal>(store, keeper, copy);
    const std::string said = journal->fold();
    if (!said.empty()) log_error(said);
    return journal;
}

bool store_read() {
    return js_store_read() != 0;
}

Store::Keeping storage_keeping() {
    return persisted ? Store::Keeping::browser : Store::Keeping::browser_may_clear;
}

double seconds_since_load() {
    return emscripten_get_now() / 1000.0;
}

StoreCause storage_refused() {
    switch (refusal) {
        case 0:
            return StoreCause::none;
        case 2:
            return StoreCause::browser_full;
        default:
            return StoreCause::browser_refuses;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the start
// ---------------------------------------------------------------------------

int run_page(Engine& e, const GameContract& game, Journal* journal) {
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
    p.journal = journal;
    p.copied = e.store().mark();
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
    e.save_files = page_save_files(e);
    // The files the page still fetches (the meadow's pictures, behind the
    // menu): a background load waits for them.
    e.fetched = [] { return fetched; };
    update_size(p);
    p.last = emscripten_get_now();
    // The time the page took to load and start counts toward a wait from
    // the game's start (the splash's).
    e.start_lead = float(seconds_since_load());
    emscripten_set_main_loop(frame, 0, 1);  // does not return
    return 0;
}

}  // namespace pf::web

using pf::web::page;

// ---------------------------------------------------------------------------
// [SECTION] what the page's script calls
// ---------------------------------------------------------------------------

extern "C" {

/// The page is hidden or left (another tab, the home screen, a closed
/// browser): the game pauses, saves as closing the desktop window does, and
/// the store's file goes into the browser's storage at once.
EMSCRIPTEN_KEEPALIVE void antmeadow_hide() {
    if (!page || page->stopped) return;
    pf::Engine& e = *page->e;
    page->step->leave();  // pauses and saves; the player may come back to this page
    (void)e;
    pf::web::save_now();
}

/// What the browser's storage did for the saved game before the game
/// started (why: 0 kept, 1 refused, 2 full).
EMSCRIPTEN_KEEPALIVE void antmeadow_storage(int why) {
    pf::web::set_refusal(why);
}

/// The copy into IndexedDB ended (why: 0 kept, 1 refused, 2 full). A copy
/// asked for meanwhile starts at once.
EMSCRIPTEN_KEEPALIVE void antmeadow_synced(int why, int copy) {
    if (!page) return;
    page->copying = false;
    pf::web::set_refusal(why);
    if (why == 0 && page->journal) page->journal->copy_done(uint32_t(copy));
    if (page->copy_wanted) pf::web::start_copy();
}

/// Whether the browser promised to keep the site's storage (1) or may clear
/// it (0).
EMSCRIPTEN_KEEPALIVE void antmeadow_persisted(int yes) {
    pf::web::persisted = yes != 0;
}

/// Another tab of the game plays from here on: this one stops for good,
/// after it was hidden (which saved it) and its copies settled.
EMSCRIPTEN_KEEPALIVE void antmeadow_stop() {
    if (!page || page->stopped) return;
    page->stopped = true;
    emscripten_cancel_main_loop();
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

/// How much of the files the page fetches behind the menu has come in
/// (0 to 1; 1 once all are written into the game's files).
EMSCRIPTEN_KEEPALIVE void antmeadow_fetched(float share) {
    pf::web::fetched = share;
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
