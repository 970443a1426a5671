// The scenario runner's text layer: splitting a script line into words (double
// quotes keep spaces together), quoting and unquoting names and strings the
// JSON way, and strict number reading and shortest-form number printing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf::scenario {

/// One word of a script line, as written (quotes included), and where it starts.
struct Token {
    std::string text;
    size_t begin = 0;  ///< offset in the line
    size_t end = 0;    ///< offset one past its last character
};

/// Splits a line at blanks; a double-quoted stretch (with \" and \\ escapes)
/// stays in one word even when it holds blanks, also in the middle of a word
/// such as "akr (3)"/eat.hp. False with a message on an unterminated quote.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& err);

/// Reads a whole JSON string literal ("a\nb"); false with a message otherwise.
bool unquote(std::string_view text, std::string& out, std::string& err);
/// Writes a JSON string literal.
std::string quote(std::string_view s);
/// A name as paths write it: bare when it can be read back bare, else quoted.
std::string quote_name(std::string_view name);

/// Strict readers: the whole text must be the number. Floats must be finite.
std::optional<int> parse_int(std::string_view text);
std::optional<long long> parse_long(std::string_view text);
std::optional<float> parse_float(std::string_view text);
std::optional<double> parse_double(std::string_view text);
/// Why parse_float refused `text`, for "error line N: ...": what range of
/// numbers a float takes when the text is a number beyond it.
std::string float_error(std::string_view text);

/// Shortest text that reads back as the same number.
std::string format_float(float v);
std::string format_int(long long v);

/// The text without blanks at either end.
std::string_view trim(std::string_view s);

}  // namespace pf::scenario
