/*
 * Splits a line of text into tokens and converts single values between their written form and C++
 * values, in both directions. tokenize cuts on blanks but leaves quotes and escapes in each token
 * as written, so a quoted token still has to go through unquote to yield its contents; quote
 * writes a form that unquote reads back. Readers report failure through a false result with a
 * message in err, or through an empty optional. The functions share no mutable state and can be
 * called in any order.
 */
#include "scenario/text.hpp"

#include "platform/decimal.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace pf::scenario {

namespace {
// Counting '\r' as blank keeps a CRLF line ending from sticking to the last token.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Expects cp to be at most 0xffff, which four hex digits can't exceed, so three bytes are enough.
// For example 0xe9 takes the middle branch and gives the bytes c3 a9.
void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Clears out first; on failure it still holds the tokens completed before the open quote. Empty or
// blank input succeeds with no tokens.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& err) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && blank(line[i])) ++i;
        if (i >= n) break;
        Token t;
        t.begin = i;
        bool quoted = false;
        // Quotes may open and close in the middle of a token, and blanks inside them don't end it:
        // a="b c" d gives a="b c" with begin 0 and end 7, then d.
        while (i < n && (quoted || !blank(line[i]))) {
            char c = line[i];
            // Steps over the escaped character too, so that \" doesn't close the quote. The escape
            // itself is checked later, in unquote.
            if (quoted && c == '\\' && i + 1 < n) {
                i += 2;
                continue;
            }
            if (c == '"') quoted = !quoted;
            ++i;
        }
        if (quoted) {
            err = "unterminated quote";
            return false;
        }
        t.end = i;
        t.text = std::string(line.substr(t.begin, t.end - t.begin));
        out.push_back(std::move(t));
    }
    return true;
}

// Needs the whole text to be one quoted string. On failure out may hold the part decoded so far.
bool unquote(std::string_view text, std::string& out, std::string& err) {
    out.clear();
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        err = "expected a string in double quotes, got " + std::string(text);
        return false;
    }
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            err = "unescaped quote inside " + std::string(text);
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // The last character is the closing quote, so a backslash right before it has nothing to
        // escape: "a\" has size 4, the backslash is at 2, and 2 + 2 >= 4 fails.
        if (i + 2 >= text.size()) {
            err = "dangling backslash in " + std::string(text);
            return false;
        }
        char e = text[++i];
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned cp = 0;
                // Here i is at the 'u', and the digits are read from i + 1 to i + 4. If the fourth
                // position is the closing quote, hex_digit rejects it below.
                if (i + 4 >= text.size()) {
                    err = "short \\u escape in " + std::string(text);
                    return false;
                }
                for (int k = 0; k < 4; ++k) {
                    int d = hex_digit(text[++i]);
                    if (d < 0) {
                        err = "bad \\u escape in " + std::string(text);
                        return false;
                    }
                    cp = cp * 16 + unsigned(d);
                }
                append_utf8(out, cp);
                break;
            }
            default:
                err = std::string("unknown escape \\") + e + " in " + std::string(text);
                return false;
        }
    }
    return true;
}

std::string quote(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : s) {
        // The unsigned copy keeps bytes from 0x80 up from comparing as negative, so UTF-8 text
        // passes through unescaped.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// Leaves a name bare only if it is nonempty, isn't the word null, doesn't start with @ or $, and
// has no blank, control character or listed punctuation.
std::string quote_name(std::string_view name) {
    bool bare = !name.empty() && name != "null" && name.front() != '@' && name.front() != '$';
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || ch == '"' || ch == '/' || ch == '\\' || ch == ',' ||
            ch == '(' || ch == ')' || ch == '[' || ch == ']')
            bare = false;
    }
    return bare ? std::string(name) : quote(name);
}

namespace {
// The whole text must be the number: 12x stops before the end and is refused, as are overflow,
// leading blanks and a plus sign.
template <class T>
std::optional<T> parse_whole(std::string_view text) {
    T v{};
    if (text.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int> parse_int(std::string_view text) {
    return parse_whole<int>(text);
}
std::optional<long long> parse_long(std::string_view text) {
    return parse_whole<long long>(text);
}

std::optional<float> parse_float(std::string_view text) {
    auto v = read_float(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<double> parse_double(std::string_view text) {
    auto v = read_double(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Meant for text parse_float refused. Rereading it as a double tells a number too large for float,
// such as 1e39, from one that isn't a finite number at all.
std::string float_error(std::string_view text) {
    const std::optional<double> d = read_double(text);
    if (d && std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max())
        return "expected a number from -3.4e38 to 3.4e38, got " + std::string(text);
    return "expected a finite number, got " + std::string(text);
}

std::string format_float(float v) {
    return shortest(v);
}

std::string format_int(long long v) {
    return std::to_string(v);
}

// Returns a view into the caller's characters, so it lives only as long as they do; all-blank
// input gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace pf::scenario
