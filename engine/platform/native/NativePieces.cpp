#include "engine/platform/native/NativePieces.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/CommandLine.h"
#include "engine/services/FilePreferences.h"

namespace engine {

std::unique_ptr<Preferences> NativePreferences(const AppOptions& options) {
    return std::make_unique<FilePreferences>(options.prefs.empty() ? FilePreferences::DefaultPath() : options.prefs);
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
