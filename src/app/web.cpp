// The game's page in the browser (the web build's only entry): the store on
// the browser's storage, mounted by the page before the game starts, then
// the splash scene in the page's canvas.
#include <sys/stat.h>

#include <cstdio>
#include <random>

#include "app/game_contract.hpp"
#include "persistence/keys.hpp"
#include "platform/engine.hpp"
#include "platform/journal.hpp"
#include "platform/log.hpp"
#include "platform/web/page.hpp"
#include "scenes/scenes.hpp"

int main() {
    pf::EngineConfig cfg;
    cfg.seed = std::random_device{}();
    std::string msg;
    // The file is written only when the page copies it into IndexedDB; the
    // journal in localStorage keeps what changed meanwhile.
    pf::Store::FileOptions store;
    store.writer_thread = false;
    store.write_when_synced = true;
    store.refused = pf::web::storage_refused;
    store.keeping = pf::web::storage_keeping;
    store.float_key = keys::float_key;
    const char* path = "/save/store.sqlite";
    struct stat st;
    const bool had_file = ::stat(path, &st) == 0 && st.st_size > 0;
    cfg.store = pf::Store::file(path, &msg, store);
    if (!msg.empty()) pf::log_error(msg);
    if (!cfg.store) pf::log_error("this game is not saved");
    // What changed after the last copy is folded in before anything reads
    // the store. A file that had to be moved aside left an empty store.
    std::unique_ptr<pf::Journal> journal;
    if (cfg.store && pf::web::store_read())
        journal = pf::web::open_journal(*cfg.store, had_file && cfg.store->size() == 0);
    // The page's frames outlive main(): the engine is never destroyed.
    auto& engine = *new pf::Engine(std::move(cfg));
    engine.set_ads(pf::make_house_ads(true));
    scenes::register_all(engine);
    // The splash's wait counts from the page's load: the page tells the
    // engine how long that took before its first frame.
    engine.load_scene_now(scenes::kSplash);
    // The journal lives as long as the page.
    return pf::web::run_page(engine, app::game_contract(), journal.release());
}
