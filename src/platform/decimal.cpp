#include "platform/decimal.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pf {

namespace {

// The shortest of printf's `conv` forms ('e' or 'f') of v that reads back exactly.
template <class T>
std::string shortest_form(T v, char conv) {
    char fmt[8] = {'%', '.', '*', conv, 0};
    char buf[512];
    // For 0.1f in 'f' form, zero digits give "0", which reads back differently; one digit gives
    // "0.1", which matches.
    for (int digits = 0; digits <= 400; ++digits) {
        std::snprintf(buf, sizeof buf, fmt, digits, double(v));
        T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr))
                                            : T(std::strtod(buf, nullptr));
        if (back == v) return buf;
        if (conv == 'e' && digits > 17) break;
    }
    return buf;
}

template <class T>
std::optional<T> read(std::string_view text) {
    if (text.empty() || text.size() > 400) return std::nullopt;
    char c = text.front();
    if (c != '-' && c != '.' && (c < '0' || c > '9') && c != 'i' && c != 'I' && c != 'n' &&
        c != 'N')
        return std::nullopt;
    for (char ch : text)
        if (ch == 'x' || ch == 'X' || ch == ' ' || ch == '\t' || ch == '\n') return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    T v = sizeof(T) == sizeof(float) ? T(std::strtof(s.c_str(), &end))
                                     : T(std::strtod(s.c_str(), &end));
    if (end != s.c_str() + s.size()) return std::nullopt;
    // Beyond the type's range is an error; a number too close to 0 for it
    // (1e-45 for a float) is the nearest the type holds, as any decimal is.
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string shortest(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string f = shortest_form(v, 'f'), e = shortest_form(v, 'e');
    // A tie keeps plain decimals.
    return e.size() < f.size() ? e : f;
}

std::string shortest_fixed(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    return shortest_form(v, 'f');
}

std::optional<float> read_float(std::string_view text) {
    return read<float>(text);
}

std::optional<double> read_double(std::string_view text) {
    return read<double>(text);
}

}  // namespace pf
