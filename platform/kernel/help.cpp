// help.cpp - help texts: the installation's HTML pages, shown by a viewer
// that tests may replace (the default one opens the user's browser).
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int browserViewer(const char *url) { return WDraw_OpenURL(url); }
Help_Viewer viewer = browserViewer;
}  // namespace

extern "C" void Help_Display(const char *key) {
    std::string name = key ? key : "";
    auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name.find("..") != std::string::npos)
        query::kernel::raise(EX_CIO, "no help text for \"" + std::string(key ? key : "") + "\"");
    char *path = Fast_GetInstalSubDir(("data\\query\\help\\" + name + ".html").c_str());
    std::string file = path ? path : "";
    std::free(path);
    if (file.empty() || Path_FileType(file.c_str()) != PATH_TYPE_REGULAR)
        query::kernel::raise(EX_CIO, "no help text for \"" + std::string(key) + "\" (" + file + " is missing)");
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
