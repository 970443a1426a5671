// The game's two font faces: DejaVu Sans found through fontconfig, regular
// and bold each its own file, or the folder a developer names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/font_files.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FontFiles, FontconfigFindsDejaVuRegularAndBold) {
    unsetenv("ANTMEADOW_FONTS");
    pf::render::FontFiles f = pf::render::font_files();
    EXPECT_TRUE(fs::is_regular_file(f.regular)) << f.regular;
    EXPECT_TRUE(fs::is_regular_file(f.bold)) << f.bold;
    EXPECT_EQ(fs::path(f.regular).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fs::path(f.bold).filename(), "DejaVuSans-Bold.ttf");
}

TEST(FontFiles, TheEnvironmentNamesAnotherFolder) {
    setenv("ANTMEADOW_FONTS", "/somewhere/fonts", 1);
    pf::render::FontFiles f = pf::render::font_files();
    unsetenv("ANTMEADOW_FONTS");
    EXPECT_EQ(f.regular, "/somewhere/fonts/DejaVuSans.ttf");
    EXPECT_EQ(f.bold, "/somewhere/fonts/DejaVuSans-Bold.ttf");
}

}  // namespace
