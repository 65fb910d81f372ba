#include "engine/platform/native/NativePieces.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/CommandLine.h"
#include "engine/services/FilePreferences.h"

namespace engine {

std::unique_ptr<Preferences> NativePreferences(const AppOptions& options) {
    return std::make_unique<FilePreferences>(options.prefs.empty() ? FilePreferences::DefaultPath() : options.prefs);
}

namespace {

std::string Absolute(const char* dir) {
    // relative XDG paths are to be ignored
    return dir && dir[0] == '/' ? std::string(dir) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: a path from $HOME or an absolute one, in double quotes
std::string FromUserDirs(const std::string& home) {
    std::string config = Absolute(std::getenv("XDG_CONFIG_HOME"));
    if (config.empty() && !home.empty())
        config = home + "/.config";
    if (config.empty())
        return {};
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0 && !home.empty())
            value = home + value.substr(5);
        // only the desktop itself would be a strange place for pictures; a bare $HOME entry means none is set
        if (value.empty() || value[0] != '/' || value == home || value == home + "/")
            return {};
        return value;
    }
    return {};
}

bool WriteNew(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= size_t(n);
        }
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str()); // never half a picture
    return ok;
}

} // namespace

std::string PicturesFolder() {
    if (std::string dir = Absolute(std::getenv("XDG_PICTURES_DIR")); !dir.empty())
        return dir;
    std::string home = Absolute(std::getenv("HOME"));
    if (std::string dir = FromUserDirs(home); !dir.empty())
        return dir;
    return home.empty() ? std::string() : home + "/Pictures";
}

std::vector<std::string> SystemLanguages() {
    // the first one set decides, as it does for every program's messages ("C" among them: English)
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v)
            return {v};
    return {};
}

std::string KeepPhotoInPictures(const std::string& name, const std::string& png) {
    std::string folder = PicturesFolder();
    if (folder.empty()) {
        Log::Error("The photo could not be kept: no pictures folder (no home folder)");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 1; n <= 9999; ++n) {
        std::string path = folder + "/" + name + " " + std::to_string(n) + ".png";
        if (WriteNew(path, png))
            return path;
        if (errno != EEXIST)
            break;
    }
    Log::Error("The photo could not be kept in " + folder + " (" + std::strerror(errno) + ")");
    return {};
}

namespace {
// The folder of the running executable: the game ships its scenes/ and data/ beside it (a build folder has them
// too), so no path of the machine that built it is needed.
std::string Beside(const char* name) {
    // the executable does not move while it runs: its folder is looked up once
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : exe.parent_path();
    }();
    if (folder.empty())
        return name; // relative to the working folder
    return (folder / name).string();
}
} // namespace

std::vector<std::string> PlatformArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

DataPaths PlatformDataPaths() {
    return {Beside("scenes"), Beside("data"), Beside("assets")};
}

} // namespace engine

namespace engine {

BackendChoice ChooseBackend(const AppOptions& options) {
    if (options.headless)
        return {MakeHeadlessBackend(), HeadlessPlatform(options)};
    return {MakeWindowBackend(), DesktopPlatform(options)};
}

} // namespace engine
