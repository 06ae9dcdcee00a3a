// temp_dir.hpp - a temporary directory for one test, removed with everything
// in it when the test ends.
#ifndef QUERY_TESTS_SUPPORT_TEMP_DIR_HPP
#define QUERY_TESTS_SUPPORT_TEMP_DIR_HPP

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/querytestXXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    // The path of `name` in the directory.
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    // Writes `text` into `name` (its folders made); returns its path.
    std::string file(const std::string &name, const std::string &text) const {
        auto p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // What `name` holds ("" when it cannot be read).
    std::string read(const std::string &name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace testsupport

#endif
