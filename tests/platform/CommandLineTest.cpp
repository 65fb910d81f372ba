#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/platform/CommandLine.h"

namespace {

// A value each placeholder of the help text stands for.
std::string SampleFor(const std::string& placeholder) {
    if (placeholder == "S" || placeholder == "N")
        return "3";
    if (placeholder == "WxH")
        return "90x160";
    if (placeholder == "URL")
        return "http://127.0.0.1:9/";
    return "x";
}

// Every option the help lists is one the command line takes, with the value its line shows; so the help cannot
// name a flag that was renamed or dropped, and --help itself prints it.
TEST(CommandLineHelp, EveryListedOptionIsTaken) {
    std::istringstream help(engine::UsageText());
    std::string line;
    int options = 0;
    while (std::getline(help, line)) {
        if (line.rfind("  --", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string flag, next;
        words >> flag >> next;
        if (flag.back() == ',') // "--help, -h"
            flag.pop_back();
        std::vector<std::string> args = {flag};
        // a placeholder is in capitals ("FILE", "S"), the description starts in lower case
        const bool takesValue =
            next == "WxH" ||
            (!next.empty() && next.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
        if (takesValue)
            args.push_back(SampleFor(next));
        std::string error;
        auto parsed = engine::ParseCommandLine(args, error);
        if (flag == "--help") {
            EXPECT_FALSE(parsed);
            EXPECT_TRUE(error.empty()) << error;
        } else {
            EXPECT_TRUE(parsed) << line << ": " << error;
        }
        ++options;
    }
    EXPECT_GE(options, 14);
}

// The other way round: every flag the parser compares against has its line in the help (a new option that
// forgets its line fails here).
TEST(CommandLineHelp, EveryTakenOptionIsListed) {
    std::ifstream in(std::string(FROSTING_SOURCE_DIR) + "/engine/platform/CommandLine.cpp");
    ASSERT_TRUE(in);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string help = engine::UsageText();
    const std::regex flag(R"(a == "(--[a-z-]+)\")");
    int flags = 0;
    for (std::sregex_iterator it(source.begin(), source.end(), flag), end; it != end; ++it, ++flags) {
        const std::string name = (*it)[1].str();
        const bool listed = help.find("\n  " + name + " ") != std::string::npos ||
                            help.find("\n  " + name + ",") != std::string::npos; // "--help, -h"
        EXPECT_TRUE(listed) << name << " has no help line";
    }
    EXPECT_GE(flags, 14);
}

TEST(CommandLineHelp, UnknownOptionAndMissingValueAreErrors) {
    std::string error;
    EXPECT_FALSE(engine::ParseCommandLine({"--frost"}, error));
    EXPECT_EQ(error, "unknown option '--frost'");
    EXPECT_FALSE(engine::ParseCommandLine({"--script"}, error));
    EXPECT_EQ(error, "--script needs a value");
}

// Values a typing slip or a script's bug can give are refused by name, never taken as something else.
TEST(CommandLineValues, OddValuesAreRefusedNamingTheirOption) {
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds", "inf"},
        {"--seconds", "1e308"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--seed", "99999999999999999999999"},
        {"--seed", "-3"},
        {"--seed", " 7"},
        {"--size", "4294967836x960"},
        {"--size", "540x"},
        {"--size", "+540x960"},
        {"--size", "540x960x"},
        {"--scene", ""},
        {"--script", ""},
        {"--screenshot", ""},
        {"--log", ""},
        {"--size", "16384x16384", "--screenshot", "big.png"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(engine::ParseCommandLine(args, error)) << args[0] << " " << args[1];
        const std::string named = args.size() > 2 ? args[2] : args[0];
        EXPECT_EQ(error.rfind(named + " ", 0), 0u) << error;
    }
    std::string error;
    auto o =
        engine::ParseCommandLine({"--seconds", "604800", "--seed", "18446744073709551615", "--size", "16384x1"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->seed, 18446744073709551615ULL);
    EXPECT_EQ(o->width, 16384);
}

} // namespace

// The game itself, run headless, on files that would hold it for ever, sink it or fail only at its end: each is
// refused before the first frame with exit 2 and a message naming its option, or reported at the end.
TEST(CommandLineRun, FilesThatCannotBeReadOrWrittenAreRefusedUpFront) {
    const std::string dir = std::string(std::getenv("TEST_TMPDIR")) + "/files_refused/";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir + "folder && mkfifo " + dir + "fifo").c_str());
    struct Case {
        std::string args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--script " + dir + "fifo", 2, "--script "},
        {"--ad-sim " + dir + "fifo", 2, "--ad-sim "},
        {"--script /dev/zero", 2, "is not a regular file"},
        {"--ad-sim " + dir + "folder", 2, "is not a regular file"},
        {"--screenshot " + dir + "folder", 2, "--screenshot "},
        {"--screenshot " + dir + "missing/shot.png", 2, "there is no folder"},
        {"--log /dev/full", 1, "--log /dev/full: some lines could not be written"},
    };
    for (const Case& c : cases) {
        const std::string err = dir + "err";
        // a run that waited on the FIFO would be stopped by the time limit (exit 124)
        const std::string cmd = "timeout 60 " + std::string(FROSTING_BINARY_DIR) +
                                "/frosting --headless --seconds 0.1 --prefs " + dir + "prefs.json " + c.args +
                                " >/dev/null 2>" + err;
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args << ": " << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args << ": " << text;
    }
    std::system(("rm -rf " + dir).c_str());
}

// The game itself, run headless: a first scene missing from the build list stops the run with an error instead of
// playing an empty world to the end and reporting success.
TEST(CommandLineRun, AFirstSceneOutsideTheBuildListStopsTheRun) {
    struct Case {
        const char* scene;
        int exitCode;
    };
    const std::string dir = std::string(std::getenv("TEST_TMPDIR")) + "/";
    for (Case c : {Case{"MainMenu", 0}, Case{"NoSuchScene", 2}}) {
        const std::string err = dir + "first_scene_" + c.scene + ".err";
        const std::string cmd = std::string(FROSTING_BINARY_DIR) + "/frosting --headless --seconds 0.1 --scene " +
                                c.scene + " --prefs " + dir + "first_scene_prefs.json >/dev/null 2>" + err;
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << c.scene;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.scene << ": " << text;
        if (c.exitCode != 0) {
            EXPECT_NE(text.find("no scene 'NoSuchScene' in the build list"), std::string::npos) << text;
        }
        std::remove(err.c_str());
    }
    std::remove((dir + "first_scene_prefs.json").c_str());
}
