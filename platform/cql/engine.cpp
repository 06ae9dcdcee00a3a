// engine.cpp - the engine's face: start-up and shut-down, declarations of
// library functions, runs, what handlers call while they run (argument
// evaluation, abort, coordinates), function lookup and calls with values,
// and the globals of the last run.
#include "platform/cql/nodes.hpp"
#include "platform/kernel/messages.h"
#include "platform/kernel/messages.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

// A function found by CQL_GetFunctionHandler. It names a signature, not a
// definition: each call looks the definition up again, so that a handle kept
// across runs never points into a program that is gone.
struct CQL_Function {
    std::string name;
    // The types asked for, not those of the definition found. CQL_EvalSeparateFunction reads its
    // arguments by these and converts from them to the parameter types.
    std::vector<CQL_Type> types;
};

using namespace cql;

namespace {

// Name and parameter types together are the key: a second declaration with the same pair is
// dropped by CQL_DeclareInterfaceFunction.
struct Interface {
    CQL_InterfaceHandler handler;
    std::string name;
    CQL_Type result;
    std::vector<CQL_Type> params;
};

// What outlives a single run. It is reached through engine() and emptied by CQL_Terminate, after
// which CQL_Init can start again.
struct Engine {
    bool initialized = false;
    // Overloads by name, in the order of declaration. Target and the two lookup functions below
    // hand out pointers into these vectors, and a later declaration under the same name can move
    // the elements, so such pointers are for immediate use.
    std::unordered_map<std::string, std::vector<Declared>> functions;
    std::vector<Interface> interfaces;
    // Set by CQL_Eval once its text has parsed; CQL_Parse leaves it alone. Ownership is shared so
    // that a nested run can replace it while an outer run still executes its own program.
    std::shared_ptr<Program> current; // the last parsed text
    // Held by pointer, so the address given to a caller stays the same when the vector grows.
    // Handles live until CQL_Terminate.
    std::vector<std::unique_ptr<CQL_Function>> handles;
    void *evalContext = nullptr;
};

// Built on the first call, so that it exists even for a declaration made while the static objects
// of other units are still being set up.
Engine &engine() {
    static Engine e;
    return e;
}

// A null array or a null entry stands for CQL_voidType: argc 2 with {CQL_integerType, null} gives
// {CQL_integerType, CQL_voidType}. Later code can thus read the name of each type without a null
// check.
std::vector<CQL_Type> typeList(int argc, const CQL_Type *types) {
    std::vector<CQL_Type> v;
    for (int i = 0; i < argc; ++i) v.push_back(types && types[i] ? types[i] : CQL_voidType);
    return v;
}

// Makes `program` the one that handlers and runtime errors see, for a scope.
struct ProgramScope {
    Runtime &rt;
    Program *saved;
    CQL_Value *savedFrame;
    // Both old values are saved before the program is replaced. The frame is saved too, though it
    // is not changed here, because the code run inside the scope moves it.
    ProgramScope(Runtime &r, Program *p) : rt(r), saved(r.program), savedFrame(r.frame) { rt.program = p; }
    ProgramScope(const ProgramScope &) = delete;
    ProgramScope &operator=(const ProgramScope &) = delete;
    ~ProgramScope() {
        rt.program = saved;
        rt.frame = savedFrame;
    }
};

// The definition a handle stands for now: a function of the last text, or a
// declared one (exact match first, then integers promoted to numbers).
struct Target {
    FunctionDef *text = nullptr;
    const Declared *declared = nullptr;
    // Null means that nothing matched; callers test this field and not the two pointers above.
    CQL_Type result = nullptr;
    // Points into the definition itself, so it lasts no longer than that definition.
    const std::vector<CQL_Type> *params = nullptr;
};

// Searches the text's functions first and the declared ones second, keeping the lowest match
// level. Only a strictly lower level replaces the best so far, so on a tie the text's function
// wins, but a declared function at level 0 beats a text function at level 1.
Target findTarget(const std::string &name, const std::vector<CQL_Type> &types) {
    Target best;
    // One above the highest level accepted, so that the first match at level 0 or 1 is taken.
    int bestLevel = 2;
    Engine &e = engine();
    if (e.current) {
        auto f = e.current->byName.find(name);
        if (f != e.current->byName.end())
            for (FunctionDef *d : f->second) {
                int level = matchLevel(d->params, types.data(), types.size());
                if (level >= 0 && level < bestLevel) {
                    bestLevel = level;
                    best = Target{d, nullptr, d->result, &d->params};
                }
            }
    }
    auto d = e.functions.find(name);
    if (d != e.functions.end())
        for (const Declared &dd : d->second) {
            int level = matchLevel(dd.params, types.data(), types.size());
            if (level >= 0 && level < bestLevel) {
                bestLevel = level;
                best = Target{nullptr, &dd, dd.result, &dd.params};
            }
        }
    return best;
}

} // namespace

