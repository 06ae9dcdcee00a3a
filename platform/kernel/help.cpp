// help.cpp - help keys: the page of a key under the installation's docs,
// shown by the help viewer: the program named by the option QUERY_HELP_VIEWER
// when it is set, else the user's browser through the browser the window
// toolkit sets; tests put their own viewer. A viewer that cannot show the
// page (a program that is not there, no browser) is an error the caller shows
// (a box while a window system shows boxes, else standard error), also when
// the browser says so only after it was started.
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/kernel/messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The program a shell would run for `program`: the name itself when it has
// a '/', else its first executable file along PATH; "" when there is none.
std::string programPath(const std::string &program) {
    auto runnable = [](const std::string &path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos) return runnable(program) ? program : "";
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (runnable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

// Starts the configured viewer in the background with the page's path as its
// one argument: both names reach the viewer as arguments, never as shell text.
// A viewer that is not there is said now (the shell in the background would
// say it to nobody).
bool startViewerProgram(const std::string &program, const std::string &page) {
    const std::string path = programPath(program);
    if (path.empty())
        query::kernel::raise(EX_CIO,
                             query::message("query:HelpViewerMissing", {program, page, std::strerror(ENOENT)}));
    const char *argv[] = {"/bin/sh",    "-c",         "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &",
                          path.c_str(), page.c_str(), nullptr};
    const query::kernel::ProcessEnd end = query::kernel::runProcess(const_cast<char **>(argv), false, false);
    if (!end.started)
        query::kernel::raise(EX_CIO, query::message("query:HelpViewerMissing",
                                                    {program, page, std::string(std::strerror(end.failure))}));
    return true;
}

Help_Viewer browser = nullptr; // set by the window toolkit
Help_Viewer viewer = nullptr;  // NULL: the default (option program, else browser)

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

std::string pageOf(const std::string &key) {
    for (const char *ext : {"", ".html", ".md", ".txt"}) {
        std::unique_ptr<char, void (*)(void *)> full(
            Fast_GetInstalSubDir(("data\\query\\docs\\" + key + ext).c_str()), std::free);
        std::string path = full ? full.get() : "";
        if (!path.empty() && Path_FileType(path.c_str()) == PATH_TYPE_REGULAR) return path;
    }
    return "";
}

// A file: URL with the bytes that URLs cannot hold escaped.
std::string fileUrl(const std::string &file) {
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
    return url;
}

} // namespace

extern "C" void Help_Display(const char *key) {
    std::string k = key ? key : "";
    if (!goodKey(k)) query::kernel::raise(EX_CIO, "\"" + k.substr(0, 80) + "\" is not a help key");
    std::string file = pageOf(k);
    if (file.empty()) query::kernel::raise(EX_CIO, "there is no help for \"" + k + "\"");
    if (viewer) {
        if (!viewer(fileUrl(file).c_str()))
            query::kernel::raise(EX_CIO, query::message("query:HelpCannotShow", {file}));
        return;
    }
    const char *option = Fast_GetStringOption("QUERY_HELP_VIEWER");
    if (option && *option) {
        startViewerProgram(option, file);
        return;
    }
    if (!browser || !browser(fileUrl(file).c_str()))
        query::kernel::raise(EX_CIO, query::message("query:HelpNoBrowser", {file}));
}

extern "C" int Help_TryDisplay(const char *key) {
    return query::kernel::guardedStatus([&] { Help_Display(key); });
}

void query::kernel::setBrowser(Help_Viewer b) noexcept { browser = b; }

void query::kernel::browserFailed(const char *url, const char *reason) noexcept {
    query::kernel::guard("Help_Display", [&] {
        std::string page = url ? url : "";
        if (page.rfind("file://", 0) == 0) page.erase(0, 7);
        Query_DisplayError(query::message("query:HelpBrowserFailed", {page, reason ? reason : ""}).c_str());
    });
}

extern "C" Help_Viewer Help_SetViewer(Help_Viewer v) {
    Help_Viewer old = viewer;
    viewer = v;
    return old;
}
