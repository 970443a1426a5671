// `antmeadow [play]`: the game in its window, from the splash scene.
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/commands.hpp"
#include "app/game_contract.hpp"
#include "app/options.hpp"
#include "platform/engine.hpp"
#include "platform/render/desktop.hpp"
#include "platform/render/save_folder.hpp"
#include "platform/render/window.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {
// The folder of the store file, with its separator; the game's own folder
// when there is no file (the folder then may be "" too: the current one).
std::string shot_dir(const std::string& store, const std::string& fallback) {
    if (store.empty()) return fallback;
    const std::filesystem::path folder = std::filesystem::path(store).parent_path();
    return folder.empty() ? std::string() : folder.string() + "/";
}
}  // namespace

int run_play(const std::vector<std::string>& args) {
    Options o;
    std::string err =
        parse_options(args, {"--store", "--seed", "--size", "--set", "--script-events"}, o);
    if (!err.empty()) return usage(err);

    if (!have_pictures()) return 2;  // before the saved game is opened: nothing is written
    if (const std::string why = pf::render::no_display(); !why.empty()) {
        std::fprintf(stderr, "antmeadow: no display: %s\n", why.c_str());
        return 2;
    }
    pf::EngineConfig cfg;
    cfg.seed = o.has_seed ? o.seed : std::random_device{}();
    std::string dir = pf::render::pref_dir();
    std::string store = !o.store.empty() ? o.store : dir.empty() ? "" : dir + "store.sqlite";
    if (!store.empty()) {
        cfg.store = open_store(store);
    } else {
        std::fprintf(stderr, "antmeadow: no folder for the saved game; this game is not saved\n");
        cfg.store = pf::Store::memory(pf::StoreCause::no_save_folder, {});
    }
    cfg.screen = {float(o.width), float(o.height), 0};
    pf::Engine engine(std::move(cfg));
    engine.settings = o.settings;
    engine.set_ads(pf::make_house_ads(engine.setting("ads", "on") != "off"));
    engine.url_opener = pf::render::open_url;
    // Save files go beside the saved game (the folder of --store's file when given).
    const std::string folder = store.empty() ? "" : store.substr(0, store.find_last_of('/') + 1);
    engine.save_files = pf::render::save_folder(engine, folder.empty() ? "./" : folder);
    scenes::register_all(engine);
    engine.load_scene_now(scenes::kSplash);

    pf::render::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.game = game_contract();
    // F12's pictures go beside the saved game in use, the one --store names too.
    w.screenshot_dir = shot_dir(store, dir);
    w.event_script = o.events;
    int status = pf::render::run_window(engine, w);
    return closed(engine.store(), status);
}

}  // namespace app
