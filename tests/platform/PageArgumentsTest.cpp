#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PageArguments.h"

namespace {

using Args = std::vector<std::string>;

// What a page address turns into, and how many of its parameters are left out (each with its reason).
TEST(PageArguments, TakesOnlyKnownOptionsWithGoodValues) {
    struct Case {
        const char* query;
        Args args;
        size_t ignored;
    };
    const Case cases[] = {
        {"", {}, 0},
        {"?", {}, 0},
        {"?seed=7&fast=30", {"--seed", "7", "--fast", "30"}, 0},
        {"script=WholeGame.script", {"--script", "/scripts/WholeGame.script"}, 0},
        {"?ad-sim=AdTour.adsim&level=3&scene=DollCakeGamePlay&seconds=12.5",
         {"--ad-sim", "/scripts/AdTour.adsim", "--level", "3", "--scene", "DollCakeGamePlay", "--seconds", "12.5"},
         0},
        // a tracking tag a site adds, an empty pair, a repeat: the rest still plays
        {"?fbclid=abc&&seed=1&seed=2", {"--seed", "1"}, 2},
        // values the command line refuses drop only themselves
        {"?seed=-1&fast=0&fast2=1&level=x&seconds=nan&fast=99999&seed=12", {}, 7},
        // nothing that sends, writes or reads anything outside the page
        {"?ad-server=http://evil.example/&prefs=/etc/passwd&log=x&analytics=y&headless=1", {}, 5},
        {"?scene=Main%20Menu", {}, 1},
        {"?seed=%3", {}, 1}, // a cut-off escape
        {"?seed=%34%32", {"--seed", "42"}, 0},
    };
    for (const Case& c : cases) {
        auto got = engine::ReadPageArguments(c.query);
        EXPECT_EQ(got.args, c.args) << c.query;
        EXPECT_EQ(got.ignored.size(), c.ignored) << c.query;
    }
}

// A file the page fetched is named, never pathed: no folder, no way out of the page's own scripts/ folder.
TEST(PageArguments, FileNamesArePlainNamesWithTheirKind) {
    const char* refused[] = {"../prefs.script", "/etc/x.script", "a/b.script",         "..%2Fx.script",
                             "%2e%2e/x.script", ".script",       "x.script/",          "x.adsim",
                             "x.script%00.png", "x y.script",    "WholeGame.script.gz"};
    for (const char* name : refused) {
        auto got = engine::ReadPageArguments(std::string("script=") + name);
        EXPECT_TRUE(got.args.empty()) << name;
        ASSERT_EQ(got.ignored.size(), 1u) << name;
    }
    EXPECT_TRUE(engine::IsPageFileName("Doll-Cake_0.script", ".script"));
    EXPECT_FALSE(engine::IsPageFileName(std::string(61, 'a') + ".script", ".script")); // longer than any we ship
    // the log shows a short, printable piece of what the address carried
    auto got = engine::ReadPageArguments("script=" + std::string(500, 'x') + "%0A.script");
    ASSERT_EQ(got.ignored.size(), 1u);
    EXPECT_LT(got.ignored[0].size(), 200u);
    EXPECT_EQ(got.ignored[0].find('\n'), std::string::npos);
}

} // namespace
