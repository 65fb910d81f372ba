#include "engine/core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Size(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    // opened without blocking: a FIFO with no writer would otherwise hold the game before its first frame
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "is not a regular file (a FIFO, a device or a folder)";
        return false;
    }
    if (st.st_size < 0 || size_t(st.st_size) > maxBytes) {
        ::close(fd);
        error = "is longer than " + Size(maxBytes);
        return false;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, size_t(n));
        // a file that grows while it is read stops at the bound all the same
        if (text.size() > maxBytes) {
            ::close(fd);
            error = "is longer than " + Size(maxBytes);
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace engine
