// The headless scenario runner behind `antmeadow sim`: reads commands one per
// line and drives the engine with them (frames, presses, taps, pointer and
// touches, field reads and writes, store access, expectations).
#pragma once

#include <iosfwd>
#include <string>

namespace pf {

class Engine;

struct ScenarioResult {
    int exit_code = 0;  ///< 0 all well, 1 an expectation failed, 2 a script error
};

/// Runs the script read from `in` against `engine`, printing to `out`.
/// Never throws: a bad line prints "error line N: ..." and ends the run with 2.
ScenarioResult run_scenario(Engine& engine, std::istream& in, std::ostream& out);

}  // namespace pf
