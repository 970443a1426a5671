// The subcommands of the antmeadow executable.
#pragma once

#include <string>
#include <vector>

namespace app {

/// `antmeadow [play]`: opens the window and runs the game.
int run_play(const std::vector<std::string>& args);
/// `antmeadow sim`: runs a scenario headless.
int run_sim(const std::vector<std::string>& args);
/// `antmeadow shot`: runs a scenario headless and writes a screenshot.
int run_shot(const std::vector<std::string>& args);
/// Prints the usage with a message; returns the exit status 2.
int usage(const std::string& message);

}  // namespace app
