// nodes.hpp - the resolved program: typed expression and statement nodes,
// functions with slot-indexed variables, the program of one text, and the
// runtime state they run on. The parser builds nodes through the factories
// below; the node classes themselves live in eval.cpp.
#ifndef QUERY_PLATFORM_CQL_NODES_HPP
#define QUERY_PLATFORM_CQL_NODES_HPP

#include "platform/cql/internal.hpp"
#include "platform/cql/lexer.hpp"

#include <cstdint>
#include <deque>
#include <pthread.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cql {
struct Runtime;
}

// An expression node. Its static type is known once the text is parsed.
// eval gives a value that the caller owns (free it with freeValue); peek may
// lend a value instead (owned false) when the node holds one already.
struct CQL_Expr {
    CQL_Type type = nullptr;
    int line = 0, column = 0;
    int depth = 1; // height of the tree below, bounded by the parser
    CQL_Expr() = default;
    CQL_Expr(const CQL_Expr &) = delete;
    CQL_Expr &operator=(const CQL_Expr &) = delete;
    virtual ~CQL_Expr() = default;
    virtual CQL_Value eval(cql::Runtime &rt) = 0;
    // The value of a node of the number type as a float: number operators
    // read their operands so, without moving each through an integer.
    virtual float evalNumber(cql::Runtime &rt) { return CQL_ToFloat(eval(rt)); }
    virtual CQL_Value peek(cql::Runtime &rt, bool &owned) {
        owned = true;
        return eval(rt);
    }
    // True when evaluating the node changes nothing (constants, variables):
    // a lent value of another node stays valid while this one is evaluated.
    virtual bool pure() const { return false; }
    virtual bool isUndefLiteral() const { return false; }
};

