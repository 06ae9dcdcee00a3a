// files.cpp - reading whole installation and configuration files safely.
//
// Dictionaries, font metrics and prologs are read whole. A name that points
// at a device, a pipe or a directory (/dev/zero, a FIFO that never ends)
// would read forever or block: only regular files are read, and only up to
// a size the caller gives.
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

const char *readResultText(ReadResult r) {
    switch (r) {
    case ReadResult::ok: return "read";
    case ReadResult::missing: return "it cannot be opened";
    case ReadResult::notRegular: return "it is not a regular file";
    case ReadResult::tooLarge: return "it is too large";
    case ReadResult::failed: return "it cannot be read";
    }
    return "it cannot be read";
}

}  // namespace query::kernel
