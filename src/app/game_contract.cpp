#include "app/game_contract.hpp"

namespace app {

pf::GameContract game_contract() {
    using K = pf::KeyBinding;
    pf::GameContract g;
    g.keys = {
        K{"Space", {{"manager", "poff"}, {"manager", "pon"}}, false},  // resume, else pause
        K{"Escape", {{"manager", "poff"}}, true},     // close the open panel, else resume
        K{"S", {{"swipe", "clctimerazrab"}}, false},  // speed 1.5 / 3
        K{"Keypad +", {{"swipe", "clctimerazrab"}}, false},
        K{"=", {{"swipe", "clctimerazrab"}}, false},
        K{"M", {{"swipe", "zv"}, {"start", "zv"}}, false},            // sound on / off
        K{"Right", {{"TECH", "next"}, {"manual", "stnpls"}}, false},  // next page
        K{"Left", {{"TECH", "prev"}, {"manual", "stnmns"}}, false},   // previous page
        K{"Home", {{"minimap", "home"}}, false},  // the view back on the anthill
    };
    // The snapshot writer's save-and-quit: closing the window quits through
    // it, and a hidden page saves through it and goes on.
    g.quit = {"adm", "exidos"};
    g.save = {"adm", "exidos"};
    g.pause = {"manager", "pon"};  // the meadow's pause button
    // Back, after any close button: resume a paused game, leave the menu's
    // question and its About page, and from the game-over panel the menu.
    g.back = {{"manager", "poff"}, {"start", "cancall"}, {"start", "zero"}, {"adm", "save"}};
    return g;
}

}  // namespace app
