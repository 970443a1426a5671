// The subcommands of the antmeadow executable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store.hpp"

namespace app {

/// `antmeadow [play]`: opens the window and runs the game.
int run_play(const std::vector<std::string>& args);
/// `antmeadow sim`: runs a scenario headless.
int run_sim(const std::vector<std::string>& args);
/// `antmeadow shot`: runs a scenario headless and writes a screenshot.
int run_shot(const std::vector<std::string>& args);
/// Whether the game's pictures are there to show it; says where it looked
/// when they are not.
bool have_pictures();
/// `antmeadow pictures DIR`: writes the web build's PNG pictures.
int run_pictures(const std::vector<std::string>& args);
/// `antmeadow export FILE`: writes the saved game as a save file.
int run_export(const std::vector<std::string>& args);
/// `antmeadow import FILE`: replaces the saved game by a save file's, after a question.
int run_import(const std::vector<std::string>& args);
/// Prints the usage with a message; returns the exit status 2.
int usage(const std::string& message);

/// Exit status of a run whose store lost committed writes.
inline constexpr int kStoreLost = 3;
/// The store file at `path`, or a store in memory when the file can't be
/// used; what happened is printed on one line.
std::unique_ptr<pf::Store> open_store(const std::string& path);
/// Ends the store's disk writing; `status`, or kStoreLost when writes were
/// lost and nothing worse happened.
int closed(pf::Store& store, int status);
/// Reads a whole script file into `text`; false with a message in `error`
/// when it is a folder or cannot be read.
bool read_script(const std::string& path, std::string& text, std::string& error);

}  // namespace app
