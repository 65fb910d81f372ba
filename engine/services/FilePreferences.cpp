#include "engine/services/FilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// far above any real save; a bigger file is not ours
constexpr long kMaxFileBytes = 16L << 20;

std::string ParentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

std::string FilePreferences::DefaultPath() {
    // relative XDG paths are to be ignored
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/frosting/prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/frosting/prefs.json";
    return "prefs.json";
}

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
    Load();
}

FilePreferences::~FilePreferences() {
    PersistIfDirty();
}

void FilePreferences::Load() {
    values_.clear();
    FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT)
            Log::Error("Preferences file '" + path_ + "' could not be read (" + std::strerror(errno) +
                       "); starting with empty preferences");
        return;
    }
    std::string text;
    char buf[8192];
    size_t n;
    bool tooBig = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        if (long(text.size()) > kMaxFileBytes) {
            tooBig = true;
            break;
        }
    }
    bool readError = std::ferror(f) != 0;
    std::fclose(f);

    bool ok = !tooBig && !readError;
    std::map<std::string, int, std::less<>> loaded;
    if (ok) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        ok = doc.is_object();
        if (ok) {
            for (auto it = doc.begin(); it != doc.end() && ok; ++it) {
                const auto& v = it.value();
                if (v.is_number_unsigned()) {
                    ok = v.get<uint64_t>() <= uint64_t(INT_MAX);
                } else if (v.is_number_integer()) {
                    int64_t i = v.get<int64_t>();
                    ok = i >= INT_MIN && i <= INT_MAX;
                } else {
                    ok = false;
                }
                if (ok)
                    loaded.emplace(it.key(), int(v.get<int64_t>()));
            }
        }
    }
    if (!ok) {
        Log::Error("Preferences file '" + path_ + "' is damaged; starting with empty preferences");
        return;
    }
    values_ = std::move(loaded);
}

bool FilePreferences::Persist() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        doc[key] = value;
    // keys are text; a byte sequence that is not UTF-8 is written as U+FFFD rather than losing the save
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string dir = ParentDir(path_);
    std::string tmp = path_ + ".tmp";
    auto fail = [&](const char* what) {
        int err = errno;
        if (!failing_)
            Log::Error("Preferences could not be saved to '" + path_ + "' (" + what + ": " + std::strerror(err) + ")");
        failing_ = true;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("open");
    // the new text must be on disk before the rename makes it the file
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        bool r = fail("write");
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    if (::close(fd) != 0) {
        bool r = fail("close");
        ::unlink(tmp.c_str());
        return r;
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        bool r = fail("rename");
        ::unlink(tmp.c_str());
        return r;
    }
    // and the rename itself must survive a power cut
    int dfd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    failing_ = false;
    return true;
}

} // namespace engine
