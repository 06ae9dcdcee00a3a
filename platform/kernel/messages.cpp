// messages.cpp - the message dictionary of the "query" domain, keyed
// messages, the pending-message list of a run and the displays.
//
// A missing or malformed dictionary never loses a diagnostic: a key the
// dictionary lacks formats as the key followed by its arguments.
//
// In collecting mode a run's messages gather in one buffer of 1025 bytes: at
// most ten texts, each followed by a blank-line gap, and a truncation notice
// that always fits after them. The texts of a failure that stops the run (the
// failure itself and the stop notice) are always kept: earlier texts make
// room for them. A list that holds an error is shown as an error.
//
// In mode 0 every text is shown at once, errors through the error display, so
// that a host learns which texts are errors.
//
// The kernel sits below the CQL engine and the window toolkit: the source
// coordinate of a diagnostic comes from the coordinate source the engine
// sets, and the message boxes from the box the toolkit sets (without one,
// the texts go to the standard streams as the toolkit's own fallback writes
// them).
#include "platform/kernel/messages.h"

#include "platform/kernel.h"
#include "platform/kernel.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
// The largest dictionary read: far above any real one (a few KiB), far below
// what would exhaust memory.
constexpr size_t kDictionaryLimit = query::kernel::kInstalledFileLimit;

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
            if (raw[i + 1] == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (raw[i + 1] == 't') {
                out += '\t';
                ++i;
                continue;
            }
            if (raw[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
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
            std::fprintf(
                stderr,
                "error: the message dictionary \"%s\" (QUERY_DICTIONARY) is not read: %s; messages show their keys.\n",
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
            if (tab != std::string::npos && tab > 0) d.entries[line.substr(0, tab)] = unescape(line.substr(tab + 1));
        }
        line.clear();
    };
    for (char c : text) {
        if (c == '\n') takeLine();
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

// The messages formatted since the last display, with their keys, so that a
// display can name the key of the text it shows (the earliest of them that
// the text holds). The diagnostic frame around a message ("Error at line 1,
// column 2: ...") is not recorded: the key is the message's, not the frame's.
// A run shows at most a few texts at a time; the oldest entries go first.
constexpr size_t kRecentKeys = 32;
struct Formatted {
    std::string key;
    std::string text;
};
std::vector<Formatted> &recent() {
    static std::vector<Formatted> r;
    return r;
}

void remember(const char *key, const std::string &text) {
    if (!key || text.empty() || !std::strcmp(key, "query:CqlMsgCoord") || !std::strcmp(key, "query:CqlMsgNocoord"))
        return;
    std::vector<Formatted> &r = recent();
    if (r.size() >= kRecentKeys) r.erase(r.begin());
    r.push_back(Formatted{key, text});
}
} // namespace

extern "C" int Msg_MessagesLoad(void *, const char *) {
    return query::kernel::guard<int>("Msg_MessagesLoad", 0, [&]() -> int {
        load();
        return dict().fromFile ? 1 : 0;
    });
}

extern "C" int Dic_Load(void *context, const char *domain) { return Msg_MessagesLoad(context, domain); }

extern "C" void Msg_Unload(void) {
    dict().loaded = false;
    dict().fromFile = false;
    dict().entries.clear();
}

extern "C" int Dic_Has(const char *key) {
    return query::kernel::guard<int>("Dic_Has", 0, [&]() -> int {
        load();
        return key && dict().entries.count(key) ? 1 : 0;
    });
}

extern "C" const char *Dic_Get(void *, const char *key) {
    return query::kernel::guard<const char *>("Dic_Get", key ? key : "", [&]() -> const char * {
        load();
        if (!key) return "";
        auto it = dict().entries.find(key);
        if (it == dict().entries.end()) {
            // Keep the key alive in the table so the pointer stays valid.
            return dict().entries.emplace(std::string("\x01") + key, key).first->second.c_str();
        }
        return it->second.c_str();
    });
}

namespace {
// Formats `text` with the arguments into `out`. Beside %1..%9 and %%, two
// forms keep source words and missing arguments out of the texts:
//   %wN  the dictionary word "query:place:" + argument N (the place that
//        argument N names in words a user knows), or argument N itself when
//        the dictionary has no such word;
//   %[...]  the text between the brackets only when every argument it names
//        is given and not empty (no nesting).
// Returns false when an argument named was missing or empty.
bool formatText(const std::string &text, size_t from, size_t to, const char *const *args, int count,
                std::string &out);

std::string placeWord(const char *arg) {
    auto it = dict().entries.find(std::string("query:place:") + arg);
    return it == dict().entries.end() ? std::string(arg) : it->second;
}

bool formatText(const std::string &text, size_t from, size_t to, const char *const *args, int count,
                std::string &out) {
    bool complete = true;
    auto arg = [&](int i) -> const char * {
        const char *a = (args && i < count && args[i]) ? args[i] : "";
        if (!*a) complete = false;
        return a;
    };
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '%' && i + 1 < to) {
            char n = text[i + 1];
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (n >= '1' && n <= '9') {
                out += arg(n - '1');
                ++i;
                continue;
            }
            if (n == 'w' && i + 2 < to && text[i + 2] >= '1' && text[i + 2] <= '9') {
                std::string w = placeWord(arg(text[i + 2] - '1'));
                if (w.empty()) complete = false;
                out += w;
                i += 2;
                continue;
            }
            if (n == '[') {
                size_t close = text.find(']', i + 2);
                if (close != std::string::npos && close < to) {
                    std::string part;
                    if (formatText(text, i + 2, close, args, count, part)) out += part;
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return complete;
}
} // namespace

extern "C" const char *Msg_Get(void *, const char *key, const char **args, int count) {
    return query::kernel::guard<const char *>("Msg_Get", "", [&]() -> const char * {
        load();
        std::string &out = result();
        out.clear();
        if (count < 0) count = 0;
        auto it = key ? dict().entries.find(key) : dict().entries.end();
        if (!key || it == dict().entries.end()) {
            out = key ? key : "(no key)";
            for (int i = 0; i < count; ++i) {
                out += ' ';
                out += (args && args[i]) ? args[i] : "";
            }
            remember(key, out);
            return out.c_str();
        }
        const std::string &text = it->second;
        formatText(text, 0, text.size(), args, count, out);
        remember(key, out);
        return out.c_str();
    });
}

namespace {
// Where the source coordinate of a diagnostic and the message boxes come
// from (constant-initialised: set by other layers' start-up code).
query::kernel::CoordinateSource coordinateSource = nullptr;
query::kernel::MessageBox messageBox = nullptr;

const char *const kTitles[3] = {"Query Error", "Query Warning", "Query Message"};

int kindOf(int kind) { return kind < 0 || kind > 2 ? 0 : kind; }

// True when `text` starts with the dictionary's word for an error or a
// warning followed by a blank or a colon: a CQL diagnostic, which says its
// kind itself.
bool saysItsKind(const char *text) {
    for (const char *key : {"query:cql_error", "query:cql_warning"}) {
        const char *w = Dic_Get(nullptr, key);
        const size_t n = std::strlen(w);
        if (n > 0 && std::strncmp(text, w, n) == 0 && (text[n] == ' ' || text[n] == ':')) return true;
    }
    return false;
}

// The toolkit's box when a window system shows it (errors as error boxes),
// else the text on standard error (errors and warnings) or standard output
// (information), as "title: text"; a text that names its kind itself goes
// without the title, so that no line reads "Query Error: Error: ...".
void showBox(int kind, const char *text) {
    kind = kindOf(kind);
    if (messageBox && messageBox(kTitles[kind], text, kind == 0)) return;
    FILE *out = kind < 2 ? stderr : stdout;
    if (saysItsKind(text)) std::fprintf(out, "%s\n", text);
    else
        std::fprintf(out, "%s: %s\n", kTitles[kind], text);
    std::fflush(out);
}

// The key of the message that `text` shows, "" when it shows none of the
// messages formatted since the last display; the record is emptied.
std::string keyOf(const char *text) {
    std::vector<Formatted> &r = recent();
    std::string key;
    size_t best = std::string::npos;
    size_t length = 0;
    const std::string_view shown(text);
    for (const Formatted &f : r) {
        const size_t at = shown.find(f.text);
        if (at != std::string::npos && (at < best || (at == best && f.text.size() > length))) {
            best = at;
            length = f.text.size();
            key = f.key;
        }
    }
    r.clear();
    return key;
}
} // namespace

namespace query::kernel {
void setCoordinateSource(CoordinateSource source) noexcept { coordinateSource = source; }
void setMessageBox(MessageBox box) noexcept { messageBox = box; }
} // namespace query::kernel

namespace {
// Failures that the C face's guard stops are error diagnostics like any other.
// A failure while one is being shown (the display itself out of memory) goes
// to standard error instead of round again.
[[maybe_unused]] const bool kFailureSink = (query::kernel::setFailureSink([](const char *text) {
                                                static bool showing = false;
                                                if (showing) {
                                                    std::fprintf(stderr, "%s\n", text);
                                                    return;
                                                }
                                                showing = true;
                                                Query_CQLError(1, text);
                                                showing = false;
                                            }),
                                            true);

// One text of the pending list, as its own text: the list's buffer holds
// them for the box, each followed by its gap.
struct Entry {
    int kind;
    std::string text;
    bool notice;
};

struct Pending {
    int mode = 0;
    bool hasBuffer = false;
    std::string buffer; // never longer than QUERY_MESSAGE_BUFFER - 1
    std::vector<Entry> entries;
    int count = 0;
    bool truncated = false;
    bool hasError = false;
    bool noticeFetched = false;
    std::string notice;
    QueryErrorCallback callback = nullptr;
    QueryErrorCallback textCallback = nullptr;
    QueryMessageCallback messageCallback = nullptr;
    void *userData = nullptr;
};

Pending &state() {
    static Pending p;
    return p;
}

void clearPending() {
    Pending &p = state();
    p.hasBuffer = false;
    p.buffer.clear();
    p.buffer.shrink_to_fit();
    p.entries.clear();
    p.count = 0;
    p.truncated = false;
    p.hasError = false;
}

void startBuffer(Pending &p) {
    if (p.hasBuffer) return;
    p.hasBuffer = true;
    p.buffer.clear();
    p.buffer.reserve(QUERY_MESSAGE_BUFFER);
    if (!p.noticeFetched) {
        p.noticeFetched = true;
        Dic_Load(nullptr, "query");
        p.notice = Dic_Has("query:MSG_TRUNC") ? Dic_Get(nullptr, "query:MSG_TRUNC") : "";
        // The notice must fit in the buffer on its own, with room for a stop text.
        if (p.notice.size() > QUERY_MESSAGE_BUFFER / 4) p.notice.resize(QUERY_MESSAGE_BUFFER / 4);
    }
}

// Shows `text` of `kind` through the host's message callback (with the key
// of the message it shows: the lookup needs memory, without it the callback
// gets ""), else its error callback, else the box.
void present(int kind, const char *text) {
    Pending &p = state();
    if (p.messageCallback) {
        bool called = false;
        query::kernel::guard("Query_DisplayError", [&] {
            const std::string key = keyOf(text);
            called = true;
            p.messageCallback(p.userData, kind, key.c_str(), text);
        });
        if (!called) p.messageCallback(p.userData, kind, "", text);
        return;
    }
    recent().clear();
    if (p.callback) p.callback(kind, text);
    else
        showBox(kind, text);
}

// One text shown: the host's text callback learns it with its kind, then it
// is presented.
void display(int kind, const char *text) {
    if (!text) text = "";
    Pending &p = state();
    if (p.textCallback) p.textCallback(kind, text);
    present(kind, text);
}

// Shows the pending list and empties it: the text callback learns each text
// with its own kind (information as an error when `asError`), the error
// callback or the box gets the whole list, as an error when it holds one (or
// `asError`), else as a warning when it holds one, else as information.
void showList(bool asError) {
    Pending &p = state();
    if (!p.hasBuffer) return;
    std::string text;
    text.swap(p.buffer);
    std::vector<Entry> entries;
    entries.swap(p.entries);
    int kind = asError || p.hasError ? 0 : 2;
    for (const Entry &e : entries)
        if (e.kind == 1 && kind == 2) kind = 1;
    clearPending();
    if (p.textCallback)
        for (const Entry &e : entries)
            p.textCallback(asError && e.kind == 2 && !e.notice ? 0 : e.kind, e.text.c_str());
    present(kind, text.c_str());
}

// Adds a text of the failure that stopped the run: it always goes in,
// earlier texts (cut at a text's end when possible) and the truncation notice
// make room for it.
void addStopText(const char *text) {
    Pending &p = state();
    startBuffer(p);
    p.hasError = true;
    constexpr size_t capacity = QUERY_MESSAGE_BUFFER - 1;
    std::string t = text;
    // A stop text may take at most half the buffer: two always fit.
    if (t.size() > capacity / 2 - 3) t.resize(capacity / 2 - 3);
    if (p.buffer.size() + t.size() + 3 > capacity) {
        const size_t room = capacity - t.size() - 3 - p.notice.size() - 3;
        std::string kept = p.buffer.substr(0, std::min(room, p.buffer.size()));
        if (p.truncated) {
            // The notice is already there: drop it with the rest and put it back.
            size_t at = kept.rfind(p.notice);
            if (at != std::string::npos) kept.resize(at);
        }
        size_t gap = kept.rfind("\n\n\n");
        kept.resize(gap == std::string::npos ? 0 : gap + 3);
        // The texts that are still in the buffer, then the notice.
        std::vector<Entry> keptEntries;
        size_t used = 0;
        for (Entry &e : p.entries) {
            if (e.notice || used + e.text.size() + 3 > kept.size()) break;
            used += e.text.size() + 3;
            keptEntries.push_back(std::move(e));
        }
        keptEntries.push_back({2, p.notice, true});
        p.entries.swap(keptEntries);
        kept += p.notice;
        kept += "\n\n\n";
        p.buffer.swap(kept);
        p.truncated = true;
    }
    p.buffer += t;
    p.buffer += "\n\n\n";
    p.entries.push_back({0, t, false});
}

// Adds a text of the given kind: shown at once in mode 0, else collected.
void addText(int kind, const char *text) {
    Pending &p = state();
    if (!text) text = "";
    if (p.mode == 0) {
        display(kind, text);
        return;
    }
    if (p.truncated) return;
    startBuffer(p);
    p.count += 1;
    size_t length = std::strlen(text);
    if (p.count > QUERY_MESSAGE_MAX_TEXTS ||
        p.buffer.size() + length + p.notice.size() + 4 > QUERY_MESSAGE_BUFFER - 1) {
        // The notice ends with its own line end, so that a text kept after
        // it (the failure that stops the run) starts on a line of its own.
        p.truncated = true;
        p.buffer += p.notice;
        p.buffer += '\n';
        if (p.buffer.size() > QUERY_MESSAGE_BUFFER - 1) p.buffer.resize(QUERY_MESSAGE_BUFFER - 1);
        if (!p.notice.empty()) p.entries.push_back({2, p.notice, true});
        return;
    }
    p.buffer.append(text, length);
    p.buffer += "\n\n\n";
    p.entries.push_back({kind, text, false});
    if (kind == 0) p.hasError = true;
}
} // namespace

namespace query {
std::string message(const char *key, const std::vector<std::string> &args) {
    std::vector<const char *> argv;
    argv.reserve(args.size());
    for (const auto &a : args) argv.push_back(a.c_str());
    Msg_MessagesLoad(nullptr, "query");
    return Msg_Get(nullptr, key, argv.data(), static_cast<int>(argv.size()));
}

std::string word(const char *key) {
    Dic_Load(nullptr, "query");
    return Dic_Get(nullptr, key);
}

void argumentError(const char *key) {
    stopError(message(key, {"CQL"}).c_str());
    query::kernel::abortRun();
}

void argumentError(const char *key, int n) {
    stopError(message(key, {"CQL", std::to_string(n)}).c_str());
    query::kernel::abortRun();
}

void addError(const char *text) { addText(0, text); }

void addWarning(const char *text) { addText(1, text); }

void stopText(const char *text) {
    if (!text) text = "";
    if (state().mode == 0) display(0, text);
    else
        addStopText(text);
}

void stopError(const char *text) { stopText(cqlDiagnostic(1, text).c_str()); }

std::string cqlDiagnostic(int level, const char *text) {
    std::string copy = text ? text : "";
    std::string w = word(level >= 1 ? "query:cql_error" : "query:cql_warning");
    int line = 0, column = 0;
    const char *source = nullptr;
    if (coordinateSource && coordinateSource(&line, &column, &source) == 0)
        return message("query:CqlMsgCoord",
                       {w, std::to_string(line), std::to_string(column), copy, source ? source : ""});
    return message("query:CqlMsgNocoord", {w, copy});
}

void warning(const char *key, const std::vector<std::string> &args) {
    Query_CQLError(0, message(key, args).c_str());
}

std::string systemReason(int error) { return error ? std::strerror(error) : ""; }

std::string readReason(const char *path) {
    if (!path || !*path) return systemReason(ENOENT);
    struct stat st {};
    if (::stat(path, &st) != 0) return systemReason(errno);
    if (S_ISDIR(st.st_mode)) return systemReason(EISDIR);
    if (::access(path, R_OK) != 0) return systemReason(errno);
    // What the user input opener refuses: a device that is not a terminal,
    // a socket, a file over the limit.
    if (S_ISFIFO(st.st_mode)) return "";
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemReason(errno);
    const query::kernel::ReadResult checked = query::kernel::checkUserInput(fd, query::kernel::kUserInputLimit);
    ::close(fd);
    if (checked == query::kernel::ReadResult::tooLarge)
        return "it is larger than " + std::to_string(query::kernel::kUserInputLimit >> 20) + " MiB";
    if (checked != query::kernel::ReadResult::ok) return query::kernel::readResultText(checked);
    return "";
}

std::string writeReason(const char *path) {
    if (!path || !*path) return systemReason(ENOENT);
    struct stat st {};
    if (::stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return systemReason(EISDIR);
        return ::access(path, W_OK) != 0 ? systemReason(errno) : "";
    }
    if (errno != ENOENT) return systemReason(errno);
    std::string dir = path;
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    if (::stat(dir.c_str(), &st) != 0) return systemReason(errno);
    if (!S_ISDIR(st.st_mode)) return systemReason(ENOTDIR);
    return ::access(dir.c_str(), W_OK) != 0 ? systemReason(errno) : "";
}
} // namespace query

extern "C" int QueryMessage_SetMode(int mode) {
    int old = state().mode;
    state().mode = mode;
    return old;
}

extern "C" int QueryMessage_GetMode(void) { return state().mode; }

extern "C" void QueryMessage_Add(const char *text) {
    query::kernel::guard("QueryMessage_Add", [&] { addText(2, text); });
}

extern "C" const char *QueryMessage_Pending(void) { return state().buffer.c_str(); }

// The pending texts are taken over, not copied: showing them needs no memory.
extern "C" void QueryMessage_Show(void) {
    query::kernel::guard("QueryMessage_Show", [&] { showList(false); });
}

extern "C" void QueryMessage_ShowError(void) {
    query::kernel::guard("QueryMessage_ShowError", [&] { showList(true); });
}

extern "C" void QueryMessage_Reset(void) { clearPending(); }

extern "C" void Query_SetErrorCallback(QueryErrorCallback callback) { state().callback = callback; }

extern "C" void Query_SetTextCallback(QueryErrorCallback callback) { state().textCallback = callback; }

extern "C" void Query_SetMessageCallback(QueryMessageCallback callback, void *userData) {
    state().messageCallback = callback;
    state().userData = callback ? userData : nullptr;
}

extern "C" void Query_DisplayError(const char *text) { display(QUERY_KIND_ERROR, text); }

extern "C" void Query_DisplayWarning(const char *text) { display(QUERY_KIND_WARNING, text); }

extern "C" void Query_DisplayMessage(const char *text) { display(QUERY_KIND_INFORMATION, text); }

extern "C" void Query_CQLError(int level, const char *text) {
    query::kernel::guard("Query_CQLError", [&] {
        std::string out = query::cqlDiagnostic(level, text);
        if (level >= 1) query::addError(out.c_str());
        else
            query::addWarning(out.c_str());
    });
}
