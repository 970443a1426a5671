// Numbers written and read as decimal text, the shortest way that reads back
// to the same value (as std::to_chars and std::from_chars do; the web
// build's C++ library has neither for floating point).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// The shortest text that reads back as `v` (a float), in plain decimals or
/// with an exponent, whichever is shorter ("100", "0.1", "1e+20").
std::string shortest(float v);
/// The shortest text in plain decimals that reads back as `v` ("100000", "12.5").
std::string shortest_fixed(double v);
/// The number a whole text spells (no blanks, no sign '+', no hexadecimal);
/// none when it does not or when it is beyond the type's range (one too
/// close to 0 for the type reads as the nearest it holds).
std::optional<float> read_float(std::string_view text);
std::optional<double> read_double(std::string_view text);

}  // namespace pf