namespace cql {
// Null when the name has no declarations. The pointer is into the engine's table and is void after
// CQL_Terminate.
const std::vector<Declared> *declaredFunctions(const std::string &name) {
    auto f = engine().functions.find(name);
    return f == engine().functions.end() ? nullptr : &f->second;
}

// Names come in the order of the hash table, which is unspecified; the overloads of one name stay
// together in the order of declaration.
std::vector<const Declared *> allDeclaredFunctions() {
    std::vector<const Declared *> out;
    for (const auto &[name, list] : engine().functions)
        for (const Declared &d : list) out.push_back(&d);
    return out;
}
} // namespace cql

extern "C" void CQL_Init(void) {
    query::kernel::guard("CQL_Init", [&] {
        Engine &e = engine();
        if (e.initialized) return;
        // Set before builtins() runs, so that a call of CQL_Init from within it returns at once.
        e.initialized = true;
        builtins();
    });
}

extern "C" void CQL_Terminate(void) {
    Engine &e = engine();
    // The program goes first: its destructor frees the globals through their types, so the types
    // and the list pool must still be there.
    e.current.reset();
    e.functions.clear();
    e.interfaces.clear();
    e.handles.clear();
    e.evalContext = nullptr;
    e.initialized = false;
    clearDeclaredTypes();
    dropSpareLists();
    store::close();
    setLastError("");
    clearHostTables();
    releaseListPool();
    // Given back only when no slots are in use. With sp above the base a run is still going, and
    // its frames need the stack when they unwind. ensureStack allocates a new one on the next run.
    if (rt.sp == rt.stack.get()) {
        rt.stack.reset();
        rt.sp = rt.stackEnd = rt.frame = nullptr;
    }
}

// The first declaration of a signature wins: a repeat with the same parameter types is ignored,
// even with another handler or result type. A null handler or name, or a negative count, declares
// nothing.
extern "C" void CQL_DeclareFunction(CQL_Handler handler, const char *name, CQL_Type result, int argc,
                                    const CQL_Type *argTypes) {
    query::kernel::guard("CQL_DeclareFunction", [&] {
        if (!handler || !name || argc < 0) return;
        auto &list = engine().functions[name];
        std::vector<CQL_Type> params = typeList(argc, argTypes);
        for (const Declared &d : list)
            if (d.params == params) return;
        // A null result becomes CQL_voidType, which findTarget's callers depend on, as they take a
        // null result for "not found".
        list.push_back(Declared{handler, name, result ? result : CQL_voidType, std::move(params)});
    });
}

extern "C" void CQL_DeclareInterfaceFunction(CQL_InterfaceHandler handler, const char *name, CQL_Type result,
                                             int argc, const CQL_Type *argTypes) {
    query::kernel::guard("CQL_DeclareInterfaceFunction", [&] {
        if (!handler || !name || argc < 0) return;
        std::vector<CQL_Type> params = typeList(argc, argTypes);
        for (const Interface &i : engine().interfaces)
            if (i.name == name && i.params == params) return;
        engine().interfaces.push_back(Interface{handler, name, result ? result : CQL_voidType, std::move(params)});
    });
}

// Picks the lowest match level as findTarget does, the earliest declaration winning a tie. Null if
// none fits.
extern "C" CQL_InterfaceHandler CQL_GetInterfaceFunction(const char *name, int argc, const CQL_Type *argTypes) {
    return query::kernel::guard<CQL_InterfaceHandler>(
        "CQL_GetInterfaceFunction", nullptr, [&]() -> CQL_InterfaceHandler {
            if (!name || argc < 0) return nullptr;
            std::vector<CQL_Type> types = typeList(argc, argTypes);
            CQL_InterfaceHandler best = nullptr;
            int bestLevel = 2;
            for (const Interface &i : engine().interfaces) {
                if (i.name != name) continue;
                int level = matchLevel(i.params, types.data(), types.size());
                if (level >= 0 && level < bestLevel) {
                    bestLevel = level;
                    best = i.handler;
                }
            }
            return best;
        });
}

