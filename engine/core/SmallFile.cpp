/*
 * Reads a whole file into a string under a byte limit and sorts failures into kinds of fault.
 * ReadSmallFileOrFault does the work: it opens the path, checks type and size, then reads in
 * chunks up to the end. The other two functions wrap it, one wording the fault as an error phrase,
 * the other reducing it to a bool.
 */
#include "engine/core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Exact multiples of a mebibyte are shortened, the rest stay in bytes: 4194304 gives "4 MiB",
// 1572864 gives "1572864 bytes".
std::string Size(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

SmallFileFault ReadSmallFileOrFault(const std::string& path, size_t maxBytes, std::string& text, std::string& reason) {
    text.clear();
    // opened without blocking: a FIFO with no writer would otherwise hold the game before its first frame
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return errno == ENOENT ? SmallFileFault::Missing : SmallFileFault::CannotRead;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer holds for the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SmallFileFault::NotRegular;
    }
    SmallFileFault fault =
        st.st_size < 0 || size_t(st.st_size) > maxBytes ? SmallFileFault::TooLong : SmallFileFault::None;
    char buf[8192];
    while (fault == SmallFileFault::None) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            fault = SmallFileFault::CannotRead;
        } else if (n == 0) {
            break;
        } else {
            // The text may pass the limit by up to one buffer and is kept on a fault, so callers
            // must go by the result.
            text.append(buf, size_t(n));
            // a file that grows while it is read stops at the bound all the same
            if (text.size() > maxBytes)
                fault = SmallFileFault::TooLong;
        }
    }
    ::close(fd);
    return fault;
}

bool ReadDataFile(const std::string& path, std::string& text) {
    std::string reason;
    return ReadSmallFileOrFault(path, size_t(1) << 30, text, reason) == SmallFileFault::None;
}

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    std::string reason;
    switch (ReadSmallFileOrFault(path, maxBytes, text, reason)) {
    case SmallFileFault::None:
        return true;
    case SmallFileFault::Missing:
    case SmallFileFault::CannotRead:
        error = "cannot be read (" + reason + ")";
        break;
    case SmallFileFault::NotRegular:
        error = "is not a regular file (a FIFO, a device or a folder)";
        break;
    case SmallFileFault::TooLong:
        error = "is longer than " + Size(maxBytes);
        break;
    }
    return false;
}

} // namespace engine
