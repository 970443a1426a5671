// The page's fonts hold only the characters the game's texts use, cut down
// by the web build (src/platform/web/fonts.py). Every text the game shows,
// walked through its scenes, panels and pages on a phone held either way, on
// a first start and for a player coming back with the sound off, can be drawn
// with them in both faces.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/engine.hpp"
#include "platform/screen.hpp"
#include "scenes/scenes.hpp"

namespace fs = std::filesystem;

namespace {

// The code points of a UTF-8 text; a byte that starts no character is -1.
std::vector<long> code_points(const std::string& s) {
    std::vector<long> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        if (n == 0 || i + size_t(n) > s.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        long cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// Every text of the engine's scene: its widgets' (shown or not, templates
// too) and what its GUI pass wrote.
void collect(pf::Engine& e, std::set<std::string>& texts) {
    for (const auto* list : {&e.objects(), &e.templates()})
        for (const pf::Object* o : *list)
            if (o->widget && !o->widget->text.empty()) texts.insert(o->widget->text);
    for (const pf::GuiCommand& c : e.gui().list())
        if (c.kind == pf::GuiCommand::Kind::Text && !c.texture.empty()) texts.insert(c.texture);
}

void frames(pf::Engine& e, int n, std::set<std::string>& texts) {
    for (int i = 0; i < n; ++i) {
        e.frame(0.05f);
        collect(e, texts);
    }
}

// Presses a shown button by its object's name, as a tap would.
bool press(pf::Engine& e, const char* name) {
    pf::Object* b = e.find(name);
    return b && b->widget && b->active() && e.press(b->widget->on_click);
}

std::set<std::string> every_text() {
    std::set<std::string> texts;
    for (bool returning : {false, true})
        for (auto [w, h] : {std::pair{412.0f, 915.0f}, std::pair{915.0f, 412.0f}}) {
            pf::EngineConfig cfg;
            cfg.screen = pf::browser_screen(w, h, 2.625f, true);
            pf::Engine e(std::move(cfg));
            scenes::register_all(e);
            if (returning) {
                e.store().set_int("raz", 1);
                e.store().set_int("sav", 1);
                e.store().set_int("zvint", 0);
            }
            for (int n : {scenes::kSplash, scenes::kMenu, scenes::kLoading}) {
                e.load_scene_now(n);
                frames(e, 3, texts);
            }
            // The manual, every page.
            e.load_scene_now(scenes::kManual);
            frames(e, 2, texts);
            for (int page = 0; page < 40 && press(e, "stnpls"); ++page) frames(e, 1, texts);
            // The meadow, its tutorial paged through, then a while of play.
            e.load_scene_now(scenes::kWorld);
            frames(e, 3, texts);
            for (int page = 0; page < 10 && press(e, "next"); ++page) frames(e, 1, texts);
            frames(e, 100, texts);
        }
    return texts;
}

class WebFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-web-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const std::string src = ANTMEADOW_SOURCE_DIR;
        std::string cmd = "python3 '" + src + "/src/platform/web/fonts.py' '" + src +
                          "/src' /usr/share/fonts/truetype/dejavu '" + dir.string() +
                          "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    void TearDown() override {
        TTF_Quit();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(WebFonts, EveryTextOfTheGameIsDrawnWithThePagesFonts) {
    const std::set<std::string> texts = every_text();
    ASSERT_GE(texts.size(), 100u) << "the walk reached the game's texts";
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(face);
        TTF_Font* f = TTF_OpenFont((dir / face).c_str(), 20);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        // The cut keeps few characters: far from every one DejaVu draws.
        EXPECT_LT(fs::file_size(dir / face),
                  fs::file_size(fs::path("/usr/share/fonts/truetype/dejavu") / face) / 10);
        for (const std::string& t : texts)
            for (long cp : code_points(t)) {
                if (cp == '\n') continue;
                EXPECT_TRUE(cp > 0 && TTF_GlyphIsProvided32(f, Uint32(cp)))
                    << "U+" << std::hex << cp << " in \"" << t << "\"";
            }
        TTF_CloseFont(f);
    }
}

}  // namespace
