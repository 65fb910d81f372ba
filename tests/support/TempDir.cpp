// Each build's tests write their files (screenshots, preferences, scripts) in a folder of their own, set before
// any test runs: two builds testing at once (a sanitizer build beside a normal one, two checkouts) never remove
// or read each other's files. A TEST_TMPDIR given from outside still wins.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kTestFolderSet = [] {
    const std::string dir = std::string(FROSTING_BINARY_DIR) + "/test-tmp";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec)
        ::setenv("TEST_TMPDIR", dir.c_str(), 0);
    return true;
}();

} // namespace
