// What a front (the desktop window, the browser page) may ask of the game,
// and the few things every front does with it. The game fills in one
// GameContract: its keys, its quit, its pause and its save on leaving; a
// front never names a behaviour of its own. The frame both fronts run is
// render::FrameStep.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

class Engine;
class Object;

/// A handler by behaviour class name and method name.
struct Call {
    std::string behaviour, method;
};

/// A key and what it stands for. A key with calls presses the first shown
/// button bound to one of them, in the order given (so Space resumes when the
/// resume button shows and pauses otherwise). `close` first presses the
/// topmost shown close button: a button whose object name or handler name
/// contains "close" (any case); the calls are tried when none shows.
struct KeyBinding {
    std::string key;  ///< SDL's key name: "Space", "Escape", "S", "Keypad +", "Right"
    std::vector<Call> calls;
    bool close = false;
};

/// What a front may ask of the game.
struct GameContract {
    std::vector<KeyBinding> keys;  ///< the keys of a keyboard (a desktop, a desktop browser)
    Call quit;   ///< the player closes the game (the window's close button): saves and quits
    Call pause;  ///< the player leaves the game (focus lost, page hidden): pauses a running game
    Call save;   ///< the page is hidden or closed: writes the saved game
    /// The phone's Back: the first shown button bound to one of these is
    /// pressed, after the topmost close button (a panel open closes); in a
    /// running game it pauses; elsewhere (the main menu) it is not the game's.
    std::vector<Call> back;
};

/// What a front does with save files for the game ("Export save", "Import
/// save"): the page downloads them and picks them with the browser's file
/// picker, the desktop keeps them beside the saved game. A hook left empty:
/// the front has no such way.
struct SaveFiles {
    /// Where an exported save is written before it is handed over.
    std::function<std::string()> export_path;
    /// Hands the save written at `path` to the player; returns what they
    /// are told ("Saved as ...", "The save is in your downloads").
    std::function<std::string(const std::string& path)> exported;
    /// Asks the player for a save to import; the front hands it to
    /// Engine::take_save_file, at once or later (the page's picker), or
    /// never when the player changes their mind. Returns what the player is
    /// told when no file can be asked for; empty when one is.
    std::function<std::string()> pick;
};

/// The first active object carrying a behaviour of this class, or nullptr.
Object* carrier(Engine& e, const std::string& behaviour);
/// The topmost shown, pressable button bound to `c`, or nullptr. A button
/// under an open modal page or panel is not pressable.
Object* shown_button(Engine& e, const Call& c);
/// The topmost shown, pressable button whose object or handler name contains
/// "close" (any case).
Object* shown_close_button(Engine& e);
/// Calls a handler on the first active object carrying its behaviour. False
/// when the call is empty or nothing carries it.
bool call(Engine& e, const Call& c);
/// Pauses a running game as its pause button does: the shown pause button is
/// pressed, else its handler is called. Nothing happens while the time scale
/// is 0 (already paused, a menu that stands still) or nothing carries it.
void pause_game(Engine& e, const Call& pause);

/// The phone's Back gesture: closes the open panel, else pauses a running
/// game. False when it is not the game's to take (the main menu, nothing
/// open): the page is then left, as the browser's history goes.
bool go_back(Engine& e, const GameContract& g);

/// Whether an address may be opened in a browser: a web page (http or
/// https) without blanks, quotes or shell characters. The address is a
/// setting and must never run a program.
bool web_address(const std::string& url);

}  // namespace pf
