// A path (or any name from outside the game) as a one-line message shows it:
// control characters, a newline above all, are written as escapes, so a
// strange file name can't break the line in two or hide what follows.
#pragma once

#include <string>
#include <string_view>

namespace pf {

/// `path` with each control character written as \n, \r, \t or \xHH.
std::string shown_path(std::string_view path);

}  // namespace pf
