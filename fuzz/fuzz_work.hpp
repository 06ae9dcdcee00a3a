// fuzz_work.hpp - the work directory of a fuzz target: a directory of its own
// under the temporary directory, made once, so that the files a target writes
// (and those its texts load) never meet another target's.
#ifndef QUERY_FUZZ_WORK_HPP
#define QUERY_FUZZ_WORK_HPP

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline const std::string &workDirectory(const char *target) {
    static std::string dir = [target] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + target + ".XXXXXX";
        if (!mkdtemp(pattern.data())) __builtin_trap();
        return pattern;
    }();
    return dir;
}

inline void writeFile(const std::string &path, const void *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    if (std::fclose(f) != 0) __builtin_trap();
}

} // namespace fuzz

#endif
