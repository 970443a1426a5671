// antmeadow: the game's one executable.
//   antmeadow [play] [options]     open the window and play
//   antmeadow sim [options] [FILE] run a scenario headless
//   antmeadow shot --script FILE --out FILE.png [--size W H]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/scenario.hpp"
#include "scenes/scenes.hpp"

namespace {

int usage(const char* msg) {
    std::fprintf(stderr, "antmeadow: %s\n", msg);
    std::fprintf(stderr,
                 "usage: antmeadow [play] [--store FILE]\n"
                 "       antmeadow sim [--seed N] [--store FILE] [SCRIPT]\n"
                 "       antmeadow shot --script FILE --out FILE.png [--size W H]\n");
    return 2;
}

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
            return usage(("unknown option " + a).c_str());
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
        if (!in) return usage(("cannot read " + script).c_str());
        r = pf::run_scenario(engine, in, std::cout);
    }
    engine.store().sync();
    return r.exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string cmd = "play";
    if (!args.empty() && (args[0] == "play" || args[0] == "sim" || args[0] == "shot")) {
        cmd = args[0];
        args.erase(args.begin());
    }
    if (cmd == "sim") return run_sim(args);
    return usage(("'" + cmd + "' is not built yet").c_str());
}
