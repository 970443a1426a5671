// The game's page in the browser (the web build's only entry): the store on
// the browser's storage, mounted by the page before the game starts, then
// the splash scene in the page's canvas.
#include <cstdio>
#include <random>

#include "app/game_contract.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/web/page.hpp"
#include "scenes/scenes.hpp"

int main() {
    pf::EngineConfig cfg;
    cfg.seed = std::random_device{}();
    std::string msg;
    pf::Store::FileOptions store;
    store.writer_thread = false;
    store.on_written = pf::web::store_written;
    store.refused = pf::web::storage_refused;
    cfg.store = pf::Store::file("/save/store.sqlite", &msg, store);
    if (!msg.empty()) pf::log_error(msg);
    if (!cfg.store) pf::log_error("this game is not saved");
    // The page's frames outlive main(): the engine is never destroyed.
    auto& engine = *new pf::Engine(std::move(cfg));
    engine.set_ads(pf::make_house_ads(true));
    scenes::register_all(engine);
    engine.load_scene_now(scenes::kSplash);
    return pf::web::run_page(engine, app::game_contract());
}
