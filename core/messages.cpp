// messages.cpp - keyed messages, the pending-message list and the displays.
//
// In collecting mode a run's messages gather in one buffer of 1025 bytes: at
// most ten texts, each followed by a blank-line gap, and a truncation notice
// that always fits after them. The texts of a failure that stops the run (the
// failure itself and the stop notice) are always kept: earlier texts make
// room for them. A list that holds an error is shown as an error.
//
// In mode 0 every text is shown at once, errors through the error display, so
// that a host learns which texts are errors.
#include "core/messages.h"

#include "platform/cql.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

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

// The engine's warnings (about its databases) are CQL warnings of the run.
[[maybe_unused]] const bool kWarningSink = (CQL_SetWarningSink([](const char *text) { Query_CQLError(0, text); }), true);

struct Pending {
    int mode = 0;
    bool hasBuffer = false;
    std::string buffer;  // never longer than QUERY_MESSAGE_BUFFER - 1
    int count = 0;
    bool truncated = false;
    bool hasError = false;
    bool noticeFetched = false;
    std::string notice;
    QueryErrorCallback callback = nullptr;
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
        kept += p.notice;
        kept += "\n\n\n";
        p.buffer.swap(kept);
        p.truncated = true;
    }
    p.buffer += t;
    p.buffer += "\n\n\n";
}
}  // namespace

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
    CQL_Abort();
}

void argumentError(const char *key, int n) {
    stopError(message(key, {"CQL", std::to_string(n)}).c_str());
    CQL_Abort();
}

void addError(const char *text) {
    Pending &p = state();
    if (!text) text = "";
    if (p.mode == 0) {
        Query_DisplayError(text);
        return;
    }
    QueryMessage_Add(text);
    p.hasError = true;
}

void stopText(const char *text) {
    if (!text) text = "";
    if (state().mode == 0) Query_DisplayError(text);
    else addStopText(text);
}

void stopError(const char *text) { stopText(cqlDiagnostic(1, text).c_str()); }

std::string cqlDiagnostic(int level, const char *text) {
    std::string copy = text ? text : "";
    std::string w = word(level >= 1 ? "query:cql_error" : "query:cql_warning");
    int line = 0, column = 0;
    if (CQL_GetCurrentCoord(&line, &column) == 0)
        return message("query:CqlMsgCoord", {w, std::to_string(line), std::to_string(column), copy});
    return message("query:CqlMsgNocoord", {w, copy});
}

void warning(const char *key, const std::vector<std::string> &args) {
    Query_CQLError(0, message(key, args).c_str());
}
}  // namespace query

extern "C" int QueryMessage_SetMode(int mode) {
    int old = state().mode;
    state().mode = mode;
    return old;
}

extern "C" int QueryMessage_GetMode(void) { return state().mode; }

extern "C" void QueryMessage_Add(const char *text) {
    query::kernel::guard("QueryMessage_Add", [&] {
        Pending &p = state();
        if (!text) text = "";
        if (p.mode == 0) {
            Query_DisplayMessage(text);
            return;
        }
        if (p.truncated) return;
        startBuffer(p);
        p.count += 1;
        size_t length = std::strlen(text);
        if (p.count > QUERY_MESSAGE_MAX_TEXTS ||
            p.buffer.size() + length + p.notice.size() + 4 > QUERY_MESSAGE_BUFFER - 1) {
            p.truncated = true;
            p.buffer += p.notice;
            if (p.buffer.size() > QUERY_MESSAGE_BUFFER - 1) p.buffer.resize(QUERY_MESSAGE_BUFFER - 1);
            return;
        }
        p.buffer.append(text, length);
        p.buffer += "\n\n\n";
    });
}

extern "C" const char *QueryMessage_Pending(void) { return state().buffer.c_str(); }

// The pending texts are taken over, not copied: showing them needs no memory.
extern "C" void QueryMessage_Show(void) {
    query::kernel::guard("QueryMessage_Show", [&] {
        Pending &p = state();
        if (!p.hasBuffer) return;
        std::string text;
        text.swap(p.buffer);
        bool error = p.hasError;
        clearPending();
        if (error) Query_DisplayError(text.c_str());
        else Query_DisplayMessage(text.c_str());
    });
}

extern "C" void QueryMessage_ShowError(void) {
    query::kernel::guard("QueryMessage_ShowError", [&] {
        Pending &p = state();
        if (!p.hasBuffer) return;
        std::string text;
        text.swap(p.buffer);
        clearPending();
        Query_DisplayError(text.c_str());
    });
}

extern "C" void QueryMessage_Reset(void) { clearPending(); }

extern "C" void Query_SetErrorCallback(QueryErrorCallback callback) { state().callback = callback; }

extern "C" void Query_DisplayError(const char *text) {
    if (!text) text = "";
    if (state().callback) {
        state().callback(0, text);
        return;
    }
    WDialog_DisplayMessage(nullptr, "Query Error", text, WDIALOG_ERROR, 0, 0);
}

extern "C" void Query_DisplayMessage(const char *text) {
    if (!text) text = "";
    if (state().callback) {
        state().callback(2, text);
        return;
    }
    WDialog_DisplayMessage(nullptr, "Query Message", text, WDIALOG_MESSAGE, 0, 0);
}

extern "C" void Query_CQLError(int level, const char *text) {
    query::kernel::guard("Query_CQLError", [&] {
        std::string out = query::cqlDiagnostic(level, text);
        if (level >= 1) query::addError(out.c_str());
        else QueryMessage_Add(out.c_str());
    });
}
