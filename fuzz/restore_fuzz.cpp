// Feeds arbitrary stores to the world scene: the snapshot's restore, every
// creation hook that reads the store, the first frames and a save. A damaged
// or edited save file must never crash or hang the game. The input format is
// in fuzz_store.hpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_store.hpp"
#include "persistence/adm.hpp"
#include "platform/api.hpp"
#include "scenes/builders.hpp"
#include "scenes/scenes.hpp"

namespace {

constexpr int kFuzzScene = 90;    // the world scene with a small record limit
// Records of one kind a fuzzed restore makes (all may overlap): more than the
// input can name, so a count above both is cut and the rest read as missing.
constexpr int kMostRecords = 40;
// The frames run after the restore: a short one, a long one that runs the
// timers out, then short ones (each ant and insect ticks a dozen times, with
// about 40 physics steps between them).
constexpr float kFrames[] = {0.05f, 0.3f,  0.02f, 0.02f, 0.02f, 0.02f,
                             0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::set_log_sink([](pf::LogLevel, const std::string&) {});
    pf::EngineConfig cfg;
    cfg.seed = 7;
    pf::Engine engine(std::move(cfg));
    scenes::register_all(engine);
    engine.register_scene(kFuzzScene, "fuzzed world", [](pf::SceneBuild& b) {
        scenes::build_world(b);
        b.step([] {
            pf::Engine& e = pf::engine();
            if (pf::Object* o = e.find_any("adm"))
                if (adm* a = o->get<adm>()) a->most = kMostRecords;
            // A smaller meadow: only the cover pieces the input can name stay,
            // the rest would cost most of every physics step.
            std::vector<std::string> named;
            for (int i = 0; i < fuzz::kIndices; ++i) named.push_back(keys::cover_key(i));
            for (pf::Object* o : e.objects())
                if (o->tag() == "open" &&
                    std::find(named.begin(), named.end(), o->name()) == named.end())
                    o->set_active(false);
        });
    });
    fuzz::decode(data, size, engine.store());
    engine.store().commit();

    engine.load_scene_now(kFuzzScene);
    for (float dt : kFrames) engine.frame(dt);
    // A save of whatever came back, then the frame that commits it.
    if (pf::Object* o = engine.find("adm"))
        if (adm* a = o->get<adm>()) a->write();
    engine.frame(0.05f);
    pf::set_log_sink(nullptr);
    return 0;
}
