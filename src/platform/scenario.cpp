/*
 * Ends every scenario run with exit code 2 and one error line, reading no input.
 */
#include "platform/scenario.hpp"

#include <istream>
#include <ostream>

#include "platform/engine.hpp"

namespace pf {

ScenarioResult run_scenario(Engine&, std::istream&, std::ostream& out) {
    out << "error line 1: the scenario runner is not built yet\n";
    return {2};
}

}  // namespace pf