namespace cql {

using ExprPtr = std::unique_ptr<CQL_Expr>;

enum class Flow { Normal, Return };

struct Stmt {
    int line = 0, column = 0;
    Stmt() = default;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    virtual ~Stmt() = default;
    virtual Flow exec(Runtime &rt) = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

// Marker types of the parser: the type of the `undef` literal, which takes
// the type its context asks for, and the "any type" parameter of the engine's
// generic functions (string, print, ...).
extern CQL_Type const undefType;
extern CQL_Type const anyType;

// A function defined in the text (or the top-level code, as a function of no
// parameters). Slots hold its parameters first, then every local variable.
struct FunctionDef {
    std::string name;
    int line = 0, column = 0;
    std::vector<CQL_Type> params;
    CQL_Type result = nullptr;
    std::vector<CQL_Type> slots;
    std::vector<CQL_Value> slotNulls; // the undefined value of each slot
    std::vector<int> heapSlots;       // slots whose values own memory
    std::vector<int> heapParams;      // parameters among them
    StmtPtr body;
    // The value of a body that is one return statement with a value: a call
    // evaluates it in place of running the body.
    CQL_Expr *direct = nullptr;
    size_t bodyStart = 0, bodyEnd = 0; // token range of the body (parser)
    // Once the body is parsed: the slots' undefined values, the heap slots
    // and the direct value.
    void finishSlots();
};

// A function the library declared.
struct Declared {
    CQL_Handler handler;
    std::string name;
    CQL_Type result;
    std::vector<CQL_Type> params;
};

// An engine function: evaluates its own arguments.
using BuiltinFn = CQL_Value (*)(Runtime &rt, CQL_Expr *const *args);
struct Builtin {
    const char *name;
    CQL_Type result;
    std::vector<CQL_Type> params; // anyType for a parameter of any type
    BuiltinFn fn;
};
const std::vector<Builtin> &builtins();
// append(l, x) as a statement: the same checks and effect, l not given back.
// `valuePure`: x is pure (args[1]->pure(), known once).
void appendStatement(Runtime &rt, CQL_Expr *const *args, bool valuePure);

struct GlobalVar {
    std::string name;
    CQL_Type type;
    CQL_Value *cell;
};

// One parsed text: its functions, globals and top-level code. It outlives its
// run: the host reads its globals and calls its functions until the next run.
struct Program {
    std::string source;  // the input's name, for messages
    std::string baseDir; // where relative paths of load and sql start
    std::vector<std::unique_ptr<FunctionDef>> functions;
    std::unordered_map<std::string, std::vector<FunctionDef *>> byName;
    std::deque<CQL_Value> globalCells;
    std::vector<GlobalVar> globals;
    FunctionDef main;
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<bool> paramRead; // one per params entry: param() asked for it
    Program() = default;
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    ~Program();
    const GlobalVar *global(std::string_view name) const;
};

// Parses and resolves a whole text (raises EX_PARSER).
std::shared_ptr<Program> parse(std::string_view text, const std::string &source);

// How well argument types fit parameter types: 0 exactly (undef fits any
// type), 1 with integers promoted to numbers, 2 through any-type parameters,
// -1 not at all.
int matchLevel(const std::vector<CQL_Type> &params, const CQL_Type *args, size_t count);

// The declared functions of a name (NULL when none).
const std::vector<Declared> *declaredFunctions(const std::string &name);
// Every declared function, each overload once (for the reference test).
std::vector<const Declared *> allDeclaredFunctions();

struct Runtime {
    std::unique_ptr<CQL_Value[]> stack;
    CQL_Value *stackEnd = nullptr;
    CQL_Value *sp = nullptr;    // first free slot
    CQL_Value *frame = nullptr; // slots of the running function
    CQL_Value retval = 0;       // value of the last return statement
    int line = 0, column = 0;   // the call being evaluated
    int coordDepth = 0;         // calls with a coordinate in progress
    const char *cStackLimit = nullptr;
    pthread_t stackThread{};    // the thread whose stack cStackLimit is of
    Program *program = nullptr; // program of the running code
    // Limits a host may set (the fuzz targets do): loop turns and calls left
    // before the run stops, and the longest text concatenation may build.
    uint64_t stepsLeft = UINT64_MAX;
    size_t textLimit = SIZE_MAX;
    void step() {
        if (--stepsLeft == 0) tooManySteps();
    }
    [[noreturn]] void tooManySteps();
    void ensureStack();
};
extern Runtime rt;

// Raises EX_CQL_RUNTIME with the text's name and the current call's line.
[[noreturn]] void runtimeError(const std::string &what);

// A value that is freed on leaving the scope when it is owned.
struct Held {
    CQL_Type type;
    CQL_Value value;
    bool owned;
    Held(CQL_Expr *e, Runtime &rt) : type(e->type), value(0), owned(false) { value = e->peek(rt, owned); }
    Held(CQL_Type t, CQL_Value v) : type(t), value(v), owned(true) {}
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held() {
        if (owned) freeValue(type, value);
    }
};

// The current call's coordinate for CQL_GetCurrentCoord, restored on leaving.
struct CoordScope {
    Runtime &rt;
    int line, column;
    CoordScope(Runtime &r, int l, int c) : rt(r), line(r.line), column(r.column) {
        rt.line = l;
        rt.column = c;
        ++rt.coordDepth;
    }
    CoordScope(const CoordScope &) = delete;
    CoordScope &operator=(const CoordScope &) = delete;
    ~CoordScope() {
        rt.line = line;
        rt.column = column;
        --rt.coordDepth;
    }
};

// Runs a function with argument values of the given types (borrowed: the
// frame takes copies, integers promoted where the parameter is a number).
// Used for the top-level code and by CQL_EvalSeparateFunction.
CQL_Value invoke(Runtime &rt, FunctionDef &f, const CQL_Value *args, const CQL_Type *types);

// ---- Node factories (eval.cpp) -------------------------------------------
ExprPtr makeConst(CQL_Type t, CQL_Value v); // takes v (a string literal's text)
ExprPtr makeUndef(CQL_Type t);              // the undefined value of t
ExprPtr makeUndefLiteral();
ExprPtr makeBorrowed(CQL_Type t, CQL_Value v); // a value the node lends but does not own
ExprPtr makeLocal(CQL_Type t, int slot);
ExprPtr makeGlobal(CQL_Type t, CQL_Value *cell);
ExprPtr makePromote(ExprPtr e);
ExprPtr makeArith(Tok op, ExprPtr l, ExprPtr r); // operands of one type: integer, number, string (+)
ExprPtr makeCompare(Tok op, ExprPtr l, ExprPtr r);
ExprPtr makeLogic(Tok op, ExprPtr l, ExprPtr r);
ExprPtr makeNot(ExprPtr e);
ExprPtr makeNegate(ExprPtr e);
ExprPtr makeList(std::vector<ExprPtr> elements);
// A list literal of constant scalars: a new list of these values each time.
ExprPtr makeConstList(std::vector<CQL_ListElement> elements);
// True for a constant integer, number or boolean node, its value in `v`.
bool scalarConstant(const CQL_Expr &e, CQL_Value &v);
ExprPtr makeIndex(ExprPtr list, ExprPtr index);
ExprPtr makeRow(ExprPtr table, ExprPtr index); // t[i]: row i as a new list
ExprPtr makeCallText(FunctionDef *f, std::vector<ExprPtr> args);
ExprPtr makeCallDeclared(const Declared &d, std::vector<ExprPtr> args);
ExprPtr makeCallBuiltin(const Builtin &b, std::vector<ExprPtr> args);

StmtPtr makeExprStmt(ExprPtr e);
StmtPtr makeAssignLocal(int slot, ExprPtr e);
StmtPtr makeAssignGlobal(CQL_Value *cell, ExprPtr e);
StmtPtr makeBlock(std::vector<StmtPtr> body);
StmtPtr makeIf(ExprPtr cond, StmtPtr then, StmtPtr otherwise);
StmtPtr makeWhile(ExprPtr cond, StmtPtr body);
StmtPtr makeFor(int slot, ExprPtr list, StmtPtr body);
StmtPtr makeForRows(int slot, ExprPtr table, StmtPtr body); // for r in t

// Row i (from 0) of a table as a new list of copies of its cells, each with
// its column's type.
CQL_List *rowList(CQL_Table *table, size_t i);
// Makes `l` (a list no one else holds) row i of the table in place, its
// elements and string buffers reused; extra elements go. On an exception the
// list is whole but may hold part of each row.
void refillRow(CQL_List *l, CQL_Table *table, size_t i);
StmtPtr makeReturn(ExprPtr value, CQL_Type result); // value may be NULL

// Calls a declared handler with the expressions of its arguments.
CQL_Value callHandler(CQL_Handler h, std::vector<CQL_Expr *> &argv);

// `v` of type `from` as a value of `to` (a copy; integers become numbers).
CQL_Value convertArgument(CQL_Type from, CQL_Type to, CQL_Value v);

// integer(x) of a value of type t (a tagged value's inner value, texts read,
// numbers truncated; undefined when it cannot be).
int32_t integerOf(CQL_Type t, CQL_Value v);

// A tagged value for a list element (a copy; a tagged element is copied as it is).
CQL_Value elementAsTagged(const CQL_ListElement *e);

} // namespace cql

#endif
