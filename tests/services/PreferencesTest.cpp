#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/FilePreferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// A fresh folder per test, removed afterwards.
struct PrefsDir : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // memory-backed when there is one: the kill test waits out every disk flush the writer is in
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(::testing::TempDir());
        dir = base / ("frosting-prefs-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File() const { return (dir / "prefs.json").string(); }
    void WriteRaw(const std::string& bytes) const {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
};

// texts the game may use as keys, and some it hopefully never will
const std::vector<std::string> kOddKeys = {
    "CurrentCake",     "Layer1_0_cream", "",          "two words",       "with \"quotes\"",
    "back\\slash",     "line\nbreak",    "tab\tstop", "ümlaut ケーキ 🎂", std::string("nul\0inside", 10),
    "{\"not\": json}",
};

} // namespace

TEST_F(PrefsDir, SurvivesARestart) {
    {
        Engine e({}, std::make_unique<FilePreferences>(File()));
        int i = 0;
        for (const auto& k : kOddKeys)
            e.prefs->SetInt(k, ++i * 11);
        e.prefs->SetInt("negative", -2147483647 - 1);
        e.Frame(kFixedStep); // persisted at the end of the frame
        EXPECT_FALSE(e.prefs->Dirty());
        ASSERT_TRUE(fs::exists(File()));
        e.prefs->SetInt("CurrentCake", 5); // unsaved until the engine shuts down
    }
    LogCapture log;
    FilePreferences reloaded(File());
    EXPECT_TRUE(log.Lines().empty());
    int i = 0;
    for (const auto& k : kOddKeys) {
        ++i;
        if (k == "CurrentCake")
            continue;
        EXPECT_EQ(reloaded.GetInt(k), i * 11) << k;
    }
    EXPECT_EQ(reloaded.GetInt("CurrentCake"), 5);
    EXPECT_EQ(reloaded.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(reloaded.GetInt("never written"), 0);
    EXPECT_EQ(reloaded.GetInt("never written", 3), 3);
    EXPECT_EQ(reloaded.Values().size(), kOddKeys.size() + 1);
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(PrefsDir, MissingFileLoadsEmptySilentlyAndFoldersAreMade) {
    LogCapture log;
    std::string nested = (dir / "a" / "b" / "prefs.json").string();
    {
        FilePreferences p(nested);
        EXPECT_TRUE(p.Values().empty());
        p.SetInt("k", 1);
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FilePreferences(nested).GetInt("k"), 1);
}

TEST_F(PrefsDir, DamagedFileLoadsEmptyWithOneErrorLine) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated in a value", "{\n\t\"CurrentCake\": 3,\n\t\"BakeCakeTotal\": 1"},
        {"truncated in a key", "{\"CurrentCake\": 3, \"Bake"},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x00\xff\xfe\x00\x13",
                               12)},
        {"invalid utf-8 key", "{\"\xc3\x28\": 1}"},
        {"not an object", "[1, 2, 3]"},
        {"null", "null"},
        {"text value", "{\"CurrentCake\": \"three\"}"},
        {"fraction", "{\"CurrentCake\": 1.5}"},
        {"too big", "{\"CurrentCake\": 2147483648}"},
        {"too small", "{\"CurrentCake\": -2147483649}"},
        {"trailing garbage", "{\"CurrentCake\": 3} x"},
        {"deep nesting", std::string(100000, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(c.bytes);
        LogCapture log;
        {
            FilePreferences p(File());
            EXPECT_TRUE(p.Values().empty());
            EXPECT_EQ(p.GetInt("CurrentCake"), 0);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], "Preferences file '" + File() + "' is damaged; starting with empty preferences");
            // the damaged file is replaced by a good one at the next save
            p.SetInt("CurrentCake", 4);
        }
        EXPECT_EQ(FilePreferences(File()).GetInt("CurrentCake"), 4);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(PrefsDir, UnwritableFolderLogsOnceAndRetries) {
    fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    LogCapture log;
    std::string path = (blocker / "prefs.json").string();
    Engine e({}, std::make_unique<FilePreferences>(path));
    e.prefs->SetInt("k", 1);
    e.RunFor(0.1);
    EXPECT_TRUE(e.prefs->Dirty()); // still waiting to be saved
    int saveErrors = 0;
    for (const auto& line : log.Lines())
        saveErrors += line.rfind("Preferences could not be saved", 0) == 0;
    EXPECT_EQ(saveErrors, 1); // not one a frame
}

TEST_F(PrefsDir, KilledWhileWritingAlwaysLeavesOneWholeRound) {
    // a child saves round after round (every key set to the round number); we kill it at a random moment and the
    // file must always load, with every key from the same round, and rounds never go back
    const std::vector<std::string> keys = {"CurrentCake", "BakeCakeTotal", "with \"quotes\"", "ümlaut", "a b",
                                           "line\nbreak", "Layer0",        "Layer1",          "Layer2", "Cream"};
    {
        FilePreferences first(File());
        for (const auto& k : keys)
            first.SetInt(k, 0);
    }
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayUs(0, 1500);
    int lastRound = 0, killsMidWrite = 0;
    const int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetSink([](LogLevel, double, std::string_view) {});
            FilePreferences p(File());
            for (int round = p.GetInt("CurrentCake") + 1; round < 1000000; ++round) {
                for (const auto& k : keys)
                    p.SetInt(k, round);
                p.PersistIfDirty();
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
        if (fs::exists(File() + ".tmp"))
            ++killsMidWrite;

        LogCapture log;
        FilePreferences loaded(File());
        ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines()[0];
        ASSERT_EQ(loaded.Values().size(), keys.size()) << "kill " << kill;
        int round = loaded.GetInt(keys[0]);
        for (const auto& k : keys)
            ASSERT_EQ(loaded.GetInt(k), round) << "kill " << kill << " key " << k;
        ASSERT_GE(round, lastRound) << "kill " << kill;
        lastRound = round;
    }
    EXPECT_GT(lastRound, 0); // the writer really got to write
    RecordProperty("rounds", lastRound);
    RecordProperty("killsWithTempFile", killsMidWrite);
}

TEST(FilePreferencesPath, DefaultsToTheUserDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/frosting/prefs.json"},
        {nullptr, "/home/me", "/home/me/.local/share/frosting/prefs.json"},
        {"relative/ignored", "/home/me", "/home/me/.local/share/frosting/prefs.json"},
        {"", "/home/me", "/home/me/.local/share/frosting/prefs.json"},
    };
    auto save = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    auto oldXdg = save("XDG_DATA_HOME"), oldHome = save("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(FilePreferences::DefaultPath(), c.expected);
    }
    put("XDG_DATA_HOME", oldXdg ? oldXdg->c_str() : nullptr);
    put("HOME", oldHome ? oldHome->c_str() : nullptr);
}
