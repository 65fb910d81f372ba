#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/platform/native/NativePieces.h"
#include "engine/render/Screenshot.h"
#include "tests/support/Missing.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

/// The whole game's first round up to its result, then the camera button; a screenshot of that frame shows what
/// was on screen around the photo (the banner among it).
std::string FirstRoundWithAPhoto(const std::string& dir) {
    std::ifstream whole(ScenesDir() + "/WholeGame.script");
    std::string line, out;
    double result = -1;
    while (std::getline(whole, line)) {
        if (line.find("screenshot round1_result0.png") != std::string::npos) {
            result = std::stod(line.substr(3));
            break;
        }
        if (line.find("screenshot") == std::string::npos)
            out += line + "\n";
    }
    if (result < 0)
        return {};
    std::string at = "at " + std::to_string(result + 2.0);
    out += at + " tap @Comparison/Photo\n" + at + " screenshot " + dir + "/screen.png\n";
    std::string path = dir + "/photo.script";
    std::ofstream(path) << out;
    return path;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t At(int x, int y) const {
        const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

} // namespace

// The first round's result photographed twice from the same seed: the same bytes, 1080x1920 whatever the window,
// and not one pixel of the banner's colour, though the banner was on screen when the button was pressed.
TEST(CakePhoto, TheSameSeedGivesTheSameBytesWithNoAdInThem) {
    if (!fs::exists(AssetsDir() + "/atlas.json"))
        FROSTING_MISSING("the built atlas in " << AssetsDir());
    std::string dir = ::testing::TempDir() + "frosting_photos_" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string script = FirstRoundWithAPhoto(dir);
    ASSERT_FALSE(script.empty()) << "WholeGame.script has no round1_result0 screenshot to time the photo by";
    for (int run = 0; run < 2; ++run) {
        std::string prefs = dir + "/prefs" + std::to_string(run) + ".json";
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 XDG_PICTURES_DIR=" + dir + "/pictures " +
                          std::string(FROSTING_BINARY_DIR) + "/frosting --headless --seconds 240 --prefs " + prefs +
                          " --script " + script + " >" + dir + "/log" + std::to_string(run) + ".txt 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string first = ReadAll(dir + "/pictures/Frosting cake 1.png");
    std::string second = ReadAll(dir + "/pictures/Frosting cake 2.png");
    ASSERT_FALSE(first.empty()) << "no photo kept; see " << dir << "/log0.txt";
    EXPECT_TRUE(first == second) << "two photos of one seed differ";

    Pixels photo, screen;
    ASSERT_TRUE(ReadPng(dir + "/pictures/Frosting cake 1.png", photo.width, photo.height, photo.rgba));
    EXPECT_EQ(photo.width, 1080);
    EXPECT_EQ(photo.height, 1920);
    ASSERT_TRUE(ReadPng(dir + "/screen.png", screen.width, screen.height, screen.rgba));
    // the banner's own colour: the middle of the strip along the bottom edge, between its two words
    uint32_t banner = screen.At(screen.width / 2, screen.height - screen.width * 50 / 360 / 2);
    int bannerPixels = 0;
    for (int x = 0; x < screen.width; ++x)
        bannerPixels += screen.At(x, screen.height - 10) == banner;
    ASSERT_GT(bannerPixels, screen.width / 2) << "no banner on screen at the photo's moment: the check proves nothing";
    int found = 0;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            found += photo.At(x, y) == banner;
    EXPECT_EQ(found, 0) << "the banner's colour #" << std::hex << banner << " is in the photo";
    fs::remove_all(dir);
}

// Where the desktop keeps photos: the XDG setting, else the user-dirs file, else ~/Pictures; never over a photo.
TEST(CakePhoto, PicturesFolderFollowsTheDesktopsSettings) {
    std::string home = ::testing::TempDir() + "frosting_home_" + std::to_string(getpid());
    fs::remove_all(home);
    fs::create_directories(home + "/.config");
    auto keepEnv = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    auto saved = {std::pair{"HOME", keepEnv("HOME")}, std::pair{"XDG_PICTURES_DIR", keepEnv("XDG_PICTURES_DIR")},
                  std::pair{"XDG_CONFIG_HOME", keepEnv("XDG_CONFIG_HOME")}};
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* what;
        const char* pictures; ///< XDG_PICTURES_DIR, or null
        const char* userDirs; ///< the user-dirs.dirs line, or null
        std::string want;
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, home + "/Pictures"},
        {"the user-dirs file, from $HOME", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder"},
        {"the user-dirs file, absolute", nullptr, "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"the user-dirs file naming home itself", nullptr, "XDG_PICTURES_DIR=\"$HOME/\"", home + "/Pictures"},
        {"the variable first", "/tmp/somewhere", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/tmp/somewhere"},
        {"a relative variable is ignored", "relative/dir", nullptr, home + "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pictures)
            ::setenv("XDG_PICTURES_DIR", c.pictures, 1);
        else
            ::unsetenv("XDG_PICTURES_DIR");
        std::ofstream(home + "/.config/user-dirs.dirs")
            << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            << (c.userDirs ? c.userDirs : "") << "\n";
        EXPECT_EQ(PicturesFolder(), c.want);
    }

    // made when missing; a second photo takes the next number, a file already there is never written over
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove(home + "/.config/user-dirs.dirs");
    EXPECT_EQ(KeepPhotoInPictures("Frosting cake", "one"), home + "/Pictures/Frosting cake 1.png");
    std::ofstream(home + "/Pictures/Frosting cake 2.png") << "someone else's";
    EXPECT_EQ(KeepPhotoInPictures("Frosting cake", "two"), home + "/Pictures/Frosting cake 3.png");
    EXPECT_EQ(ReadAll(home + "/Pictures/Frosting cake 1.png"), "one");
    EXPECT_EQ(ReadAll(home + "/Pictures/Frosting cake 2.png"), "someone else's");
    EXPECT_EQ(ReadAll(home + "/Pictures/Frosting cake 3.png"), "two");

    for (const auto& [name, value] : saved)
        if (value.second)
            ::setenv(name, value.first.c_str(), 1);
        else
            ::unsetenv(name);
    fs::remove_all(home);
}
