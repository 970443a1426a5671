// A colony carried from one game to another through a save file: the pause
// panel's export holds the meadow as it stands, the other game's import asks
// first, goes back to the menu and continues the colony from there; a file
// that is no save is refused in place and changes nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "colony/manager.hpp"
#include "persistence/carry.hpp"
#include "platform/api.hpp"
#include "platform/save_file.hpp"
#include "scenes/scenes.hpp"

namespace fs = std::filesystem;

namespace {

// One device: a game with a colony on its meadow, and save files kept in a
// folder of the test's (the desktop's way, with the file to import chosen
// by the test).
struct Device {
    pf::Engine engine;
    std::string exported, offered;

    Device(const fs::path& dir, const std::string& name, int food) {
        scenes::register_all(engine);
        engine.store().set_int("sav", 1);  // a game under way, as New game leaves it
        engine.store().set_int("hp", 5000);
        engine.store().set_int("eat", food);
        engine.save_files.export_path = [this, dir, name] {
            return exported = (dir / (name + ".save")).string();
        };
        engine.save_files.exported = [](const std::string& p) { return "Saved as " + p; };
        engine.save_files.pick = [this]() -> std::string {
            if (offered.empty()) return "nothing to import";
            engine.take_save_file(offered);
            return {};
        };
        engine.load_scene_now(scenes::kWorld);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    manager& colony() { return *engine.find("mi")->get<manager>(); }
    carry& files() { return *engine.find("carry")->get<carry>(); }
    std::string note() { return engine.find_any("carry_note")->widget->text; }
    bool shown(const char* name) { return engine.find_any(name)->active(); }
    void pause() { ASSERT_TRUE(engine.call_handler(*engine.find("mi"), "manager", "pon")); }
};

class CarryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-carry-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(CarryTest, AColonyExportedOnOneDeviceContinuesOnAnother) {
    // One engine at a time: the desk's game ends before the phone's starts.
    std::string exported;
    {
        Device desk(dir, "desk", 500);
        desk.colony().eat = 4321;  // since the last snapshot
        desk.pause();
        desk.files().exportsave();
        exported = desk.exported;
        EXPECT_EQ(desk.note(), "Saved as " + exported);
        EXPECT_TRUE(desk.shown("carry_note"));
    }
    const pf::SaveFile save = pf::read_save_file(exported);
    ASSERT_TRUE(save.ok()) << pf::said(save.refused);

    Device phone(dir, "phone", 7);
    phone.offered = exported;
    phone.pause();
    phone.files().importask();
    EXPECT_TRUE(phone.shown("import_confirm"));
    EXPECT_EQ(phone.engine.store().get_int("eat"), 7) << "nothing changes before the answer";
    phone.files().importyes();
    EXPECT_FALSE(phone.shown("import_confirm"));
    phone.frames(2);
    ASSERT_EQ(phone.engine.scene(), scenes::kMenu) << "the game goes back to the menu";
    phone.frames(2);
    EXPECT_EQ(phone.note(), "Save imported");
    EXPECT_TRUE(phone.shown("carry_note"));
    EXPECT_EQ(phone.engine.store().get_int("eat"), 4321);
    for (const auto& [key, v] : save.values) {
        const auto got = phone.engine.store().get(key);
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(got->is_float, v.is_float) << key;
        EXPECT_EQ(got->i, v.i) << key;
        if (v.f == v.f) {
            EXPECT_EQ(got->f, v.f) << key;
        }
    }
    EXPECT_TRUE(phone.shown("bt1")) << "Continue shows";

    // Continue: the desk's colony, food and all, on the phone.
    phone.engine.load_scene_now(scenes::kWorld);
    phone.frames(2);
    EXPECT_GE(phone.colony().eat, 4321);
}

TEST_F(CarryTest, AFileThatIsNoSaveIsRefusedInPlace) {
    Device phone(dir, "phone", 7);
    phone.offered = (dir / "notes.save").string();
    std::ofstream(phone.offered) << "eat=99999\n";
    phone.colony().eat = 8;
    phone.pause();
    phone.files().importask();
    phone.files().importyes();
    phone.frames(2);
    EXPECT_EQ(phone.engine.scene(), scenes::kWorld) << "the game goes on";
    EXPECT_EQ(
        phone.note(),
        "The save was not imported: it is not an antmeadow save. Your game is kept as it was.");
    EXPECT_EQ(phone.colony().eat, 8);
    EXPECT_EQ(phone.engine.store().get_int("eat"), 7);

    // A player who closes the question imports nothing; a front with no file says so.
    phone.files().importask();
    phone.files().importno();
    EXPECT_FALSE(phone.shown("import_confirm"));
    phone.offered.clear();
    phone.files().importyes();
    EXPECT_EQ(phone.note(), "nothing to import");
}

}  // namespace
