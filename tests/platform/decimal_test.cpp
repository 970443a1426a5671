// Numbers as text: the shortest decimal that reads back, as the C++
// library's own to_chars and from_chars give on the desktop (the web build
// has neither for floating point, so both builds use these).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/decimal.hpp"

namespace {

// With neither format nor precision given, to_chars writes the fewest digits that read back to the
// same float. It adds no terminating zero, so the string ends at r.ptr.
std::string library_shortest(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Fixed notation never uses an exponent, so the largest doubles need 309 digits before the point;
// hence the larger buffer.
std::string library_fixed(double v) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

TEST(Decimal, ShortestFloatMatchesTheLibrary) {
    // Results are compared as text, so -0.0 must keep its sign. The list also holds the largest
    // float, the smallest normal one and, as 1e-45f, the smallest subnormal.
    const float edge[] = {0.0f,   -0.0f, 1.0f,         -1.0f,   0.1f,          100.0f,
                          1e6f,   1e7f,  123456789.0f, 1.5e-5f, 3.4028235e38f, 1.17549435e-38f,
                          1e-45f, 0.3f,  2.5f,         1e20f,   45.0f};
    for (float v : edge) EXPECT_EQ(pf::shortest(v), library_shortest(v)) << v;
    std::mt19937 gen(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every exponent alike, while a uniform range of values would hardly
        // ever give tiny ones.
        uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        // An exponent of all ones, about one pattern in 256, is an infinity or a NaN.
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(pf::shortest(v), library_shortest(v)) << "bits " << b;
    }
    std::uniform_real_distribution<float> game(-1000.0f, 1000.0f);
    for (int i = 0; i < 20000; ++i) {
        float v = game(gen);
        ASSERT_EQ(pf::shortest(v), library_shortest(v)) << v;
    }
}

TEST(Decimal, ShortestFixedMatchesTheLibrary) {
    for (double v : {0.0, 100000.0, 12.5, 0.1, 1e21, 3.3, 1234.7, 2.0e-7})
        EXPECT_EQ(pf::shortest_fixed(v), library_fixed(v)) << v;
    // Steps of 7 run through all ten last digits: 0, 0.7, 1.4, 2.1 and so on.
    for (int tenths = 0; tenths < 200000; tenths += 7) {
        double v = tenths / 10.0;
        ASSERT_EQ(pf::shortest_fixed(v), library_fixed(v)) << v;
    }
}

TEST(Decimal, ReadsWholeNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f}, {"-2", true, -2.0f}, {".5", true, 0.5f}, {"1e3", true, 1000.0f},
        {"0", true, 0.0f},   {"", false, 0},      {" 1", false, 0},   {"1 ", false, 0},
        {"+1", false, 0},    {"0x10", false, 0},  {"1.5f", false, 0}, {"abc", false, 0},
        {"1e99", false, 0},  {"--1", false, 0},
    };
    for (const Case& c : cases) {
        auto v = pf::read_float(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
        float lib = 0;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), lib);
        // Both checks matter: "1.5f" gives no error but stops at the f, while "1e99" is consumed
        // whole and is out of range.
        bool lib_ok = r.ec == std::errc() && r.ptr == c.text + std::strlen(c.text);
        EXPECT_EQ(v.has_value(), lib_ok) << "as the library reads \"" << c.text << '"';
    }
    EXPECT_EQ(pf::read_double("0.1"), 0.1);
    EXPECT_FALSE(pf::read_double("1e999"));
}

}  // namespace
