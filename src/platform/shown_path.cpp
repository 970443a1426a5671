/*
 * Copies the text byte by byte, replacing only 0x7f and bytes below 0x20.
 */
#include "platform/shown_path.hpp"

namespace pf {

std::string shown_path(std::string_view path) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged even where char is signed.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // High digit first, always two: 0x1b becomes \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace pf
