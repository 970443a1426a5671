// A test hook of the window: a script of real SDL events (mouse clicks and
// drags, finger drags and pinches, wheel, keys, focus loss, window close)
// pushed into the window's event queue frame by frame, with checks of what
// they did. One command a line; '#' starts a comment. Points are window
// points from the top left; a NAME is the rest of the line ("Main Camera").
//
//   frames N                   run N frames
//   click X Y                  left click (down one frame, up the next)
//   button NAME                click the middle of the shown widget NAME
//   tap NAME                   click where the scene object NAME is on screen
//   drag X1 Y1 X2 Y2 [N]       mouse drag in N steps (default 10)
//   touch X1 Y1 X2 Y2 [N]      one-finger drag
//   pinch X Y D1 D2 [N]        two fingers around X Y, apart D1 -> D2
//   wheel STEPS                mouse wheel
//   key NAME                   a key press (SDL key names: Space, Escape, M)
//   focus_lost                 the window loses the focus
//   close                      the window's close button
//   shot FILE                  write what the window shows
//   mark NAME                  remember NAME's position and the camera's zoom
//   expect_scene N | expect_active NAME | expect_hidden NAME
//   expect_moved NAME | expect_still NAME | expect_zoomed | expect_timescale V
//   rest SECONDS               let the window run in real time, as in play
//                              (resting when nothing changes), then print the
//                              process's CPU time over that while
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace pf {
class Engine;
}

namespace pf::render {

class InputMap;

/// The marker a scripted window event carries (data1), so the script's focus
/// loss is told from the test machine's own focus changes.
inline constexpr Sint32 kScriptedEvent = 0x5c21;

class EventScript {
  public:
    struct Context {
        Engine& engine;
        InputMap& input;
        SDL_Window* window;
        std::function<bool(const std::string&)> shot;  ///< writes a screenshot
    };

    /// Reads a script; nullptr with a message when a line is malformed.
    static std::unique_ptr<EventScript> load(const std::string& path, std::string* error);

    /// Pushes this frame's events and runs the checks due. False once the
    /// script has ended.
    bool step(Context& c);
    /// Failed checks so far (each printed on stderr as it fails).
    int failures() const { return failures_; }
    /// While a `rest` runs the window plays in real time and draws only what changed.
    bool resting() const { return rest_.active; }
    /// The window ran a frame (and drew it, or rested).
    void count_frame(bool drawn);

  private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    void fail(const Line& l, const std::string& what);
    bool run(Context& c, const Line& l);  // false: wait for the queued frames
    SDL_Event mouse(Context& c, Uint32 type, Vec2 p);
    SDL_Event finger(Context& c, Uint32 type, SDL_FingerID id, Vec2 p);
    std::vector<Line> lines_;
    size_t next_ = 0;
    int wait_ = 0;
    int failures_ = 0;
    std::deque<std::vector<SDL_Event>> queued_;
    std::map<std::string, Vec3> marks_;
    float zoom_mark_ = 0;
    struct Rest {
        bool active = false;
        float length = 0;  // seconds
        Uint64 start = 0;  // SDL ticks
        double cpu = 0;    // the process's CPU seconds at the start
        int frames = 0, drawn = 0;
    };
    Rest rest_;
};

}  // namespace pf::render
