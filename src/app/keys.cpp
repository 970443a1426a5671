#include "app/keys.hpp"

namespace app {

std::vector<pf::render::KeyBinding> game_keys() {
    using K = pf::render::KeyBinding;
    return {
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
}

}  // namespace app
