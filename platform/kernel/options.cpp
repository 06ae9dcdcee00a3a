// options.cpp - the option store and the installation directory.
//
// Options the host sets win over the environment. The installation root is
// QUERY_HOME when set, else found next to the loaded library (the build tree,
// or <prefix>/share/libquery after an install), else the root compiled in.
#include "platform/kernel.h"
#include "platform/kernel.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#ifndef QUERY_BUILD_ROOT
#define QUERY_BUILD_ROOT "."
#endif
#ifndef QUERY_INSTALL_ROOT
#define QUERY_INSTALL_ROOT "/usr/local/share/libquery"
#endif

namespace {
std::map<std::string, std::string> &hostOptions() {
    static std::map<std::string, std::string> options;
    return options;
}

bool isDir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string findRoot() {
    if (const char *home = Fast_GetStringOption("QUERY_HOME"); home && *home) return home;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&findRoot), &info) && info.dli_fname) {
        std::string lib = info.dli_fname;
        auto slash = lib.rfind('/');
        std::string dir = slash == std::string::npos ? "." : lib.substr(0, slash);
        if (isDir(dir + "/data/query")) return dir;
        if (isDir(dir + "/../share/libquery/data/query")) return dir + "/../share/libquery";
    }
    if (isDir(std::string(QUERY_INSTALL_ROOT) + "/data/query")) return QUERY_INSTALL_ROOT;
    return QUERY_BUILD_ROOT;
}

std::string &root() {
    static std::string value;
    return value;
}
} // namespace

extern "C" const char *Fast_GetStringOption(const char *name) {
    if (!name) return nullptr;
    auto &options = hostOptions();
    auto it = options.find(name);
    if (it != options.end()) return it->second.c_str();
    return std::getenv(name);
}

extern "C" void Fast_SetStringOption(const char *name, const char *value) {
    if (!name) return;
    if (value) hostOptions()[name] = value;
    else
        hostOptions().erase(name);
    if (std::strcmp(name, "QUERY_HOME") == 0) root().clear();
    if (std::strcmp(name, "QUERY_DICTIONARY") == 0) Msg_Unload();
}

extern "C" const char *Fast_GetInstalDir(void) {
    return query::kernel::guard<const char *>("Fast_GetInstalDir", "", [&]() -> const char * {
        // Re-read QUERY_HOME each time so a changed environment is seen.
        root() = findRoot();
        return root().c_str();
    });
}

extern "C" char *Fast_GetInstalSubDir(const char *relative) {
    return query::kernel::guard<char *>("Fast_GetInstalSubDir", nullptr, [&]() -> char * {
        std::string path = Fast_GetInstalDir();
        std::string rel = relative ? relative : "";
        for (char &c : rel)
            if (c == '\\') c = '/';
        if (!rel.empty() && rel.front() != '/') path += '/';
        path += rel;
        return strdup(path.c_str());
    });
}
