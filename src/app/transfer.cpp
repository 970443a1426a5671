// `antmeadow export FILE` and `antmeadow import FILE`: the saved game as a
// file of its own, headless, as the menu's "Export save" and "Import save"
// make it. An import asks first on the terminal (--yes answers for it) and
// a save that can't be taken leaves the saved game as it was.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/commands.hpp"
#include "app/options.hpp"
#include "platform/render/desktop.hpp"
#include "platform/save_file.hpp"

namespace app {

namespace {

// The store a command works on: --store's file, or the game's own.
std::string store_path(const Options& o) {
    if (!o.store.empty()) return o.store;
    const std::string dir = pf::render::pref_dir();
    return dir.empty() ? "" : dir + "store.sqlite";
}

// The one file name a command takes, after its options.
bool file_and_options(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
                      std::string& file, Options& o, bool* yes, std::string& err) {
    std::vector<std::string> rest;
    for (const std::string& a : args) {
        if (yes && (a == "--yes" || a == "-y"))
            *yes = true;
        else
            rest.push_back(a);
    }
    if (!rest.empty() && rest[0].rfind("--", 0) != 0) {
        file = rest[0];
        rest.erase(rest.begin());
    }
    err = parse_options(rest, allowed, o);
    if (err.empty() && file.empty()) err = "which file? (a file name after the command)";
    return err.empty();
}

}  // namespace

int run_export(const std::vector<std::string>& args) {
    Options o;
    std::string file, err;
    if (!file_and_options(args, {"--store"}, file, o, nullptr, err)) return usage(err);
    const std::string path = store_path(o);
    if (path.empty()) {
        std::fprintf(stderr, "antmeadow: there is no folder for saved games, so no save\n");
        return 1;
    }
    auto store = open_store(path);
    if (store->size() == 0) {
        std::fprintf(stderr, "antmeadow: there is no saved game in %s to export\n", path.c_str());
        return closed(*store, 1);
    }
    if (!pf::write_save_file(file, store->all(), &err)) {
        std::fprintf(stderr, "antmeadow: the save could not be written to %s: %s\n", file.c_str(),
                     err.c_str());
        return closed(*store, 1);
    }
    std::printf("the saved game is exported to %s\n", file.c_str());
    return closed(*store, 0);
}

int run_import(const std::vector<std::string>& args) {
    Options o;
    std::string file, err;
    bool yes = false;
    if (!file_and_options(args, {"--store"}, file, o, &yes, err)) return usage(err);
    const std::string path = store_path(o);
    if (path.empty()) {
        std::fprintf(stderr, "antmeadow: there is no folder for saved games to import into\n");
        return 1;
    }
    // The file is checked whole before anything is asked or opened.
    const pf::SaveFile save = pf::read_save_file(file);
    if (!save.ok()) {
        std::fprintf(stderr, "antmeadow: %s is not imported: %s; the saved game is kept\n",
                     file.c_str(), std::string(pf::said(save.refused)).c_str());
        return 1;
    }
    if (!yes) {
        std::printf("Import %s? It replaces the saved game in %s. [y/N] ", file.c_str(),
                    path.c_str());
        std::fflush(stdout);
        std::string answer;
        if (!std::getline(std::cin, answer) ||
            (answer != "y" && answer != "Y" && answer != "yes")) {
            std::printf("not imported; the saved game is kept\n");
            return 1;
        }
    }
    auto store = open_store(path);
    if (store->unsaved_cause() != pf::StoreCause::none) {
        std::fprintf(stderr, "antmeadow: %s can't be written (%s); nothing is imported\n",
                     path.c_str(), store->unsaved().c_str());
        return closed(*store, 1);
    }
    pf::replace_store(*store, save);
    store->commit();
    store->sync();
    if (store->unsaved_cause() != pf::StoreCause::none) {
        std::fprintf(stderr, "antmeadow: the import could not be written: %s\n",
                     store->unsaved().c_str());
        return closed(*store, 1);
    }
    std::printf("%s is imported into %s\n", file.c_str(), path.c_str());
    return closed(*store, 0);
}

}  // namespace app