// A value of a type that owns memory belongs to the caller afterwards, who gives it back through
// CQL_ExprFreeValue. A null expression yields 0.
extern "C" CQL_Value CQL_ExprEval(CQL_Expr *e) {
    if (!e) return 0;
    return e->eval(rt);
}

// The type comes from the expression, so the value must be one that the same expression, or one of
// the same type, produced.
extern "C" void CQL_ExprFreeValue(CQL_Expr *e, CQL_Value value) {
    if (e) freeValue(e->type, value);
}

extern "C" CQL_Type CQL_ExprGetType(CQL_Expr *e) { return e ? e->type : nullptr; }

extern "C" CQL_Value CQL_ExprMakeReturnValue(CQL_Type, CQL_Value value) { return cql_valueUnion = value; }

extern "C" void CQL_Abort(void) { query::kernel::abortRun(); }

// Returns 0 on success and 1 when no call with a coordinate is running; in that case neither
// output is written. Either pointer may be null.
extern "C" int CQL_GetCurrentCoord(int *line, int *column) {
    if (rt.coordDepth <= 0) return 1;
    if (line) *line = rt.line;
    if (column) *column = rt.column;
    return 0;
}

namespace {
// The kernel's diagnostics name the text and the coordinate of the call
// running now.
int currentCoordinate(int *line, int *column, const char **source) {
    if (CQL_GetCurrentCoord(line, column) != 0) return 1;
    // The text belongs to the program and is valid only as long as the program is.
    if (source) *source = rt.program ? rt.program->source.c_str() : "";
    return 0;
}
// The constant exists for its initialiser, which registers the callback while the program loads;
// the comma expression then gives it the value true.
[[maybe_unused]] const bool kCoordinateSource = (query::kernel::setCoordinateSource(currentCoordinate), true);
// The engine's warnings about its databases are CQL warnings of the run.
[[maybe_unused]] const bool kWarningSink = (CQL_SetWarningSink([](const char *text) { Query_CQLError(0, text); }),
                                            true);
} // namespace

// The parsed program is dropped at once: the call serves to raise the errors of the text, and the
// globals of the last run stay readable.
extern "C" void CQL_Parse(CIO_Input *input) {
    if (!input) query::kernel::raise(EX_CIO, "no input to parse");
    size_t length = 0;
    const char *text = CIO_InputText(input, &length);
    parse(std::string_view(text, length), CIO_InputName(input));
}

extern "C" void CQL_Eval(CIO_Input *input, int count, const char **names, const char **values) {
    CQL_Init();
    Engine &e = engine();
    // The globals of the previous run stay readable until now. A run that is
    // still going (this is a nested run) keeps its own program alive.
    e.current.reset();
    if (!input) query::kernel::raise(EX_CIO, "no input to evaluate");
    size_t length = 0;
    const char *text = CIO_InputText(input, &length);
    std::string source = CIO_InputName(input);
    std::shared_ptr<Program> prog = parse(std::string_view(text, length), source);
    // Only a regular file has a directory to start from; for other inputs baseDir keeps its
    // initial value. Both path strings are released with free.
    if (Path_FileType(source.c_str()) == PATH_TYPE_REGULAR) {
        std::unique_ptr<char, void (*)(void *)> full(Path_Fullname(source.c_str()), std::free);
        std::unique_ptr<char, void (*)(void *)> dir(Path_Parent(full.get()), std::free);
        prog->baseDir = dir ? dir.get() : "";
    }
    // A null name is skipped and a null value becomes an empty text, so params can be shorter than
    // count.
    for (int i = 0; i < count && names && values; ++i)
        if (names[i]) prog->params.emplace_back(names[i], values[i] ? values[i] : "");
    // Runs parallel to params, which must not grow after this: CQL_GetUnreadParameter uses one
    // index for both.
    prog->paramRead.assign(prog->params.size(), false);
    // Stored before the run, so that function lookups during it find this program, and its globals
    // can be read afterwards even if it ended in an error.
    e.current = prog;
    rt.ensureStack();
    ProgramScope scope(rt, prog.get());
    // No argument array is passed, so main must have no parameters: invoke would read one argument
    // for each.
    invoke(rt, prog->main, nullptr, nullptr);
}

