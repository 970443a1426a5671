// What the game offers its fronts (the desktop window, the browser page):
// the keys of a keyboard, each pressing the shown button it stands for, and
// the handlers for quitting, pausing and saving when the player leaves.
#pragma once

#include "platform/front.hpp"

namespace app {

pf::GameContract game_contract();

}  // namespace app
