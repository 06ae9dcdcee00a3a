// expand.cpp - variable expansion: plain texts, and shell command lines as
// argument vectors in which the script holds only the author's text and each
// value is an argument of its own (a positional parameter), and running those
// vectors. Values are never written into a script: the shell never reads one
// as code, whatever quoting context its reference stands in.
#include "platform/actions/internal.hpp"
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

namespace {

using namespace query::actions;

enum class Output { Plain, Positional };

// Where the author's shell text stands at a point: outside quotes, inside
// "..." or inside '...'.
enum class ShellState { None, Double, Single };

std::string singleQuoted(std::string_view v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'') out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

// The positional parameter `n` written where a reference stood, for a shell
// in `state`, so that its value is one piece of text. After a backslash the
// shell reads (`\%{name}`, `"\%{name}"`) a newline comes first: a backslash
// before a newline is a line continuation, which the shell removes, so the
// backslash escapes nothing of what follows.
std::string positionalFor(ShellState state, size_t n, bool escaped) {
    if (escaped) {
        std::string out = "\n";
        out += positionalFor(state, n, false);
        return out;
    }
    std::string p = "${" + std::to_string(n) + "}";
    switch (state) {
    case ShellState::None: return "\"" + p + "\"";
    case ShellState::Double: return p;
    case ShellState::Single: return "'\"" + p + "\"'";
    }
    return p;
}

// Expands `text`. Values go into `values` too (Positional output). False with
// the last error set on a malformed reference or an unknown variable.
bool expand(Action_ToolContext *tool, Action_EvalContext *context, std::string_view text, Output output,
            std::string &out, std::vector<std::string> &values) {
    ShellState state = ShellState::None;
    bool escaped = false; // the previous character was a backslash the shell reads
    for (size_t pos = 0; pos < text.size();) {
        char c = text[pos];
        if (c == '%' && pos + 1 < text.size() && text[pos + 1] == '%') {
            out += '%';
            pos += 2;
            escaped = false;
            continue;
        }
        if (c == '%' && pos + 1 < text.size() && text[pos + 1] == '{') {
            std::string name;
            std::vector<std::string> words;
            size_t end = 0;
            ScanError error;
            if (!scanReference(text, pos, name, words, end, error)) {
                setLastError("column " + std::to_string(error.offset + 1) + ": " + error.message);
                return false;
            }
            void *data = nullptr;
            Action_VariableFunction f = Action_ToolContextGetVariable(tool, name.c_str(), &data);
            if (!f) {
                setLastError("column " + std::to_string(pos + 1) + ": unknown variable \"" + name + "\"");
                return false;
            }
            StringList list(std::move(words));
            const char *value = f(context, &list.list, data);
            std::string v = value ? value : ""; // copied before anything else runs
            if (output == Output::Plain) out += v;
            else {
                values.push_back(std::move(v));
                out += positionalFor(state, values.size(), escaped);
            }
            pos = end;
            escaped = false;
            continue;
        }
        out += c;
        ++pos;
        if (output == Output::Plain) continue;
        if (escaped) {
            escaped = false;
            continue;
        }
        switch (state) {
        case ShellState::None:
            if (c == '\\') escaped = true;
            else if (c == '\'')
                state = ShellState::Single;
            else if (c == '"')
                state = ShellState::Double;
            break;
        case ShellState::Double:
            if (c == '\\') escaped = true;
            else if (c == '"')
                state = ShellState::None;
            break;
        case ShellState::Single:
            if (c == '\'') state = ShellState::None;
            break;
        }
    }
    return true;
}

// The copy comes from malloc, so it has to be released with free; NULL means the allocation
// failed.
char *newText(const std::string &s) {
    char *t = static_cast<char *>(std::malloc(s.size() + 1));
    if (t) std::memcpy(t, s.c_str(), s.size() + 1);
    return t;
}

// Catches everything, since variable functions may throw and exceptions must not leave the C
// functions that call this. On failure the partly built text is dropped and NULL returned.
char *decode(Action_ToolContext *tool, Action_EvalContext *context, const char *text, Output output) {
    try {
        clearLastError();
        if (!text) return newText("");
        std::string out;
        std::vector<std::string> values;
        if (!expand(tool, context, text, output, out, values)) return nullptr;
        return newText(out);
    } catch (const std::exception &) {
        setLastError("out of memory");
        return nullptr;
    } catch (...) {
        setLastError("a variable failed");
        return nullptr;
    }
}

int runShell(Action_ToolContext *tool, Action_EvalContext *context, const char *text);

} // namespace

extern "C" {

char *Action_ToolContextDecodeVariables(Action_ToolContext *tool, Action_EvalContext *context, const char *text) {
    return decode(tool, context, text, Output::Plain);
}

char *Action_ShellQuote(const char *text) {
    return guarded<char *>("Action_ShellQuote", nullptr, [&] { return newText(singleQuoted(text ? text : "")); });
}

Action_StringList *Action_ShellCommandArgs(Action_ToolContext *tool, Action_EvalContext *context, const char *text) {
    return guarded<Action_StringList *>("Action_ShellCommandArgs", nullptr, [&]() -> Action_StringList * {
        clearLastError();
        std::string script;
        std::vector<std::string> values;
        if (!tool) script = text ? text : "";
        else if (!expand(tool, context, text ? text : "", Output::Positional, script, values))
            return nullptr;
        std::vector<std::string> argv{"/bin/sh", "-c", std::move(script), "sh"};
        for (auto &v : values) argv.push_back(std::move(v));
        return &(new StringList(std::move(argv)))->list;
    });
}

int Action_ShellCommand(Action_ToolContext *tool, Action_EvalContext *context, const char *text) {
    return guarded<int>("Action_ShellCommand", 1, [&] { return runShell(tool, context, text); });
}

} // extern "C"

namespace {
int runShell(Action_ToolContext *tool, Action_EvalContext *context, const char *text) {
    Action_StringList *args = Action_ShellCommandArgs(tool, context, text);
    if (!args) return 1;
    std::fflush(nullptr);
    const query::kernel::ProcessEnd end = query::kernel::runProcess(args->words, false, false);
    Action_CommandStringListDestroy(args);
    if (!end.started) {
        setLastError(std::string("cannot start /bin/sh: ") + std::strerror(end.failure));
        return 1;
    }
    if (end.failure != 0) {
        setLastError(std::string("cannot wait for /bin/sh: ") + std::strerror(end.failure));
        return 1;
    }
    const int status = end.status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    setLastError(WIFEXITED(status) ? "the command exited with status " + std::to_string(WEXITSTATUS(status))
                                   : std::string("the command was stopped by a signal"));
    return 1;
}
} // namespace