extern "C" const char *CQL_GetUnreadParameter(int index) {
    const Program *prog = engine().current.get();
    if (!prog || index < 0) return nullptr;
    // index counts down over unread parameters alone. With a read and b and c unread, index 0
    // gives b, 1 gives c and 2 gives null.
    for (size_t i = 0; i < prog->params.size(); ++i)
        if (!prog->paramRead[i] && index-- == 0) return prog->params[i].first.c_str();
    return nullptr;
}

extern "C" int CQL_TryEval(CIO_Input *input, int count, const char **names, const char **values) {
    return query::kernel::guardedStatus([&] { CQL_Eval(input, count, names, values); });
}

extern "C" int CQL_TryParse(CIO_Input *input) {
    return query::kernel::guardedStatus([&] { CQL_Parse(input); });
}

extern "C" void CQL_SetEvalContext(void *context) { engine().evalContext = context; }
extern "C" void *CQL_GetEvalContext(void) { return engine().evalContext; }

extern "C" CQL_Function *CQL_GetFunctionHandler(const char *name, CQL_Type *resultType, int argc,
                                                const CQL_Type *argTypes) {
    return query::kernel::guard<CQL_Function *>("CQL_GetFunctionHandler", nullptr, [&]() -> CQL_Function * {
        // Cleared first, so that it reads null on each failing path below.
        if (resultType) *resultType = nullptr;
        if (!name || argc < 0) return nullptr;
        std::vector<CQL_Type> types = typeList(argc, argTypes);
        Target target = findTarget(name, types);
        if (!target.result) return nullptr;
        if (resultType) *resultType = target.result;
        // One handle per name and requested types, so repeated lookups return the same pointer.
        // Asking for the same function with integer and with number arguments gives two handles.
        for (auto &h : engine().handles)
            if (h->name == name && h->types == types) return h.get();
        engine().handles.push_back(std::make_unique<CQL_Function>(CQL_Function{name, types}));
        return engine().handles.back().get();
    });
}

extern "C" CQL_Value CQL_EvalSeparateFunction(CQL_Function *function, const CQL_Value *args) {
    if (!function) query::kernel::raise(EX_CQL_RUNTIME, "no function to call");
    Target target = findTarget(function->name, function->types);
    if (!target.result) {
        std::string sig = function->name + "(";
        for (size_t i = 0; i < function->types.size(); ++i)
            sig += std::string(i ? ", " : "") + function->types[i]->name;
        query::kernel::raise(EX_CQL_RUNTIME, "the function " + sig + ") is not defined any more");
    }
    const std::vector<CQL_Type> &params = *target.params;
    size_t n = params.size();
    if (target.text) {
        // The called function may start a run of its own, which replaces engine().current; this
        // reference keeps the definition alive until the call returns.
        std::shared_ptr<Program> keep = engine().current;
        ProgramScope scope(rt, keep.get());
        return invoke(rt, *target.text, args, function->types.data());
    }
    // A declared handler expects expressions: each value becomes a constant.
    std::vector<ExprPtr> holders;
    std::vector<CQL_Expr *> argv;
    for (size_t i = 0; i < n; ++i) {
        CQL_Type from = function->types[i];
        CQL_Value v = args ? args[i] : 0;
        // Promotion is the one conversion needed here; other values pass on unchanged.
        if (from == CQL_integerType && params[i] == CQL_numberType) v = convertArgument(from, params[i], v);
        // The node lends the value without freeing it, so the arguments remain the caller's.
        // holders keeps the nodes alive while argv points to them.
        holders.push_back(makeBorrowed(params[i], v));
        argv.push_back(holders.back().get());
    }
    return callHandler(target.declared->handler, argv);
}

extern "C" int CQL_TryEvalSeparateFunction(CQL_Function *function, const CQL_Value *args, CQL_Value *result) {
    // Stays 0 when the call fails, so *result gets a defined value either way.
    CQL_Value value = 0;
    const int status = query::kernel::guardedStatus([&] { value = CQL_EvalSeparateFunction(function, args); });
    if (result) *result = value;
    return status;
}

// The value is lent, not copied: it belongs to the last run's program and must not be freed or
// used after the next CQL_Eval or CQL_Terminate. Returns null, with *value set to 0, for an
// unknown name or when there is no run.
extern "C" CQL_Type CQL_GetGlobalVariable(const char *name, CQL_Value *value) {
    if (value) *value = 0;
    Engine &e = engine();
    if (!name || !e.current) return nullptr;
    const GlobalVar *g = e.current->global(name);
    if (!g) return nullptr;
    if (value) *value = *g->cell;
    return g->type;
}
