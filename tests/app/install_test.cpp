// The game installed like any Linux program: `cmake --install` to a prefix
// that is then moved elsewhere runs from there with its own pictures, its
// desktop entry and software-centre page validate, and the Debian package
// holds the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/png_file.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::Surface;

// What an install puts under its prefix, besides the pictures.
const std::vector<std::string> kInstalled = {
    "bin/antmeadow",
    "share/applications/antmeadow.desktop",
    "share/metainfo/antmeadow.metainfo.xml",
    "share/icons/hicolor/scalable/apps/antmeadow.svg",
    "share/icons/hicolor/256x256/apps/antmeadow.png",
    "share/man/man6/antmeadow.6",
    "share/doc/antmeadow/copyright",
    "share/doc/antmeadow/changelog",
};

const std::string kMenu = "scene 1\nstep 2\n";

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string read(const fs::path& p) {
    std::stringstream t;
    t << std::ifstream(p).rdbuf();
    return t.str();
}

// The game's pictures in the source tree, by file name.
std::vector<std::string> source_pictures() {
    std::vector<std::string> out;
    for (const auto& f : fs::directory_iterator(fs::path(ANTMEADOW_SOURCE_DIR) / "assets"))
        if (f.path().extension() == ".svg") out.push_back(f.path().filename().string());
    return out;
}

class Install : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs of other checkouts on this machine apart.
        dir_ = fs::temp_directory_path() /
               ("antmeadow_install_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a shell command in the test's folder with the game's development
    // variables unset; its output goes to log.txt. Returns the exit status.
    int run(const std::string& cmd) {
        std::string line = "cd " + quoted(dir_) +
                           " && env -u ANTMEADOW_ASSETS -u ANTMEADOW_FONTS " + cmd + " >" +
                           quoted(dir_ / "log.txt") + " 2>&1";
        int rc = std::system(line.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string log() { return read(dir_ / "log.txt"); }

    // Installs the build into a prefix, then moves the prefix: the game must
    // find its files from wherever it ends up.
    fs::path install_moved() {
        fs::path first = dir_ / "first", moved = dir_ / "moved";
        EXPECT_EQ(run(quoted(ANTMEADOW_CMAKE) + " --install " + quoted(ANTMEADOW_BUILD_DIR) +
                      " --prefix " + quoted(first)),
                  0)
            << log();
        fs::rename(first, moved);
        return moved;
    }
    // `antmeadow shot` of a script by the given executable.
    int shot(const fs::path& game, const std::string& script, const std::string& name,
             const std::string& env = "") {
        std::ofstream(dir_ / (name + ".txt")) << script;
        return run(env + quoted(game) + " shot --script " + quoted(dir_ / (name + ".txt")) +
                   " --out " + quoted(dir_ / (name + ".png")));
    }
    Surface load(const std::string& name) { return app_test::load_png(dir_ / (name + ".png")); }
    static uint32_t px(const SDL_Surface* s, int x, int y) {
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }
    static size_t colours(const SDL_Surface* s) {
        std::set<uint32_t> c;
        for (int y = 0; y < s->h; y += 5)
            for (int x = 0; x < s->w; x += 5) c.insert(px(s, x, y));
        return c.size();
    }
    static size_t differing(const SDL_Surface* a, const SDL_Surface* b) {
        size_t n = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) n += px(a, x, y) != px(b, x, y);
        return n;
    }

    fs::path dir_;
};

TEST_F(Install, MovedPrefixDrawsTheMenuFromItsOwnPictures) {
    fs::path prefix = install_moved();
    for (const std::string& f : kInstalled) EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    for (const std::string& f : source_pictures())
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/antmeadow/assets" / f)) << f;
    fs::path game = prefix / "bin/antmeadow";

    // The installed game draws the menu exactly as the build's own game does.
    ASSERT_EQ(shot(ANTMEADOW_BINARY, kMenu, "built"), 0) << log();
    ASSERT_EQ(shot(game, kMenu, "installed"), 0) << log();
    Surface built = load("built"), installed = load("installed");
    ASSERT_TRUE(built && installed);
    ASSERT_EQ(installed->w, 1280);
    ASSERT_EQ(installed->h, 720);
    EXPECT_GT(colours(installed.get()), 50u);
    EXPECT_EQ(differing(built.get(), installed.get()), 0u);

    // Those are its pictures: from an empty picture folder the menu lacks its
    // title and its sound button's icon (some 12 400 pixels: at 1280 x 720
    // the title stands 94 pixels tall over the seven rows of buttons).
    fs::create_directories(dir_ / "empty");
    ASSERT_EQ(shot(game, kMenu, "bare", "ANTMEADOW_ASSETS=" + quoted(dir_ / "empty") + " "), 0)
        << log();
    Surface bare = load("bare");
    ASSERT_TRUE(bare);
    EXPECT_GT(differing(bare.get(), installed.get()), 8000u);

    // Without them the game says where it looked and draws nothing.
    fs::remove_all(prefix / "share/antmeadow/assets");
    EXPECT_EQ(shot(game, kMenu, "missing"), 2);
    std::string said = log();
    EXPECT_NE(said.find("cannot find the game's pictures"), std::string::npos) << said;
    EXPECT_NE(said.find((prefix / "share/antmeadow/assets").string()), std::string::npos) << said;
    EXPECT_NE(said.find((prefix / "bin/assets").string()), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir_ / "missing.png"));
    // A development folder that is not there is named as such.
    EXPECT_EQ(shot(game, kMenu, "wrong", "ANTMEADOW_ASSETS=/nonexistent/pictures "), 2);
    EXPECT_NE(log().find("/nonexistent/pictures (named by ANTMEADOW_ASSETS)"), std::string::npos)
        << log();
}

