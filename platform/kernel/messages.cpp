// messages.cpp - the message dictionary of the "query" domain.
//
// A missing or malformed dictionary never loses a diagnostic: a key the
// dictionary lacks formats as the key followed by its arguments.
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>

namespace {
// The largest dictionary read: far above any real one (a few KiB), far below
// what would exhaust memory.
constexpr size_t kDictionaryLimit = 16u << 20;

struct Dictionary {
    bool loaded = false;
    bool fromFile = false;
    std::unordered_map<std::string, std::string> entries;
};

Dictionary &dict() {
    static Dictionary d;
    return d;
}

// Turns the two-character escape "\n" into a line end and "\\" into one
// backslash; everything else stays.
std::string unescape(const std::string &raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            if (raw[i + 1] == 'n') { out += '\n'; ++i; continue; }
            if (raw[i + 1] == 't') { out += '\t'; ++i; continue; }
            if (raw[i + 1] == '\\') { out += '\\'; ++i; continue; }
        }
        out += raw[i];
    }
    return out;
}

void load() {
    Dictionary &d = dict();
    if (d.loaded) return;
    d.loaded = true;
    d.entries.clear();
    std::string path;
    const char *opt = Fast_GetStringOption("QUERY_DICTIONARY");
    const bool chosen = opt && *opt;
    if (chosen) {
        path = opt;
    } else {
        char *p = Fast_GetInstalSubDir("data\\query\\messages\\query.dic");
        path = p;
        std::free(p);
    }
    std::string text;
    const query::kernel::ReadResult read = query::kernel::readRegularFile(path.c_str(), kDictionaryLimit, text);
    if (read != query::kernel::ReadResult::ok) {
        // A dictionary the user chose and that cannot be read is said once
        // for each name chosen (in words of its own: there is no dictionary to take them from);
        // every message then shows as its key and arguments.
        static std::set<std::string> warned;
        if (chosen && warned.insert(path).second) {
            std::fprintf(stderr, "Warning: the message dictionary \"%s\" (QUERY_DICTIONARY) is not read: %s; messages show their keys.\n",
                         path.c_str(), query::kernel::readResultText(read));
        }
        return;
    }
    std::string line;
    auto takeLine = [&]() {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') {
            auto tab = line.find('\t');
            // A line without a tab is malformed: skip it, keep the others.
            if (tab != std::string::npos && tab > 0)
                d.entries[line.substr(0, tab)] = unescape(line.substr(tab + 1));
        }
        line.clear();
    };
    for (char c : text) {
        if (c == '\n')
            takeLine();
        else if (c != 0)
            line += c;
    }
    takeLine();
    d.fromFile = true;
}

std::string &result() {
    static std::string r;
    return r;
}
}  // namespace

extern "C" int Msg_MessagesLoad(void *, const char *) {
    load();
    return dict().fromFile ? 1 : 0;
}

extern "C" int Dic_Load(void *context, const char *domain) { return Msg_MessagesLoad(context, domain); }

extern "C" void Msg_Unload(void) {
    dict().loaded = false;
    dict().fromFile = false;
    dict().entries.clear();
}

extern "C" int Dic_Has(const char *key) {
    load();
    return key && dict().entries.count(key) ? 1 : 0;
}

extern "C" const char *Dic_Get(void *, const char *key) {
    load();
    if (!key) return "";
    auto it = dict().entries.find(key);
    if (it == dict().entries.end()) {
        // Keep the key alive in the table so the pointer stays valid.
        return dict().entries.emplace(std::string("\x01") + key, key).first->second.c_str();
    }
    return it->second.c_str();
}

extern "C" const char *Msg_Get(void *, const char *key, const char **args, int count) {
    load();
    std::string &out = result();
    out.clear();
    if (count < 0) count = 0;
    auto arg = [&](int i) -> const char * {
        return (args && i < count && args[i]) ? args[i] : "";
    };
    auto it = key ? dict().entries.find(key) : dict().entries.end();
    if (!key || it == dict().entries.end()) {
        out = key ? key : "(no key)";
        for (int i = 0; i < count; ++i) {
            out += ' ';
            out += arg(i);
        }
        return out.c_str();
    }
    const std::string &text = it->second;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == '%') { out += '%'; ++i; continue; }
            if (n >= '1' && n <= '9') { out += arg(n - '1'); ++i; continue; }
        }
        out += text[i];
    }
    return out.c_str();
}
