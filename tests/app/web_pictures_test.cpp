// The web build's pictures look as the desktop's: every picture drawn from
// its chain of PNGs (what the browser draws) matches the same picture drawn
// by librsvg straight from its SVG (what the desktop draws), pixel by pixel
// within a small tolerance, at the sizes a phone draws it, between the chain's
// sizes and beyond its largest.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/pictures.hpp"
#include "platform/web/png_source.hpp"

namespace fs = std::filesystem;

namespace {

// How far apart two straight-ARGB pictures are: the share of pixels whose
// premultiplied channels differ by more than `far`, and the mean difference.
struct Apart {
    double far_share = 0, mean = 0;
};
Apart compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int far) {
    size_t n = std::min(a.size(), b.size()), far_n = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        const int aa = int(a[i] >> 24), ba = int(b[i] >> 24);
        for (int sh : {16, 8, 0}) {
            int ca = int((a[i] >> sh) & 0xff) * aa / 255, cb = int((b[i] >> sh) & 0xff) * ba / 255;
            worst = std::max(worst, std::abs(ca - cb));
        }
        worst = std::max(worst, std::abs(aa - ba));
        far_n += worst > far;
        sum += worst;
    }
    return {n ? double(far_n) / double(n) : 1.0, n ? sum / double(n) : 255.0};
}

class WebPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-web-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::string cmd = std::string("ANTMEADOW_ASSETS=") + ANTMEADOW_SOURCE_DIR + "/assets '" +
                          ANTMEADOW_BINARY + "' pictures '" + dir.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WebPictures, EveryChainLooksAsItsSvgAtAPhonesSizes) {
    auto svg = pf::render::picture_source(std::string(ANTMEADOW_SOURCE_DIR) + "/assets");
    auto png = pf::render::png_pictures(dir.string());
    std::ifstream list(dir / "pictures.txt");
    ASSERT_TRUE(list) << "pictures.txt";
    std::string line;
    int pictures = 0;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string stem, top;
        double w = 0, h = 0;
        ASSERT_TRUE(words >> stem >> w >> h >> top) << line;
        int tw = 0, th = 0;
        ASSERT_EQ(std::sscanf(top.c_str(), "%dx%d", &tw, &th), 2) << line;
        // The chain's smallest size is at most twice the fewest pixels a
        // phone draws the picture at: no phone draws it below half of that.
        int smallest = std::max(tw, th);
        for (std::string size; words >> size;) {
            int sw = 0, sh = 0;
            ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d", &sw, &sh), 2) << line;
            smallest = std::max(sw, sh);
        }
        double sw = 0, sh = 0, pw = 0, ph = 0;
        std::string why;
        ASSERT_TRUE(svg->open(stem, sw, sh, why)) << stem << ": " << why;
        ASSERT_TRUE(png->open(stem, pw, ph, why)) << stem << ": " << why;
        EXPECT_DOUBLE_EQ(pw, sw) << stem;
        EXPECT_DOUBLE_EQ(ph, sh) << stem;
        // The largest size, sizes between two of the chain's, the widest
        // zoom's, and a little past the largest (drawn stretched).
        for (double f : {1.0, 0.71, 0.45, 0.3, 1.15}) {
            if (std::max(tw, th) * f < smallest / 2.0) continue;
            const int dw = std::max(4, int(std::lround(tw * f)));
            const int dh = std::max(4, int(std::lround(th * f)));
            std::vector<uint32_t> a, b;
            ASSERT_TRUE(svg->draw(stem, dw, dh, a, why)) << stem << ": " << why;
            ASSERT_TRUE(png->draw(stem, dw, dh, b, why)) << stem << ": " << why;
            ASSERT_EQ(a.size(), b.size());
            Apart d = compare(a, b, 48);
            // Small pictures differ most: fine lines averaged down from a
            // larger picture against lines drawn at the small size.
            EXPECT_LE(d.far_share, f > 1 ? 0.06 : 0.04) << stem << " at " << dw << "x" << dh;
            EXPECT_LE(d.mean, f > 1 ? 8.0 : 7.0) << stem << " at " << dw << "x" << dh;
            // An opaque picture (a tile) stays opaque to its very edge: a
            // clear rim would show the meadow's colour as seams between tiles.
            bool svg_opaque =
                std::all_of(a.begin(), a.end(), [](uint32_t p) { return p >> 24 == 255; });
            if (svg_opaque) {
                EXPECT_TRUE(
                    std::all_of(b.begin(), b.end(), [](uint32_t p) { return p >> 24 == 255; }))
                    << stem << " at " << dw << "x" << dh;
            }
        }
        ++pictures;
    }
    EXPECT_GE(pictures, 50) << "every SVG has its chain";
}

TEST_F(WebPictures, APictureNotInTheBuildIsRefused) {
    auto png = pf::render::png_pictures(dir.string());
    double w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(png->open("no_such_picture", w, h, why));
    EXPECT_FALSE(why.empty());
    std::vector<uint32_t> px;
    EXPECT_FALSE(png->draw("no_such_picture", 8, 8, px, why));
}

}  // namespace
