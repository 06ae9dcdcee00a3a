// ps_check.h - helpers of the report tests: rendering PostScript and EPS
// files with Ghostscript, reading files and counting DSC comments.
#ifndef QUERY_TESTS_REPORT_PS_CHECK_H
#define QUERY_TESTS_REPORT_PS_CHECK_H

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pscheck {

inline std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

inline int countLinesStartingWith(const std::string &text, const std::string &prefix) {
    int n = 0;
    for (auto &l : lines(text))
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

inline std::string shellQuote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Rendered {
    int status = -1;
    std::string errors; // Ghostscript's standard error
    int pages = 0;      // PNG files written
};

// Renders `file` with Ghostscript (safe mode, 60 dpi) into PNG pages beside
// it and reports the exit status, the error stream and the page count.
inline Rendered render(const std::string &file) {
    namespace fs = std::filesystem;
    Rendered r;
    fs::path dir = fs::path(file).parent_path() / (fs::path(file).filename().string() + ".png.d");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string err = (dir / "stderr.txt").string();
    std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 -sOutputFile=" +
                      shellQuote((dir / "p%d.png").string()) + " " + shellQuote(file) + " >/dev/null 2>" +
                      shellQuote(err);
    int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = readFile(err);
    for (auto &e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") ++r.pages;
    return r;
}

// Renders and checks that Ghostscript accepted the file; gives the page count.
inline int expectRenders(const std::string &file) {
    Rendered r = render(file);
    EXPECT_EQ(r.status, 0) << file << "\n" << r.errors;
    EXPECT_EQ(r.errors.find("Error"), std::string::npos) << file << "\n" << r.errors;
    return r.pages;
}

// DSC structure of a document: version line, %%Pages (atend) and in the
// trailer equal to the %%Page comments, %%EOF last. Gives the page count.
inline int expectDocumentStructure(const std::string &text) {
    auto ls = lines(text);
    EXPECT_FALSE(ls.empty());
    if (ls.empty()) return 0;
    EXPECT_EQ(ls.front().rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_EQ(ls.back(), "%%EOF");
    int pages = countLinesStartingWith(text, "%%Page: ");
    EXPECT_EQ(countLinesStartingWith(text, "%%Pages: (atend)"), 1);
    EXPECT_NE(text.find("%%Trailer\n%%Pages: " + std::to_string(pages) + "\n"), std::string::npos);
    // Comment lines hold no control characters (a line end would end them).
    for (auto &l : ls)
        for (char c : l) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 && c != '\t') << l;
    return pages;
}

} // namespace pscheck

#endif