TEST_F(Install, MenuEntryAndSoftwareCentrePageValidate) {
    fs::path prefix = install_moved();
    fs::path desktop = prefix / "share/applications/antmeadow.desktop";
    fs::path metainfo = prefix / "share/metainfo/antmeadow.metainfo.xml";
    EXPECT_EQ(run("desktop-file-validate " + quoted(desktop)), 0) << log();
    EXPECT_EQ(run("appstreamcli validate --no-net " + quoted(metainfo)), 0) << log();

    // The entry starts the game by its name and shows the installed icon.
    std::string entry = read(desktop);
    EXPECT_NE(entry.find("\nExec=antmeadow\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=antmeadow\n"), std::string::npos);
    Surface icon = app_test::load_png(prefix / "share/icons/hicolor/256x256/apps/antmeadow.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->w, 256);
    EXPECT_EQ(icon->h, 256);

    // The page, the manual and the game itself name one version.
    ASSERT_EQ(run(quoted(prefix / "bin/antmeadow") + " --version"), 0);
    std::string version = log();
    ASSERT_EQ(version.rfind("antmeadow ", 0), 0u) << version;
    version = version.substr(10, version.find('\n') - 10);
    EXPECT_NE(read(metainfo).find("<release version=\"" + version + "\""), std::string::npos)
        << "no release " << version << " in the metainfo";
    EXPECT_NE(read(prefix / "share/man/man6/antmeadow.6").find("\"antmeadow " + version + "\""),
              std::string::npos);
    EXPECT_NE(read(prefix / "share/doc/antmeadow/changelog").find("antmeadow (" + version + ")"),
              std::string::npos);
}

// The .deb: a Release build of its own, packaged by scripts/package.sh, which
// fails when lintian reports an error.
TEST_F(Install, PackageHoldsTheInstalledFiles) {
    fs::path build = fs::path(ANTMEADOW_BUILD_DIR) / "package";
    ASSERT_EQ(
        run(quoted(fs::path(ANTMEADOW_SOURCE_DIR) / "scripts/package.sh") + " " + quoted(build)), 0)
        << log();
    std::vector<fs::path> debs;
    for (const auto& f : fs::directory_iterator(build))
        if (f.path().extension() == ".deb") debs.push_back(f.path());
    ASSERT_EQ(debs.size(), 1u);
    ASSERT_EQ(run("dpkg-deb --contents " + quoted(debs[0])), 0) << log();
    std::set<std::string> contents;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
        if (auto at = line.find(" ./"); at != std::string::npos)
            contents.insert(line.substr(at + 3));

    // Debian's places: games in /usr/games, manual pages and changelogs gzipped.
    for (std::string f : kInstalled) {
        if (f.rfind("bin/", 0) == 0) f = "games/" + f.substr(4);
        if (f.ends_with(".6") || f.ends_with("/changelog")) f += ".gz";
        EXPECT_TRUE(contents.count("usr/" + f)) << f;
    }
    for (const std::string& f : source_pictures())
        EXPECT_TRUE(contents.count("usr/share/antmeadow/assets/" + f)) << f;

    // Its dependencies come from the libraries the game links, plus the font.
    ASSERT_EQ(run("dpkg-deb --field " + quoted(debs[0]) + " Depends"), 0);
    std::string depends = log();
    for (const char* p :
         {"libsdl2-2.0-0", "librsvg2-2", "libsqlite3-0", "libfontconfig1", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(p), std::string::npos) << p << " in " << depends;
}

}  // namespace
