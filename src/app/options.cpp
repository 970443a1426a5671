/*
 * Turns a command's argument list into an Options record in one pass from left to right. Each name
 * is first checked against the command's own list, then its values are taken and checked. The
 * first problem ends the pass with a message, and what was stored before it stays in the record. A
 * repeated option overwrites its earlier value.
 */
#include "app/options.hpp"

#include <algorithm>

namespace app {

namespace {
// Requires the number to use up the text: "64px" stops after 2 of 4 characters and fails. stoll
// throws on text without a number or beyond long long, which also gives false; out may be changed
// even then.
bool whole(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string parse_options(const std::vector<std::string>& args,
                          const std::vector<std::string>& allowed, Options& o) {
    auto ok = [&](const std::string& a) {
        return std::find(allowed.begin(), allowed.end(), a) != allowed.end();
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value so the loop doesn't read it as an option. The name a stays valid,
        // being bound to the element and not to i.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (!ok(a)) return "unknown option " + a;
        if (a == "--store" || a == "--script" || a == "--out" || a == "--script-events") {
            std::string v;
            if (!value(v) || v.empty()) return a + " needs a file name";
            (a == "--store"    ? o.store
             : a == "--script" ? o.script
             : a == "--out"    ? o.out
                               : o.events) = v;
        } else if (a == "--seed") {
            std::string v;
            long long n;
            if (!value(v) || !whole(v, 0, (1LL << 62), n)) return "--seed needs a whole number";
            o.seed = uint64_t(n);
            o.has_seed = true;
        } else if (a == "--size") {
            long long w, h;
            // The count is tested first, so neither args[i + 1] nor args[i + 2] is read past the
            // end.
            if (i + 2 >= args.size() || !whole(args[i + 1], 64, 8192, w) ||
                !whole(args[i + 2], 64, 8192, h))
                return "--size needs a width and a height, 64 to 8192 pixels";
            o.width = int(w);
            o.height = int(h);
            i += 2;
        } else if (a == "--set") {
            std::string v;
            if (!value(v)) return "--set needs key=value";
            // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c", and "a="
            // gives an empty value.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return "--set needs key=value, not " + v;
            o.settings[v.substr(0, eq)] = v.substr(eq + 1);
        }
    }
    return {};
}

}  // namespace app
