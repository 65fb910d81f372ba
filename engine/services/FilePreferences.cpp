#include "engine/services/FilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SmallFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// far above any real save; a bigger file is not ours
constexpr size_t kMaxFileBytes = size_t(16) << 20;
// links followed before a path counts as a loop
constexpr int kMaxLinkHops = 16;
// copies of damaged files kept beside the save before the oldest name is reused
constexpr int kMaxDamagedCopies = 100;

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

bool WriteNewFile(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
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
    finalAttempt_ = true;
    PersistIfDirty();
}

std::string FilePreferences::TargetPath() const {
    std::string p = path_;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::error_code ec;
        fs::path to = fs::read_symlink(p, ec);
        if (ec)
            return p;
        p = to.is_absolute() ? to.string() : (fs::path(ParentDir(p)) / to).string();
    }
    return p;
}

bool FilePreferences::KeepCopy(const std::string& target, const std::string* text) {
    for (int i = 1; i <= kMaxDamagedCopies; ++i) {
        std::string copy = target + ".damaged" + (i == 1 ? std::string() : "-" + std::to_string(i));
        if (i == kMaxDamagedCopies)
            ::unlink(copy.c_str());
        struct stat st {};
        if (::lstat(copy.c_str(), &st) == 0)
            continue;
        // a second name for the same bytes costs nothing, whatever their size; the save later replaces only the
        // first name
        if (::link(target.c_str(), copy.c_str()) == 0 || (text && WriteNewFile(copy, *text))) {
            damagedCopy_ = copy;
            return true;
        }
        return false;
    }
    return false;
}

void FilePreferences::Load() {
    values_.clear();
    std::string target = TargetPath();
    // never blocks: a FIFO or a device at the path must not hold the game before its first frame
    std::string text, reason;
    SmallFileFault fault = ReadSmallFileOrFault(target, kMaxFileBytes, text, reason);
    if (fault == SmallFileFault::Missing)
        return;
    if (fault == SmallFileFault::CannotRead || fault == SmallFileFault::NotRegular) {
        Log::Error("Preferences file '" + path_ + "' " +
                   (fault == SmallFileFault::CannotRead ? "could not be read (" + reason + ")"
                                                        : std::string("is not a regular file")) +
                   "; progress is kept in memory only");
        memoryOnly_ = true;
        return;
    }
    bool tooBig = fault == SmallFileFault::TooLong;

    std::vector<DroppedKey> dropped;
    bool parsed = !tooBig && ParseSavedText(text, values_, dropped);
    droppedAtLoad_ = dropped;
    if (parsed && dropped.empty())
        return;
    if (!KeepCopy(target, tooBig ? nullptr : &text)) {
        // what cannot be kept must not be overwritten either
        Log::Error("Preferences file '" + path_ +
                   "' is damaged and no copy of it could be kept; progress is kept "
                   "in memory only");
        memoryOnly_ = true;
        return;
    }
    if (!parsed) {
        values_.clear();
        Log::Error("Preferences file '" + path_ + "' is damaged; starting with empty preferences (the damaged file " +
                   "is kept as '" + damagedCopy_ + "')");
        return;
    }
    for (const auto& d : dropped)
        Log::Error("Preferences file '" + path_ + "': " + d.Describe() +
                   "; that key is dropped (the file is kept as '" + damagedCopy_ + "')");
    dirty_ = true; // the good keys go back into a clean file
}

std::string FilePreferences::KeepDamagedCopy() {
    // the file is still as it was read: nothing is saved before the first frame ends
    if (damagedCopy_.empty() && !memoryOnly_)
        KeepCopy(TargetPath(), nullptr);
    return damagedCopy_;
}

bool FilePreferences::Persist() {
    if (memoryOnly_)
        return true;
    auto now = std::chrono::steady_clock::now();
    // a save that keeps failing is tried again after 1 s, 2 s, 4 s ... up to a minute, not every frame
    if (!finalAttempt_ && now < nextAttempt_)
        return false;
    ++saveAttempts_;
    if (WriteFile()) {
        failing_ = false;
        retryWait_ = std::chrono::milliseconds(0);
        return true;
    }
    retryWait_ = retryWait_.count() == 0 ? kFirstRetry : std::min(retryWait_ * 2, kLongestRetry);
    nextAttempt_ = now + retryWait_;
    return false;
}

bool FilePreferences::WriteFile() {
    std::string text = SavedText(values_, /*indented=*/true);
    // through a symbolic link to its target: the link stays a link
    std::string target = TargetPath();
    std::string dir = ParentDir(target);
    std::string tmp = target + ".tmp";
    auto fail = [&](const char* what) {
        int err = errno;
        if (!failing_)
            Log::Error("Preferences could not be saved to '" + path_ + "' (" + what + ": " + std::strerror(err) +
                       "); trying again later");
        failing_ = true;
        return false;
    };
    std::error_code ec;
    fs::create_directories(dir, ec);

    ::unlink(tmp.c_str()); // whatever a killed run left there, even a FIFO
    // the new text must be on disk before the rename makes it the file
    if (!WriteNewFile(tmp, text))
        return fail("write");
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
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
    return true;
}

} // namespace engine
