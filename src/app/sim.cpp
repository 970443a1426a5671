// `antmeadow sim [--seed N] [--store FILE] [SCRIPT]`: the game headless, with
// no window and no audio device, driven by a scenario script (or standard
// input when SCRIPT is missing or "-"). The language is in examples/README.md.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/commands.hpp"
#include "platform/engine.hpp"
#include "platform/render/text.hpp"
#include "scenario/scenario.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {
/// A whole decimal seed, nothing else (no sign, no trailing letters).
bool parse_seed(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

int run_sim(const std::vector<std::string>& args) {
    pf::EngineConfig cfg;
    std::string script, store_path;
    bool have_script = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" || a == "--store") {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--store") {
                if (v.empty()) return usage("--store needs a file name, not an empty one");
                store_path = v;
            } else if (!parse_seed(v, cfg.seed)) {
                return usage("--seed needs a whole number from 0 to 18446744073709551615, got " +
                             v);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (!have_script) {
            script = a;
            have_script = true;
        } else {
            return usage("only one script may be given");
        }
    }

    std::istringstream file;
    bool from_stdin = !have_script || script == "-";
    if (!from_stdin) {
        std::string text, err;
        if (!read_script(script, text, err)) return usage(err);
        file.str(std::move(text));
    }
    if (!store_path.empty()) cfg.store = open_store(store_path);

    pf::Engine engine(std::move(cfg));
    // The layout check measures text with the font the screen draws it in.
    if (auto fonts = pf::render::font_measure()) engine.set_text_measure(std::move(fonts));
    scenes::register_all(engine);
    pf::ScenarioResult r = pf::run_scenario(
        engine, from_stdin ? std::cin : static_cast<std::istream&>(file), std::cout);
    std::cout.flush();
    return closed(engine.store(), r.exit_code);
}

}  // namespace app
