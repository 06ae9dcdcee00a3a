// help.cpp - help keys: the page of a key under the installation's docs, shown
// by the help viewer.
#include "platform/kernel.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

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
        std::string relative = "data\\query\\docs\\" + key + ext;
        char *full = Fast_GetInstalSubDir(relative.c_str());
        std::string path = full ? full : "";
        std::free(full);
        if (!path.empty() && Path_FileType(path.c_str()) == PATH_TYPE_REGULAR) return path;
    }
    return "";
}

}  // namespace

extern "C" void Help_Display(const char *key) {
    std::string k = key ? key : "";
    if (!goodKey(k)) query::kernel::raise(EX_CIO, "\"" + k.substr(0, 80) + "\" is not a help key");
    std::string page = pageOf(k);
    if (page.empty()) query::kernel::raise(EX_CIO, "there is no help for \"" + k + "\"");
    const char *option = Fast_GetStringOption("QUERY_HELP_VIEWER");
    std::string viewer = option && *option ? option : "xdg-open";
    // The shell only starts the viewer in the background and ends: both names
    // reach the viewer as arguments, never as shell text.
    const char *argv[] = {"/bin/sh", "-c", "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &", viewer.c_str(),
                          page.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char **>(argv), environ);
    if (rc != 0) query::kernel::raise(EX_CIO, "cannot start the help viewer: " + std::string(std::strerror(rc)));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
