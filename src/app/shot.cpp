// `antmeadow shot --script FILE --out FILE.png [--size W H]`: runs a scenario
// headless and writes what the screen shows at its end.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/commands.hpp"
#include "app/options.hpp"
#include "platform/engine.hpp"
#include "platform/render/offscreen.hpp"
#include "platform/render/text.hpp"
#include "scenario/scenario.hpp"
#include "scenes/scenes.hpp"

namespace app {

int run_shot(const std::vector<std::string>& args) {
    Options o;
    std::string err =
        parse_options(args, {"--script", "--out", "--size", "--seed", "--store", "--set"}, o);
    if (!err.empty()) return usage(err);
    if (o.script.empty() || o.out.empty())
        return usage("shot needs --script FILE and --out FILE.png");
    std::string script;
    if (!read_script(o.script, script, err)) return usage(err);
    std::istringstream in(script);

    if (!have_pictures()) return 2;  // before the saved game is opened: nothing is written
    pf::EngineConfig cfg;
    cfg.seed = o.has_seed ? o.seed : 1;
    cfg.screen = {float(o.width), float(o.height), 0};
    if (!o.store.empty()) cfg.store = open_store(o.store);
    pf::Engine engine(std::move(cfg));
    engine.settings = o.settings;
    engine.set_ads(pf::make_house_ads(engine.setting("ads", "on") != "off"));
    // The layout check measures text with the font the screen draws it in.
    if (auto fonts = pf::render::font_measure()) engine.set_text_measure(std::move(fonts));
    scenes::register_all(engine);
    pf::ScenarioResult r = pf::run_scenario(engine, in, std::cout);
    if (r.exit_code == 2) return 2;  // the script is broken: no picture of a half-run
    if (!pf::render::shoot_png(engine, o.out, &err)) {
        std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
        return 2;
    }
    return closed(engine.store(), r.exit_code);
}

}  // namespace app
