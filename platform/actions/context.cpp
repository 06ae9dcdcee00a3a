// context.cpp - evaluation contexts (named parameters) and tool contexts
// (commands and variables).
#include "platform/actions/internal.hpp"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// One named parameter in one of three forms. A constant with a size owns a copy in `bytes` and
// `value` points at it; a constant without one keeps the caller's pointer in `value`; a computed
// one uses `function` and leaves `value` null.
struct Param {
    int kind = Action_EvalContextConstantParam;
    void *value = nullptr; // a kept pointer, or the copied bytes
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    Action_ParamFunction function = nullptr;

    Param() = default;
    // `value` has to be pointed at the new buffer here: a memberwise copy would leave it aimed at
    // the source's bytes, which go away with the source. A kept pointer has no `bytes` and is
    // simply shared by both copies.
    Param(const Param &o) : kind(o.kind), value(o.value), size(o.size), function(o.function) {
        if (o.bytes) {
            bytes.reset(new unsigned char[size]);
            std::memcpy(bytes.get(), o.bytes.get(), size);
            value = bytes.get();
        }
    }
    // With assignment deleted, a stored Param cannot be overwritten in place;
    // Action_EvalContextAddParam erases the entry and inserts a new one.
    Param &operator=(const Param &) = delete;
};

struct Variable {
    Action_VariableFunction function;
    void *data;
};

} // namespace

struct Action_EvalContext {
    // The transparent comparator std::less<> lets the getters search with a string_view, without
    // building a std::string for each lookup.
    std::map<std::string, Param, std::less<>> params;
};

struct Action_ToolContext {
    std::map<std::string, Action_CommandFunction, std::less<>> commands;
    std::map<std::string, Variable, std::less<>> variables;
};

using namespace query::actions;

extern "C" {

Action_EvalContext *Action_EvalContextCreate(void) {
    return guarded<Action_EvalContext *>("Action_EvalContextCreate", nullptr, [] { return new Action_EvalContext; });
}

Action_EvalContext *Action_EvalContextCopy(const Action_EvalContext *context) {
    return guarded<Action_EvalContext *>("Action_EvalContextCopy", nullptr, [&] {
        // Copying the map runs Param's copy constructor for each entry, so copied bytes are
        // duplicated while kept pointers and functions are shared. A null `context` gives a new
        // empty context, not a failure.
        return context ? new Action_EvalContext(*context) : new Action_EvalContext;
    });
}

void Action_EvalContextDestroy(Action_EvalContext *context) { delete context; }

int Action_EvalContextAddParam(Action_EvalContext *context, const char *name, int kind, size_t size, void *value) {
    if (!context || !name) return 0;
    if (kind != Action_EvalContextConstantParam && kind != Action_EvalContextComputedParam) return 0;
    return guarded<int>("Action_EvalContextAddParam", 0, [&]() -> int {
        Param p;
        p.kind = kind;
        if (kind == Action_EvalContextComputedParam) {
            if (!value) return 0;
            // A computed parameter's function travels through the `void *` argument and is cast
            // back here; `size` is ignored for this kind.
            p.function = reinterpret_cast<Action_ParamFunction>(value);
        } else if (size > 0 && value) {
            // The bytes are copied, so the caller may reuse or free its buffer as soon as this
            // returns.
            p.bytes.reset(new unsigned char[size]);
            std::memcpy(p.bytes.get(), value, size);
            p.size = size;
            p.value = p.bytes.get();
        } else {
            // With size 0 the pointer itself is the value, and what it points at must outlive its
            // use through this context. A null `value` also lands here whatever `size` says, and
            // stores a null parameter.
            p.value = value;
        }
        auto it = context->params.find(name);
        // Adding a name again replaces the old parameter. The erase is needed because emplace
        // leaves an existing entry as it is.
        if (it != context->params.end()) context->params.erase(it);
        context->params.emplace(name, p);
        return 1;
    });
}

void *Action_EvalContextGetParam(const Action_EvalContext *context, const char *name) {
    if (!context || !name) return nullptr;
    auto it = context->params.find(std::string_view(name));
    if (it == context->params.end()) return nullptr;
    const Param &p = it->second;
    // A computed parameter is evaluated again at each lookup and its result is not stored. If the
    // function throws, the guard turns that into a null result.
    if (p.kind == Action_EvalContextComputedParam)
        return guarded<void *>("Action_EvalContextGetParam", nullptr, [&] { return p.function(); });
    // For copied bytes this points into the context's own buffer, so it is good until the
    // parameter is replaced or the context destroyed.
    return p.value;
}

// Tells a parameter whose value is null from one that is absent; Action_EvalContextGetParam
// returns null for both.
int Action_EvalContextHasParam(const Action_EvalContext *context, const char *name) {
    return context && name && context->params.count(std::string_view(name)) ? 1 : 0;
}

Action_ToolContext *Action_ToolContextCreate(void) {
    return guarded<Action_ToolContext *>("Action_ToolContextCreate", nullptr, [] { return new Action_ToolContext; });
}

void Action_ToolContextDestroy(Action_ToolContext *tool) { delete tool; }

int Action_ToolContextAddCommand(Action_ToolContext *tool, const char *name, Action_CommandFunction function) {
    if (!tool || !name || !function || !isName(name)) return 0;
    // Unlike parameters, commands are not replaced: a second registration of a name returns 0 and
    // the first function stays.
    return guarded<int>("Action_ToolContextAddCommand", 0,
                        [&] { return tool->commands.emplace(name, function).second ? 1 : 0; });
}

int Action_ToolContextAddVariable(Action_ToolContext *tool, const char *name, Action_VariableFunction function,
                                  void *data) {
    if (!tool || !name || !function || !isName(name)) return 0;
    return guarded<int>("Action_ToolContextAddVariable", 0, [&] {
        // `data` is kept as a bare pointer and not freed by the tool context. As with commands,
        // the first registration of a name wins.
        return tool->variables.emplace(name, Variable{function, data}).second ? 1 : 0;
    });
}

Action_CommandFunction Action_ToolContextGetCommand(const Action_ToolContext *tool, const char *name) {
    if (!tool || !name) return nullptr;
    auto it = tool->commands.find(std::string_view(name));
    return it == tool->commands.end() ? nullptr : it->second;
}

Action_VariableFunction Action_ToolContextGetVariable(const Action_ToolContext *tool, const char *name,
                                                      void **data) {
    // Cleared before the checks, so a failed lookup leaves the caller with null and not with an
    // old value.
    if (data) *data = nullptr;
    if (!tool || !name) return nullptr;
    auto it = tool->variables.find(std::string_view(name));
    if (it == tool->variables.end()) return nullptr;
    if (data) *data = it->second.data;
    return it->second.function;
}

int Action_ToolContextRunCommand(Action_ToolContext *tool, Action_EvalContext *context, const char *name,
                                 const char *arguments) {
    Action_CommandFunction f = Action_ToolContextGetCommand(tool, name);
    // The lookup stands outside the guard because its result picks the fallback: a known command
    // that throws gives 1, while an unknown one gives -1. Otherwise the command's own return value
    // is passed through.
    return guarded<int>("Action_ToolContextRunCommand", f ? 1 : -1, [&]() -> int {
        if (!f) {
            setLastError(std::string("unknown command \"") + (name ? name : "") + "\"");
            return -1;
        }
        return f(arguments ? arguments : "", context);
    });
}

} // extern "C"
