// paths.cpp - path names and directory walks.
#include "platform/kernel.h"
#include "platform/kernel.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Builds and takes apart path names as text, asks the system what a path is, and walks a
// directory's entries in sorted order. Results of type char * are strdup copies that the caller
// releases with free. Path_Lastname instead points into its argument, and the child walk returns
// pointers into the walk object, which stay valid until Path_Child_End deletes it.
char *dup(const std::string &s) { return strdup(s.c_str()); }

// Removes "." components, empty components and "dir/.." pairs.
std::string normalise(const std::string &path) {
    // Works on the text alone, without looking up symbolic links: "/a/./b//../c" collects a and b,
    // drops b at the "..", and gives "/a/c".
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            // A ".." with nothing left to drop is kept in a relative path ("../x" stays as it is)
            // but ignored in an absolute one, so "/.." gives "/".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else {
            parts.push_back(part);
        }
        i = j + 1;
    }
    if (parts.empty()) return absolute ? std::string(1, '/') : std::string(1, '.');
    std::string out;
    for (const std::string &part : parts) {
        if (absolute || !out.empty()) out.push_back('/');
        out.append(part);
    }
    return out;
}
} // namespace

struct Path_ChildWalk {
    std::vector<std::string> names;
    size_t next = 0;
};

extern "C" char *Path_Fullname(const char *path) {
    return query::kernel::guard<char *>("Path_Fullname", nullptr, [&]() -> char * {
        if (!path || !*path) return nullptr;
        std::string p = path;
        if (p[0] != '/') {
            std::vector<char> cwd(4096);
            if (!getcwd(cwd.data(), cwd.size())) return nullptr;
            p = std::string(cwd.data()) + "/" + p;
        }
        return dup(normalise(p));
    });
}

extern "C" char *Path_Append(const char *dir, const char *name) {
    return query::kernel::guard<char *>("Path_Append", nullptr, [&]() -> char * {
        if (!dir || !name) return nullptr;
        if (name[0] == '/') return dup(name);
        std::string d = dir;
        // An empty directory must not gain a slash, or a relative name would turn into an absolute
        // one.
        if (d.empty()) return dup(name);
        if (d.back() != '/') d += '/';
        return dup(d + name);
    });
}

extern "C" int Path_FileType(const char *path) {
    if (!path || !*path) return 0;
    struct stat st;
    // stat follows symbolic links, so a link reports its target's type; 0 stands for any failure,
    // 1 for something that exists but is neither file nor directory.
    if (stat(path, &st) != 0) return 0;
    if (S_ISREG(st.st_mode)) return PATH_TYPE_REGULAR;
    if (S_ISDIR(st.st_mode)) return PATH_TYPE_DIRECTORY;
    return 1;
}

extern "C" char *Path_Parent(const char *path) {
    return query::kernel::guard<char *>("Path_Parent", nullptr, [&]() -> char * {
        if (!path) return nullptr;
        std::string p = path;
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        // With trailing slashes gone, "/usr/lib/" gives "/usr", "/usr" gives "/" and "usr" gives
        // ".".
        auto slash = p.rfind('/');
        if (slash == std::string::npos) return dup(".");
        if (slash == 0) return dup("/");
        return dup(p.substr(0, slash));
    });
}

extern "C" const char *Path_Lastname(const char *path) {
    if (!path) return nullptr;
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

extern "C" const char *Path_Child_First(const char *dir, Path_ChildWalk **walk) {
    return query::kernel::guard<const char *>("Path_Child_First", nullptr, [&]() -> const char * {
        if (walk) *walk = nullptr;
        // The walk is handed over before the directory is opened, so the caller ends it with
        // Path_Child_End even when the result is null.
        auto *w = new Path_ChildWalk;
        *walk = w;
        if (!dir) return nullptr;
        DIR *d = opendir(dir);
        if (!d) return nullptr;
        while (struct dirent *e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            w->names.emplace_back(e->d_name);
        }
        closedir(d);
        // readdir gives no particular order; sorting makes the walk repeatable.
        std::sort(w->names.begin(), w->names.end());
        return Path_Child_Next(w);
    });
}

extern "C" const char *Path_Child_Next(Path_ChildWalk *walk) {
    if (!walk || walk->next >= walk->names.size()) return nullptr;
    return walk->names[walk->next++].c_str();
}

extern "C" void Path_Child_End(Path_ChildWalk *walk) { delete walk; }
