/*
 * Checks that whole-number preferences kept in a JSON file come back after a restart, and that
 * damaged, odd or unwritable files cost as little progress as possible. The file tests share one
 * pattern: prepare what lies at File(), let a FilePreferences load it, set a key, let the store go
 * out of scope so that it saves, then read the path with a second store. LogCapture is created
 * just before the step whose messages matter, because the exact lines are part of what is checked.
 * Two tests fork, one to give up root and one to be killed while writing. The last test needs no
 * folder and checks only how the default path follows from the environment.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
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
    // Derived from the process id and the test name, so test processes running side by side do not
    // share a folder.
    fs::path dir;
    void SetUp() override {
        // memory-backed when there is one: the kill test waits out every disk flush the writer is in
        std::error_code ec;
        // The overload with an error code answers false instead of throwing when the path cannot
        // be examined, and the test folder of the framework is used then.
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(::testing::TempDir());
        dir = base / ("frosting-prefs-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name; its files would
        // otherwise be loaded as this test's save.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File() const { return (dir / "prefs.json").string(); }
    // Binary mode keeps NUL bytes and line ends as given. The stream is a temporary, so it is
    // flushed and closed before the function returns and a store may load the file at once.
    void WriteRaw(const std::string& bytes) const {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Copies into an ordered map, so comparisons do not depend on the order in which the store
    // holds its values.
    static std::map<std::string, int> AsMap(const FilePreferences& p) {
        return std::map<std::string, int>(p.Values().begin(), p.Values().end());
    }
    // Gives back the raw bytes, NULs included; a file that cannot be opened reads as an empty
    // string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        // The store lives inside the engine here, so both ways of saving are covered: the one at
        // the end of a frame and the one at shutdown.
        Engine e({}, std::make_unique<FilePreferences>(File()));
        int i = 0;
        // Each key gets its own multiple of 11 (11, 22, 33 and so on), so two keys mixed up by
        // escaping would show as a wrong number.
        for (const auto& k : kOddKeys)
            e.prefs->SetInt(k, ++i * 11);
        // The smallest int, written as a subtraction because 2147483648 does not fit an int as a
        // literal.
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
        // This key was first saved as 11 and then changed to 5 after the frame, so the pattern
        // does not hold for it; it is checked on its own below.
        if (k == "CurrentCake")
            continue;
        EXPECT_EQ(reloaded.GetInt(k), i * 11) << k;
    }
    EXPECT_EQ(reloaded.GetInt("CurrentCake"), 5);
    EXPECT_EQ(reloaded.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(reloaded.GetInt("never written"), 0);
    EXPECT_EQ(reloaded.GetInt("never written", 3), 3);
    // The eleven odd keys plus "negative" make twelve. Being checked after the lookups of "never
    // written", it also shows that asking for a missing key does not add it.
    EXPECT_EQ(reloaded.Values().size(), kOddKeys.size() + 1);
    // The temporary file of the save must be gone once the save is complete.
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(PrefsDir, MissingFileLoadsEmptySilentlyAndFoldersAreMade) {
    LogCapture log;
    std::string nested = (dir / "a" / "b" / "prefs.json").string();
    {
        // Neither "a" nor "b" exists yet. Loading has to accept that, and the save when the scope
        // ends has to create both.
        FilePreferences p(nested);
        EXPECT_TRUE(p.Values().empty());
        p.SetInt("k", 1);
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FilePreferences(nested).GetInt("k"), 1);
}

TEST_F(PrefsDir, UnreadableTextStartsEmptyAndKeepsACopy) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The bytes with NULs inside carry an explicit length, as the text would otherwise end at the
    // first NUL. The 100,000 open brackets are there for the parser's depth: one that recursed
    // without a limit would use up the stack instead of reporting damage.
    const Case cases[] = {
        {"empty", ""},
        {"truncated in a value", "{\n\t\"CurrentCake\": 3,\n\t\"BakeCakeTotal\": 1"},
        {"truncated in a key", "{\"CurrentCake\": 3, \"Bake"},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x00\xff\xfe\x00\x13",
                               12)},
        {"not an object", "[1, 2, 3]"},
        {"null", "null"},
        {"trailing garbage", "{\"CurrentCake\": 3} x"},
        {"NUL then garbage", std::string("{\"CurrentCake\": 3}\0zz", 21)},
        {"deep nesting", std::string(100000, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears the ".damaged" copy of the previous case, which could otherwise pass for
        // this one's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteRaw(c.bytes);
        LogCapture log;
        {
            FilePreferences p(File());
            EXPECT_TRUE(p.Values().empty());
            // Damage does not make the store give up the path: the bytes are set aside in the
            // copy, so a new save may take their place.
            EXPECT_FALSE(p.MemoryOnly());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], "Preferences file '" + File() +
                                          "' is damaged; starting with empty preferences (the damaged file is kept "
                                          "as '" +
                                          File() + ".damaged')");
            p.SetInt("CurrentCake", 4);
        }
        // the save goes on in a good file, and the damaged bytes are still there to be looked at
        EXPECT_EQ(FilePreferences(File()).GetInt("CurrentCake"), 4);
        EXPECT_EQ(Read(File() + ".damaged"), c.bytes);
        // Still the one line from the load: neither the save nor the reload of the new file had
        // anything to report.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(PrefsDir, BadKeysAndBadFilesNeverCostTheGoodProgress) {
    // each case builds what lies at the path; then the store loads, the game writes a key, the store saves
    struct Case {
        const char* what;
        std::function<void(const PrefsDir&)> make;
        // In the order the store reports them. For the bad values that is the sorted order of the
        // keys, not the order in the file: "MusicB" stands second in the file but is reported
        // fifth.
        std::vector<std::string> lines;        // the load's log lines ("@" stands for the path)
        std::map<std::string, int> loaded;     // what the game sees after the load
        bool memoryOnly;                       // the path is never written
        // Compared byte for byte with the ".damaged" file, so a copy written out again from parsed
        // values would not pass.
        std::string copyHolds;                 // bytes of the kept copy ("" when none)
        std::map<std::string, int> savedAfter; // what a later start reads (memory-only cases: nothing is read)
    };
    // each bad value costs its own key only: past a double's range, a key that is not UTF-8, text, nesting
    const std::string badValue = "{\"CurrentCake\": 3, \"MusicB\": true, \"BakeCakeTotal\": 2, \"Cream\": 1.5, "
                                 "\"Big\": 2147483648, \"Huge\": 1e400, \"\xc3\x28\": 1, \"Text\": \"2\", "
                                 "\"Deep\": [[{\"a\": \"]\"}]], \"SoundB\": -2147483648}";
    // Builds the line shared by values that parse as JSON but are no int: 2147483648 is one above
    // the largest int, 1.5 has a fraction, and "2" in quotes is text. "Huge" and the unreadable
    // key have lines of their own.
    auto dropped = [](const char* key) {
        return "Preferences file '@': the value of '" + std::string(key) +
               "' is not a whole number; that key is dropped (the file is kept as '@.damaged')";
    };
    // Valid JSON padded with 17,825,792 spaces. Nothing but its size is wrong, yet the store must
    // treat it as damaged and still keep every byte in the copy.
    const std::string huge = "{\"CurrentCake\": 5" + std::string(17 << 20, ' ') + "}";
    // Expected for a FIFO, a folder and a device. Simply opening and reading would be wrong for
    // them: a FIFO without a writer blocks the open, and /dev/zero never ends.
    const std::string notRegular = "Preferences file '@' is not a regular file; progress is kept in memory only";
    const Case cases[] = {
        {"bad values among good ones",
         [&](const PrefsDir& d) { d.WriteRaw(badValue); },
         {dropped("Big"), dropped("Cream"), dropped("Deep"),
          "Preferences file '@': the value of 'Huge' cannot be read as a number; that key is dropped (the file is "
          "kept as '@.damaged')",
          dropped("MusicB"), dropped("Text"),
          "Preferences file '@': the key '\xEF\xBF\xBD(' is not readable text; that key is dropped (the file is kept "
          "as '@.damaged')"},
         {{"BakeCakeTotal", 2}, {"CurrentCake", 3}, {"SoundB", INT_MIN}},
         false,
         badValue,
         {{"BakeCakeTotal", 2}, {"CurrentCake", 3}, {"SoundB", INT_MIN}, {"k", 1}}},
        {"a FIFO",
         [](const PrefsDir& d) { ASSERT_EQ(::mkfifo(d.File().c_str(), 0644), 0); },
         {notRegular},
         {},
         true,
         "",
         {}},
        {"a directory", [](const PrefsDir& d) { fs::create_directories(d.File()); }, {notRegular}, {}, true, "", {}},
        {"a device",
         [](const PrefsDir& d) { fs::create_symlink("/dev/zero", d.File()); },
         {notRegular},
         {},
         true,
         "",
         {}},
        {"a link loop",
         [](const PrefsDir& d) {
             // The first link points to a name that does not exist yet, which is allowed; the
             // second one closes the circle, so resolving either fails.
             fs::create_symlink(d.File() + ".b", d.File());
             fs::create_symlink(d.File(), d.File() + ".b");
         },
         {"Preferences file '@' could not be read (Too many levels of symbolic links); progress is kept in memory "
          "only"},
         {},
         true,
         "",
         {}},
        {"a symbolic link to the save",
         [](const PrefsDir& d) {
             std::ofstream(d.dir / "real.json") << "{\"CurrentCake\": 6}";
             // A relative target is resolved from the folder of the link, so this names the file
             // just written next to it.
             fs::create_symlink("real.json", d.File());
         },
         {},
         {{"CurrentCake", 6}},
         false,
         "",
         {{"CurrentCake", 6}, {"k", 1}}},
        {"a huge file",
         [&](const PrefsDir& d) { d.WriteRaw(huge); },
         {"Preferences file '@' is damaged; starting with empty preferences (the damaged file is kept as "
          "'@.damaged')"},
         {},
         false,
         huge,
         {{"k", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(*this);
        auto expand = [&](std::string line) {
            // The search starts again at the front after each replacement, so it ends only because
            // the path itself contains no '@'.
            for (size_t at; (at = line.find('@')) != std::string::npos;)
                line.replace(at, 1, File());
            return line;
        };
        std::vector<std::string> expected;
        for (const auto& l : c.lines)
            expected.push_back(expand(l));
        // Created after the case is set up, so that it holds nothing but what the store says.
        LogCapture log;
        {
            FilePreferences p(File());
            EXPECT_EQ(log.Lines(), expected);
            EXPECT_EQ(AsMap(p), c.loaded);
            EXPECT_EQ(p.MemoryOnly(), c.memoryOnly);
            // For a regular file this is saved when the scope ends; for a memory-only path it has
            // to vanish with the store.
            p.SetInt("k", 1);
            EXPECT_EQ(p.GetInt("k"), 1); // the game plays on with its progress in memory
        }
        if (!c.copyHolds.empty()) {
            EXPECT_EQ(Read(File() + ".damaged"), c.copyHolds);
        } else {
            // Asks about the name itself without following links, so even a link pointing nowhere
            // would count as a copy that should not be there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(File() + ".damaged")));
        }
        if (c.memoryOnly) {
            // Links are not followed here either. A save that renamed a new file over the FIFO,
            // folder or link would leave a regular file under this name.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(File())));
            EXPECT_FALSE(fs::exists(File() + ".tmp"));
            continue;
        }
        FilePreferences again(File());
        EXPECT_EQ(AsMap(again), c.savedAfter);
        if (std::string(c.what) == "a symbolic link to the save") {
            // written through: the link is still a link, and its target holds the save
            EXPECT_TRUE(fs::is_symlink(File()));
            // Loads the target by its own name, which proves that the new key reached the real
            // file and not a second one in place of the link.
            EXPECT_EQ(FilePreferences((dir / "real.json").string()).GetInt("k"), 1);
        }
    }
}

TEST_F(PrefsDir, UnreadableFileIsNeverOverwritten) {
    WriteRaw("{\"CurrentCake\": 7}");
    // Takes away all permissions, lets a store load and change a value, then gives the permissions
    // back. The file must still say 7, so the 0 set in between was never written. It runs either
    // directly or in the child below.
    auto body = [&] {
        fs::permissions(File(), fs::perms::none);
        LogCapture log;
        {
            FilePreferences p(File());
            EXPECT_TRUE(p.MemoryOnly());
            p.SetInt("CurrentCake", 0);
        }
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FilePreferences(File()).GetInt("CurrentCake"), 7);
    };
    if (::geteuid() != 0) {
        body();
        return;
    }
    // permissions do not stop the superuser from reading, so the check runs in a child that has given up root
    constexpr uid_t kNobody = 65534;
    // Only the owner may change a file's permissions, so the folder and the file go to the user
    // the child is about to become.
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(File().c_str(), kNobody, kNobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is given up, the process no longer has the right
        // to change its group.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        // Failures recorded in the child do not reach the parent's test result, so they travel as
        // the exit code. Leaving with _exit skips the exit handlers and buffers inherited from the
        // parent.
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed was ended by a signal and has no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not give up root; 1: the check failed (its output is above)";
}

TEST_F(PrefsDir, FailingSaveBacksOffAndLogsOnce) {
    // a file that appears where the folder should be (open fails), and a folder that appears where the file should
    // be (the rename fails): neither may cost a write and a sync every frame
    struct Case {
        const char* what;
        std::string path;
        std::string blocker; // made once the store has loaded
        bool blockerIsFolder;
    };
    // In the first case "sub" becomes a file, so nothing below it can be opened. In the second the
    // save path itself becomes a folder, which a file cannot be renamed over.
    const Case cases[] = {
        {"open fails", (dir / "sub" / "prefs.json").string(), (dir / "sub").string(), false},
        {"rename fails", File(), File(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string& path = c.path;
        LogCapture log;
        // Loaded while the path is still free. With the blocker already in place the load could
        // fail as well, and the test would no longer be about saving.
        auto store = std::make_unique<FilePreferences>(path);
        // The engine takes ownership of the store below, so this pointer is valid only until the
        // engine's scope ends.
        FilePreferences* p = store.get();
        if (c.blockerIsFolder)
            fs::create_directories(c.blocker);
        else
            std::ofstream(c.blocker) << "a file where the folder should be";
        {
            Engine e({}, std::move(store));
            e.prefs->SetInt("k", 1);
            for (int i = 0; i < 300; ++i) // five seconds of frames, in far less wall time than the first wait
                e.Frame(kFixedStep);
            EXPECT_TRUE(e.prefs->Dirty()); // still waiting to be saved
            EXPECT_EQ(p->SaveAttempts(), 1);
            int saveErrors = 0;
            // Counts lines that begin with the text. This happens while the engine is alive,
            // because shutting down saves once more and may log again.
            for (const auto& line : log.Lines())
                saveErrors += line.rfind("Preferences could not be saved", 0) == 0;
            EXPECT_EQ(saveErrors, 1);
        }
        // A rename that failed must not leave the temporary file behind either.
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST_F(PrefsDir, KilledWhileWritingAlwaysLeavesOneWholeRound) {
    // a child saves round after round (every key set to the round number); we kill it at a random moment and the
    // file must always load, with every key from the same round, and rounds never go back
    const std::vector<std::string> keys = {"CurrentCake", "BakeCakeTotal", "with \"quotes\"", "ümlaut", "a b",
                                           "line\nbreak", "Layer0",        "Layer1",          "Layer2", "Cream"};
    {
        // Writes round 0 for every key, so there is a whole file to load even when the first child
        // dies before its first save.
        FilePreferences first(File());
        for (const auto& k : keys)
            first.SetInt(k, 0);
    }
    // The fixed seed repeats the same delays in each run; where in a save the kill lands still
    // depends on the machine.
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayUs(0, 1500);
    int lastRound = 0, killsMidWrite = 0;
    // the quick suite kills 200 times; scripts/test-kill runs the same test for 1,000 kills
    const char* kills = std::getenv("FROSTING_KILLS");
    // Text that is not a number counts as 0 and is raised to 1, so at least one kill always
    // happens.
    const int kKills = kills ? std::max(1, std::atoi(kills)) : 200;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetSink([](LogLevel, double, std::string_view) {});
            FilePreferences p(File());
            // Continues from the file: if it holds round 41, this child starts at 42. That is what
            // makes the check for falling rounds work across kills. The upper bound is far beyond
            // what a child reaches before it is killed.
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
        // An exit of its own would mean that the child ran out of rounds or failed, so nothing had
        // been interrupted.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
        // The temporary file is left when the kill came after it was created and before it was
        // renamed. It stays there, so the next load and the next child must cope with it.
        if (fs::exists(File() + ".tmp"))
            ++killsMidWrite;

        LogCapture log;
        FilePreferences loaded(File());
        // The message is built only when the check fails, so Lines()[0] is not touched while the
        // list is empty.
        ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines()[0];
        ASSERT_EQ(loaded.Values().size(), keys.size()) << "kill " << kill;
        int round = loaded.GetInt(keys[0]);
        for (const auto& k : keys)
            ASSERT_EQ(loaded.GetInt(k), round) << "kill " << kill << " key " << k;
        // Equal is allowed: a child killed before its first save leaves the round as it was.
        ASSERT_GE(round, lastRound) << "kill " << kill;
        lastRound = round;
    }
    EXPECT_GT(lastRound, 0); // the writer really got to write
    RecordProperty("rounds", lastRound);
    RecordProperty("killsWithTempFile", killsMidWrite);
    std::printf("%d kills, %d of them mid-write (a temporary file left), last whole round %d: every load whole\n",
                kKills, killsMidWrite, lastRound);
}

TEST(FilePreferencesPath, DefaultsToTheUserDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, relative and empty all fall
    // back to .local/share below HOME.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/frosting/prefs.json"},
        {nullptr, "/home/me", "/home/me/.local/share/frosting/prefs.json"},
        {"relative/ignored", "/home/me", "/home/me/.local/share/frosting/prefs.json"},
        {"", "/home/me", "/home/me/.local/share/frosting/prefs.json"},
    };
    // Copies the text, since the pointer from getenv may no longer be valid after setenv. An unset
    // variable stays distinct from an empty one.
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
    // The environment belongs to the whole process, so later tests would see the last case's
    // values. The loop uses EXPECT, which does not return early, so this is reached after a
    // mismatch too.
    put("XDG_DATA_HOME", oldXdg ? oldXdg->c_str() : nullptr);
    put("HOME", oldHome ? oldHome->c_str() : nullptr);
}
