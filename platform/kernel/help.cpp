// help.cpp - help keys: the page of a key under the installation's docs,
// shown by the help viewer (the user's browser; tests put their own).
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int browserViewer(const char *url) { return WDraw_OpenURL(url); }
Help_Viewer viewer = browserViewer;
}  // namespace

// A key is components of letters, digits, '_', '-' and '.' between '/'; no
// component is "." or "..", so a key never leaves the pages' directory.
bool goodKey(const std::string &key) {
    if (key.empty() || key.size() > 200 || key.front() == '/' || key.back() == '/') return false;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string::npos) end = key.size();
        std::string part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
        start = end + 1;
    }
    return true;
}

extern "C" void Help_Display(const char *key) {
    std::string k = key ? key : "";
    if (!goodKey(k)) query::kernel::raise(EX_CIO, "\"" + k.substr(0, 80) + "\" is not a help key");
    std::string file;
    for (const char *ext : {"", ".html", ".md", ".txt"}) {
        char *path = Fast_GetInstalSubDir(("data\\query\\docs\\" + k + ext).c_str());
        std::string p = path ? path : "";
        std::free(path);
        if (!p.empty() && Path_FileType(p.c_str()) == PATH_TYPE_REGULAR) {
            file = p;
            break;
        }
    }
    if (file.empty()) query::kernel::raise(EX_CIO, "there is no help for \"" + k + "\"");
    // A file: URL with the bytes that URLs cannot hold escaped.
    std::string url = "file://";
    for (unsigned char c : file) {
        if (c <= 32 || c >= 127 || c == '%' || c == '#' || c == '?') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            url += buf;
        } else {
            url += static_cast<char>(c);
        }
    }
    if (!viewer(url.c_str())) query::kernel::raise(EX_CIO, "the help page " + file + " cannot be shown");
}

extern "C" Help_Viewer Help_SetViewer(Help_Viewer v) {
    Help_Viewer old = viewer;
    viewer = v ? v : browserViewer;
    return old;
}
