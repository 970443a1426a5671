// The headless scenario runner behind `antmeadow sim`: reads commands one per
// line and drives the engine with them (frames, presses, taps, pointer and
// touches, field reads and writes, store access, expectations). The script
// language is described in examples/README.md. It knows no game class: it
// reaches behaviours only through their type names, fields and handlers.
#pragma once

#include <iosfwd>
#include <string>

namespace pf {

class Engine;

struct ScenarioResult {
    int exit_code = 0;  ///< 0 all well, 1 an expectation failed, 2 a script error
};

/// Runs the script read from `in` against `engine`, printing to `out`.
/// Never throws: a bad line prints "error line N: ..." and ends the run with 2;
/// a failed expectation prints "FAIL line N: ..." and the run goes on to end
/// with 1. While it runs, log lines and opened web pages go to `out` too. The
/// store writes of the script are committed when it ends.
ScenarioResult run_scenario(Engine& engine, std::istream& in, std::ostream& out);

}  // namespace pf
