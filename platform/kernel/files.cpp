// files.cpp - reading whole installation and configuration files safely.
//
// Dictionaries, font metrics and prologs are read whole. A name that points
// at a device, a pipe or a directory (/dev/zero, a FIFO that never ends)
// would read forever or block: only regular files are read, and only up to
// a size the caller gives.
//
// Inputs a user names (a CQL text, a table file, standard input) may also be
// pipes or a terminal, read up to a cap; other devices, sockets and
// directories are refused without reading them.
#include "platform/kernel.hpp"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace query::kernel {

ReadResult readRegularFile(const char *path, size_t limit, std::string &out) {
    out.clear();
    if (!path || !*path) return ReadResult::missing;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadResult::missing;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ReadResult::failed;
    if (!S_ISREG(st.st_mode)) return ReadResult::notRegular;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return ReadResult::tooLarge;
    try {
        out.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc &) {
        return ReadResult::failed;
    }
    // A file that grows while it is read is read up to its size at the
    // start, so never beyond the limit.
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return ReadResult::failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return ReadResult::ok;
}

ReadResult checkUserInput(int fd, size_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ReadResult::failed;
    if (S_ISREG(st.st_mode))
        return st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit ? ReadResult::tooLarge
                                                                                     : ReadResult::ok;
    if (S_ISFIFO(st.st_mode)) return ReadResult::ok;
    if (S_ISCHR(st.st_mode)) return ::isatty(fd) ? ReadResult::ok : ReadResult::device;
    if (S_ISBLK(st.st_mode)) return ReadResult::device;
    return ReadResult::notRegular;
}

int openUserInput(const char *path, size_t limit, ReadResult &why) {
    why = ReadResult::missing;
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // A named pipe is opened waiting for its writer, as the user asked; any
    // other name without waiting (a device could block on open).
    struct stat st {};
    const bool fifo = ::stat(path, &st) == 0 && S_ISFIFO(st.st_mode);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK));
    if (fd < 0) return -1;
    why = checkUserInput(fd, limit);
    if (why != ReadResult::ok) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

ReadResult readUserInput(int fd, size_t limit, std::string &out) {
    out.clear();
    const ReadResult checked = checkUserInput(fd, limit);
    if (checked != ReadResult::ok) return checked;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return ReadResult::failed;
        }
        if (n == 0) return ReadResult::ok;
        if (static_cast<size_t>(n) > limit - out.size()) {
            out.clear();
            return ReadResult::tooLarge;
        }
        try {
            out.append(buf, static_cast<size_t>(n));
        } catch (const std::bad_alloc &) {
            out.clear();
            return ReadResult::failed;
        }
    }
}

ReadResult readUserFile(const char *path, size_t limit, std::string &out) {
    out.clear();
    ReadResult why = ReadResult::missing;
    const int fd = openUserInput(path, limit, why);
    if (fd < 0) return why;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readUserInput(fd, limit, out);
}

const char *readResultText(ReadResult r) {
    switch (r) {
    case ReadResult::ok: return "read";
    case ReadResult::missing: return "it cannot be opened";
    case ReadResult::notRegular: return "it is not a regular file";
    case ReadResult::device: return "it is a device, not a file";
    case ReadResult::tooLarge: return "it is too large";
    case ReadResult::failed: return "it cannot be read";
    }
    return "it cannot be read";
}

} // namespace query::kernel
