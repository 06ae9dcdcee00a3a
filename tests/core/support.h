// support.h - helpers of the binding tests: a recorder of what the library
// shows, and temporary files.
#ifndef QUERY_TESTS_CORE_SUPPORT_H
#define QUERY_TESTS_CORE_SUPPORT_H

#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// One recorded message. The Recorder's joiners read kind 0 as an error, 1 as a warning and 2 as an
// info.
struct Shown {
    int kind;
    std::string text;
};

// One list serves the whole program, since the callback is a plain function with no object to
// write to.
inline std::vector<Shown> &shown() {
    static std::vector<Shown> s;
    return s;
}

inline void record(int kind, const char *text) { shown().push_back({kind, text ? text : ""}); }

// Installs the recorder for the life of the object.
struct Recorder {
    Recorder() {
        shown().clear();
        Query_SetErrorCallback(record);
    }
    // Sets the callback to null instead of restoring an earlier one, so two recorders must not
    // overlap: the end of one stops the recording of both.
    ~Recorder() { Query_SetErrorCallback(nullptr); }
    const std::vector<Shown> &all() const { return shown(); }
    // Ends each text with a bar: errors "a" and "b" give "a|b|", and no errors give "".
    std::string errors() const {
        std::string s;
        for (auto &x : shown())
            if (x.kind == 0) s += x.text + "|";
        return s;
    }
    std::string warnings() const {
        std::string s;
        for (auto &x : shown())
            if (x.kind == 1) s += x.text + "|";
        return s;
    }
    std::string infos() const {
        std::string s;
        for (auto &x : shown())
            if (x.kind == 2) s += x.text + "|";
        return s;
    }
};

// Takes over a malloc'ed text: copies it, then frees it.
inline std::string take(char *s) {
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

} // namespace testsupport

#endif
