// A kill in the middle of saving never leaves half a snapshot. A child game
// (`antmeadow sim --store FILE`) restores a large meadow and saves it over and
// over; between two saves it writes one number into the first and the last
// things a snapshot holds (the colony's food, the first honeycomb, the last
// worker, the first hostile ant). The child is killed at random moments; after
// each kill the file must open as it is, the four places must agree, and the
// meadow must restore with as many objects as the snapshot counts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "adm_meadow.hpp"
#include "child_clock.hpp"
#include "food/sot.hpp"
#include "scenes/scenes.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 12;
constexpr int kSavesPerRun = 400;  // more than a child gets through before it is killed

struct Marks {
    int eat, comb, worker, hostile;
};

Marks marks(const pf::Store& st, int last_worker) {
    return {st.get_int("eat"), st.get_int("sothp0"), st.get_int(pf::key("hpr", last_worker)),
            st.get_int("hpantv0")};
}

class Kill : public ::testing::Test {
  protected:
    fs::path dir;
    std::string store_path;
    adm_meadow::Counts counts;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("antmeadow_kill_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        store_path = (dir / "store.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The script of run `run`: restore, hold the meadow still (time scale 0,
    /// so only the button saves), then mark and save again and again.
    std::string script(int run) {
        const std::string path = (dir / ("run" + std::to_string(run) + ".sim")).string();
        std::ofstream s(path);
        s << "scene 3\ntimescale 0\n";
        const std::string last = "@mr:" + std::to_string(counts.workers - 1) + "/unr.hp ";
        for (int i = 1; i <= kSavesPerRun; ++i) {
            const int mark = run * 1000 + i;
            s << "set mi/manager.eat " << mark << "\nset @sot:0/sot.hp " << mark << "\nset " << last
              << mark << "\nset @antv:0/antv.hp " << mark << "\npress adm/adm.exidos\nstep\n";
        }
        return path;
    }

    pid_t start_child(const std::string& script_path) {
        const std::string bin = ANTMEADOW_BINARY;
        std::string a0 = bin, a1 = "sim", a2 = "--store", a3 = store_path, a4 = script_path;
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        return pid;
    }
};

TEST_F(Kill, AKillDuringSavingLeavesOneWholeSnapshot) {
    {  // the large meadow, saved as a first snapshot with every mark at 1
        pf::EngineConfig cfg;
        std::string msg;
        cfg.store = pf::Store::file(store_path, &msg);
        ASSERT_TRUE(cfg.store) << msg;
        pf::Engine e(std::move(cfg));
        adm_meadow::write(counts);
        pf::Store& st = e.store();
        st.set_int("eat", 1);
        st.set_int("sothp0", 1);
        st.set_int(pf::key("hpr", counts.workers - 1), 1);
        st.set_int("hpantv0", 1);
        st.commit();
        st.sync();
    }
    std::mt19937 pick(20260101);
    std::uniform_int_distribution<int> delay_ms(300, 2500);
    int previous = 1;
    int moved_on = 0;  // kills after which a newer snapshot than the last one stood
    for (int run = 1; run <= kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t child = start_child(script(run));
        ASSERT_GT(child, 0);
        // A while of the child's own work, however busy the machine is.
        child_clock::wait_for_cpu(child, std::chrono::milliseconds(delay_ms(pick)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        pf::EngineConfig cfg;
        std::string msg = "unset";
        cfg.store = pf::Store::file(store_path, &msg);
        ASSERT_TRUE(cfg.store);
        EXPECT_EQ(msg, "") << "the file had to be moved aside";
        pf::Engine e(std::move(cfg));
        scenes::register_all(e);
        const Marks m = marks(e.store(), counts.workers - 1);
        // One snapshot: all four marks from the same save, this run's or the last.
        EXPECT_EQ(m.comb, m.eat);
        EXPECT_EQ(m.worker, m.eat);
        EXPECT_EQ(m.hostile, m.eat);
        EXPECT_TRUE(m.eat == previous || (m.eat > run * 1000 && m.eat <= run * 1000 + kSavesPerRun))
            << m.eat;
        if (m.eat != previous) ++moved_on;
        previous = m.eat;

        // And it restores whole.
        const int scouts = e.store().get_int("colmscout");
        e.load_scene_now(scenes::kWorld);
        EXPECT_EQ(scouts, counts.scouts);
        EXPECT_EQ(int(e.count_tagged("m")), scouts);
        EXPECT_EQ(int(e.count_tagged("mr")), e.store().get_int("colr"));
        EXPECT_EQ(int(e.count_tagged("v")), e.store().get_int("vragcol"));
        EXPECT_EQ(int(e.count_tagged("antv")), e.store().get_int("antvschet"));
        EXPECT_EQ(int(e.count_tagged("sot")), e.store().get_int("sot113"));
        if (pf::Object* comb = e.tagged("sot").at(0)) {
            EXPECT_EQ(comb->get<sot>()->hp, m.eat);
        }
    }
    // The children did get to save: most kills came after at least one save.
    EXPECT_GE(moved_on, kKills / 2);
}

}  // namespace
