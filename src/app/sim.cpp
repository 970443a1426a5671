// `antmeadow sim [--seed N] [--store FILE] [SCRIPT]`: the game headless, driven
// by a scenario script (or standard input).
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/commands.hpp"
#include "platform/engine.hpp"
#include "platform/scenario.hpp"
#include "scenes/scenes.hpp"

namespace app {

int run_sim(const std::vector<std::string>& args) {
    pf::EngineConfig cfg;
    std::string script, store_path;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" && i + 1 < args.size()) {
            try {
                cfg.seed = std::stoull(args[++i]);
            } catch (...) {
                return usage("--seed needs a whole number");
            }
        } else if (a == "--store" && i + 1 < args.size()) {
            store_path = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (script.empty()) {
            script = a;
        } else {
            return usage("only one script may be given");
        }
    }
    if (!store_path.empty()) {
        std::string msg;
        cfg.store = pf::Store::file(store_path, &msg);
        if (!msg.empty()) std::fprintf(stderr, "antmeadow: %s\n", msg.c_str());
        if (!cfg.store) return 2;
    }
    pf::Engine engine(std::move(cfg));
    scenes::register_all(engine);
    pf::ScenarioResult r;
    if (script.empty()) {
        r = pf::run_scenario(engine, std::cin, std::cout);
    } else {
        std::ifstream in(script);
        if (!in) return usage("cannot read " + script);
        r = pf::run_scenario(engine, in, std::cout);
    }
    engine.store().sync();
    return r.exit_code;
}

}  // namespace app
