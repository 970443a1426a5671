// Text wrapped by words within its box, as the screen draws it and the layout
// check measures it, with a measure of one pixel per character per font pixel.
#include "platform/text_measure.hpp"

#include <gtest/gtest.h>

namespace {

// Every character is `px` wide; a line is `px` high.
struct Mono : pf::TextMeasure {
    float width(std::string_view line, int px, bool) override { return float(line.size() * px); }
    float line_height(int px, bool) override { return float(px); }
};

struct WrapCase {
    const char* what;
    const char* text;
    float width;  // in characters at 1 px
    std::vector<std::string> want;
};

TEST(WrapText, ByWordsWithinTheBox) {
    const WrapCase cases[] = {
        {"fits whole", "food 10", 20, {"food 10"}},
        {"breaks between words",
         "Hunters tear down hives sooner from a bigger anthill",
         26,
         {"Hunters tear down hives", "sooner from a bigger", "anthill"}},
        {"line breaks as written, each wrapped",
         "level 2 for 200\nlevel 3 for 500",
         11,
         {"level 2 for", "200", "level 3 for", "500"}},
        {"a word wider than the box stands alone",
         "a Strawberrycake b",
         6,
         {"a", "Strawberrycake", "b"}},
        {"no width: no wrapping", "one two three", 0, {"one two three"}},
        {"empty lines stay", "a\n\nb", 5, {"a", "", "b"}},
    };
    Mono m;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pf::wrap_text(m, c.text, 1, false, c.width), c.want);
    }
}

TEST(WrapText, FitsTheBoxOnlyWhenEveryLineAndTheLinesFit) {
    Mono m;
    pf::TextBlock b = pf::measure_text(m, "Raid: four bees", 10, false, 100);
    ASSERT_EQ(b.lines.size(), 2u);  // "Raid: four" and "bees"
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.height, 20);
    EXPECT_TRUE(pf::fits_box(m, b, 10, false, 100, 20));
    EXPECT_FALSE(pf::fits_box(m, b, 10, false, 100, 14)) << "the second line is cut";
    pf::TextBlock wide = pf::measure_text(m, "Unbreakable", 10, false, 50);
    EXPECT_FALSE(pf::fits_box(m, wide, 10, false, 50, 100)) << "one word wider than the box";
}

TEST(WrapText, EstimateCountsCharactersNotBytes) {
    auto m = pf::estimated_text_measure();
    EXPECT_EQ(m->width("\u00b7\u00b7", 20, false), m->width("ab", 20, false));
    EXPECT_GT(m->width("ab", 20, true), m->width("ab", 20, false));
}

}  // namespace
