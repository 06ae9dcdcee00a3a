// parser.cpp - parses a whole CQL text and resolves it into typed nodes before
// anything runs: every variable becomes a slot or a global cell, every call a
// call of one chosen function, every operator a node for its operand types.
//
// Functions may be called before their definition, and their bodies may use
// globals defined anywhere at the top level. So the parser goes three times
// over the tokens: the function headers first, then the top-level statements
// in order (skipping function bodies), then the function bodies.
#include "platform/cql/nodes.hpp"

#include <algorithm>
#include <unordered_map>

namespace cql {

// Rates how well the argument types fit `params`; the result is the worst level of the arguments.
// 0 means the types agree, 1 that an integer must become a number, 2 that a parameter takes any
// type, and -1 that the call does not fit. An undef argument costs nothing except against an any
// parameter, which is tested first. For params (number, any) and args (integer, string) the level
// rises to 1, then 2, so 2 is returned. With no parameters and no arguments it is 0.
int matchLevel(const std::vector<CQL_Type> &params, const CQL_Type *args, size_t count) {
    if (params.size() != count) return -1;
    int level = 0;
    for (size_t i = 0; i < count; ++i) {
        CQL_Type p = params[i], a = args[i];
        if (p == anyType) level = std::max(level, 2);
        else if (a == p || a == undefType)
            continue;
        else if (a == CQL_integerType && p == CQL_numberType)
            level = std::max(level, 1);
        else
            return -1;
    }
    return level;
}

namespace {

constexpr int kMaxNesting = 200;    // parentheses, lists, calls inside each other
constexpr int kMaxStatements = 400; // blocks and else-if chains inside each other
constexpr int kMaxExprDepth = 1000; // operator chains such as 1+1+1+...

// A type without a name is shown as "?" in messages; `t` itself is dereferenced and must not be
// null.
std::string typeName(CQL_Type t) { return t->name ? t->name : "?"; }

// Error messages only: resolveCall lists its candidates with it, parseHeader names a function
// defined twice.
std::string signature(const std::string &name, const std::vector<CQL_Type> &types) {
    std::string s = name + "(";
    for (size_t i = 0; i < types.size(); ++i) s += (i ? ", " : "") + typeName(types[i]);
    return s + ")";
}

class Parser {
public:
    // Takes over the tokens but only refers to `program`, which must outlive the parser.
    Parser(Tokens tokens, Program &program) : t(std::move(tokens)), prog(program) {}

    // The order matters. scanFunctions fills functionEnds and prog.byName, which the top level
    // needs to skip bodies and resolve calls. parseTopLevel then fills `globals`, which the bodies
    // look up. finishSlots comes last because newSlot may still add slots to a function while its
    // statements are being parsed.
    void run() {
        scanFunctions();
        parseTopLevel();
        for (auto &f : prog.functions) parseBody(*f);
        prog.main.finishSlots();
        for (auto &f : prog.functions) f->finishSlots();
    }

private:
    // Exactly one way of storage applies: a local has a slot index and a null cell, a global has
    // its cell and slot -1. Code that picks between them tests `cell`.
    struct Var {
        CQL_Type type;
        int slot;
        CQL_Value *cell; // a global's cell, else NULL
    };

    // Not changed after construction, so the Token references held across parsing calls stay valid
    // while `p` moves on. It ends with an End token, which the loops rely on to stop.
    Tokens t;
    Program &prog;
    // Index of the next unread token. Each pass sets it anew.
    size_t p = 0;
    // The function being parsed: newSlot adds to its slots and returnStatement checks against its
    // result type.
    FunctionDef *fn = nullptr;
    // Innermost scope last. Empty while parsing outside blocks at the top level, which is how
    // topLevel() tells a global `let` from a local one.
    std::vector<std::unordered_map<std::string, Var>> scopes;
    // Filled in source order during pass 2, so a top-level statement sees just the globals defined
    // above it, while function bodies, parsed later, see them all.
    std::unordered_map<std::string, Var> globals;
    std::unordered_map<size_t, size_t> functionEnds; // token of 'function' -> token after its body
    // Levels open right now, not totals; Nest raises a counter on entry and lowers it on leaving
    // the C++ scope.
    int nesting = 0, statements = 0;

    // ---- tokens

    const Token &cur() const { return t[p]; }
    bool at(Tok k) const { return t[p].kind == k; }
    bool accept(Tok k) {
        if (!at(k)) return false;
        ++p;
        return true;
    }
    // Consumes the token and returns it. `context` completes the sentence of the error, as in
    // "expected ... after the value, found ...".
    const Token &expect(Tok k, const char *context) {
        if (!at(k)) fail(cur(), "expected " + describe(k) + " " + context + ", found " + found(cur()));
        return t[p++];
    }
    static std::string found(const Token &k) {
        if (k.kind == Tok::End) return describe(Tok::End);
        if (k.kind == Tok::Str) return "a string";
        return "'" + std::string(k.text) + "'";
    }
    // Does not return, so callers go on without a return statement or a fallback value.
    [[noreturn]] void fail(const Token &at, const std::string &why) {
        query::kernel::raiseParser(at.line, at.column, at.offset, why, prog.source);
    }
    [[noreturn]] void fail(const CQL_Expr &at, const std::string &why) {
        query::kernel::raiseParser(at.line, at.column, offsetOf(at), why, prog.source);
    }
    // Nodes keep line and column but no offset, so the token at the same place is searched for.
    // The scan is linear, which is acceptable because only the error path calls it. Without a
    // match the offset is 0.
    int offsetOf(const CQL_Expr &e) const {
        for (const Token &k : t)
            if (k.line == e.line && k.column == e.column) return k.offset;
        return 0;
    }

    // One level of nesting. Besides its own limit it keeps the C stack in
    // bounds, as calls do when the text runs: parsing recurses per level.
    struct Nest {
        int &n;
        Nest(Parser &ps, int &counter, int limit, const Token &at) : n(counter) {
            // The limit itself is still allowed: with kMaxNesting, level 200 passes and level 201
            // fails. The second test compares the current frame's address with the lower bound of
            // the stack, so large frames are stopped even when the count is still small.
            if (++n > limit || static_cast<const char *>(__builtin_frame_address(0)) < rt.cStackLimit) {
                // C++ does not run the destructor of an object whose constructor did not finish,
                // so the increment is taken back here.
                --n;
                ps.fail(at, "the text is nested too deeply");
            }
        }
        ~Nest() { --n; }
    };

    // ---- types

    bool atType() const { return isTypeKeyword(cur().kind) || at(Tok::Ident); }

    // An identifier is accepted as well as a type keyword, since typeByName decides which names
    // are types. That gives two different errors: an unknown type for a name it does not find, and
    // "expected a type" for any other token.
    CQL_Type parseType(const char *context) {
        const Token &k = cur();
        if (isTypeKeyword(k.kind) || k.kind == Tok::Ident) {
            CQL_Type ty = typeByName(std::string(k.text));
            if (!ty) fail(k, "unknown type '" + std::string(k.text) + "'");
            ++p;
            return ty;
        }
        fail(k, std::string("expected a type ") + context + ", found " + found(k));
    }

    // Fits `e` to `want`: the undef literal takes that type, an integer is
    // promoted to a number; anything else is an error naming `what`.
    ExprPtr coerce(ExprPtr e, CQL_Type want, const std::string &what) {
        // Takes ownership and hands back either the same node or a replacement, so callers must go
        // on with the result. The replacement keeps the source position, so later errors still
        // point at the original text.
        if (e->type == want) return e;
        // The replacement is a leaf like the literal, hence no extra depth.
        if (e->isUndefLiteral()) return sameAt(*e, makeUndef(want), 0);
        if (e->type == CQL_integerType && want == CQL_numberType) {
            // Position and depth are copied out before `e` is moved into the promotion node, which
            // is one level deeper than its operand.
            const CQL_Expr &from = *e;
            int l = from.line, c = from.column, d = from.depth;
            ExprPtr n = makePromote(std::move(e));
            n->line = l;
            n->column = c;
            n->depth = d + 1;
            return n;
        }
        fail(*e, what + ": expected " + typeName(want) + ", found " + typeName(e->type));
    }
    // Gives `to` the source coordinate of `from`.
    static ExprPtr sameAt(const CQL_Expr &from, ExprPtr to, int extraDepth) {
        to->line = from.line;
        to->column = from.column;
        to->depth = from.depth + extraDepth;
        return to;
    }

    // Gives a new node its position and depth, and enforces kMaxExprDepth. Operator chains are
    // built by loops, not recursion, so Nest does not count them; depth does. In 1+1+1 the
    // literals have depth 1, the first sum 2, the second 3, so a sum of 1000 literals has depth
    // 1000 and passes, while one more fails.
    ExprPtr located(ExprPtr e, const Token &k, int depth = 1) {
        e->line = k.line;
        e->column = k.column;
        e->depth = depth;
        if (depth > kMaxExprDepth) fail(k, "the expression is too long or nested too deeply");
        return e;
    }

    // ---- pass 1: function headers

    void scanFunctions() {
        // Only a `function` outside braces is taken as a definition. One inside a block is passed
        // over here and rejected by statement() when that block is parsed.
        int braces = 0;
        for (p = 0; !at(Tok::End);) {
            if (at(Tok::LBrace)) ++braces;
            if (at(Tok::RBrace)) --braces;
            if (braces == 0 && at(Tok::Function)) {
                size_t start = p;
                parseHeader();
                // parseHeader has moved `p` past the closing brace of the body, so the braces in
                // it never reach the counter, and `continue` keeps the next token from being
                // skipped.
                functionEnds[start] = p;
                continue;
            }
            ++p;
        }
    }

    // Registers one function without parsing its body: it reads names and types, then finds the
    // end of the body by matching braces. Calls in any later pass can then be resolved from the
    // parameter types and the result type alone.
    void parseHeader() {
        const Token &kw = expect(Tok::Function, "");
        const Token &name = expect(Tok::Ident, "as the function's name");
        auto f = std::make_unique<FunctionDef>();
        f->name = std::string(name.text);
        f->line = kw.line;
        f->column = kw.column;
        expect(Tok::LParen, "after the function's name");
        std::vector<std::string> names;
        if (!at(Tok::RParen)) {
            do {
                const Token &pn = expect(Tok::Ident, "as a parameter name");
                // The names are still in order here, and position i in `names` matches position i
                // in f->params; both get one entry per parameter.
                if (std::find(names.begin(), names.end(), std::string(pn.text)) != names.end())
                    fail(pn, "the parameter '" + std::string(pn.text) + "' appears twice");
                expect(Tok::Colon, "after the parameter name");
                CQL_Type ty = parseType("for the parameter");
                if (ty == CQL_voidType) fail(pn, "a parameter cannot be void");
                names.push_back(std::string(pn.text));
                f->params.push_back(ty);
            } while (accept(Tok::Comma));
        }
        expect(Tok::RParen, "after the parameters");
        expect(Tok::Colon, "before the function's result type");
        f->result = parseType("for the function's result");
        if (!at(Tok::LBrace))
            fail(cur(), "expected '{' to begin the body of " + f->name + ", found " + found(cur()));
        // Index of the '{' itself, because parseBody hands the body to block(), which expects that
        // brace.
        f->bodyStart = p;
        int depth = 0;
        // Starts on '{', so depth becomes 1 in the first round and the loop ends just after the
        // matching '}'. For `{ { } }` depth runs 1, 2, 1, 0.
        do {
            if (at(Tok::End)) fail(t[f->bodyStart], "the body of " + f->name + " has no closing '}'");
            if (at(Tok::LBrace)) ++depth;
            else if (at(Tok::RBrace))
                --depth;
            ++p;
        } while (depth > 0);
        f->bodyEnd = p;
        auto &overloads = prog.byName[f->name];
        // Overloads must differ in their parameter types; a different result type alone is still a
        // duplicate.
        for (FunctionDef *o : overloads)
            if (o->params == f->params)
                fail(name, "the function " + signature(f->name, f->params) + " is defined twice");
        // Parameters take the first slots in order, so parameter i is slot i. parseBody relies on
        // that, and newSlot places the other locals behind them.
        for (size_t i = 0; i < names.size(); ++i) f->slots.push_back(f->params[i]);
        paramNames[f.get()] = std::move(names);
        // byName and paramNames hold plain pointers while prog.functions owns the object. Moving
        // the unique_ptr does not move the FunctionDef, so these pointers stay valid.
        overloads.push_back(f.get());
        prog.functions.push_back(std::move(f));
    }
    // Carries the parameter names from pass 1 to parseBody, which binds them to their slots.
    std::unordered_map<FunctionDef *, std::vector<std::string>> paramNames;

    // ---- pass 2: top-level statements

    void parseTopLevel() {
        prog.main.name = "the top level";
        prog.main.result = CQL_voidType;
        // With `fn` on the main function and no scope open, topLevel() holds, and `let` creates
        // globals.
        fn = &prog.main;
        std::vector<StmtPtr> body;
        for (p = 0; !at(Tok::End);) {
            // Jumps from the `function` token straight behind its body, as recorded in pass 1. A
            // definition between two statements therefore leaves no trace in the top-level block.
            auto end = functionEnds.find(p);
            if (end != functionEnds.end()) {
                p = end->second;
                continue;
            }
            body.push_back(statement());
        }
        prog.main.body = makeBlock(std::move(body));
    }

    // ---- pass 3: function bodies

    void parseBody(FunctionDef &f) {
        fn = &f;
        p = f.bodyStart;
        scopes.clear();
        // Parameters get a scope of their own around the one block() opens. A `let` in the body
        // may thus reuse a parameter's name and hides it, instead of failing as a second
        // definition in the same block.
        scopes.emplace_back();
        const auto &names = paramNames[&f];
        for (size_t i = 0; i < names.size(); ++i)
            scopes.back()[names[i]] = Var{f.params[i], static_cast<int>(i), nullptr};
        f.body = block();
        scopes.clear();
    }

    // ---- statements

    bool topLevel() const { return fn == &prog.main && scopes.empty(); }

    // Slots are not reused: variables in two sibling blocks get different ones, even if name and
    // type agree. Locals of top-level blocks become slots of the main function.
    int newSlot(CQL_Type ty) {
        fn->slots.push_back(ty);
        return static_cast<int>(fn->slots.size() - 1);
    }

    // Searches from the innermost scope outwards and the globals last, so a local hides an outer
    // variable or global of the same name. Returns null for an unknown name; callers report it.
    const Var *lookup(const std::string &name) const {
        for (auto s = scopes.rbegin(); s != scopes.rend(); ++s) {
            auto v = s->find(name);
            if (v != s->end()) return &v->second;
        }
        auto g = globals.find(name);
        return g == globals.end() ? nullptr : &g->second;
    }

    // Opens a scope for the statements up to the matching '}' and drops it afterwards, so names
    // defined inside end with the block. Their slots remain in the function.
    StmtPtr block() {
        const Token &open = expect(Tok::LBrace, "to begin a block");
        Nest n(*this, statements, kMaxStatements, open);
        scopes.emplace_back();
        std::vector<StmtPtr> body;
        while (!at(Tok::RBrace)) {
            if (at(Tok::End)) fail(open, "the block has no closing '}'");
            body.push_back(statement());
        }
        ++p;
        scopes.pop_back();
        return makeBlock(std::move(body));
    }

    // Parses one statement, choosing by its first token. Each counts as one level and a block
    // counts as another, so nested ifs cost two levels each: 200 of them, the innermost with an
    // empty block, reach kMaxStatements exactly when they start at the top level.
    StmtPtr statement() {
        const Token &k = cur();
        Nest n(*this, statements, kMaxStatements, k);
        switch (k.kind) {
        case Tok::Let: return letStatement();
        case Tok::If: return ifStatement();
        case Tok::While: {
            ++p;
            // Kept as a separate step: C++ leaves the order in which call arguments are evaluated
            // open, and the condition's tokens must be read before those of the block.
            ExprPtr c = condition("while");
            return makeWhile(std::move(c), block());
        }
        case Tok::For: return forStatement();
        case Tok::Return: return returnStatement();
        case Tok::LBrace: return block();
        case Tok::Function: fail(k, "functions are defined only at the top level, outside blocks");
        case Tok::Ident:
            // Assignment is a statement, not an operator, and is recognised by the token after the
            // name. `f(1);` falls through to the expression below, and in `a = b = 1;` the second
            // '=' is an error.
            if (t[p + 1].kind == Tok::Assign) return assignment();
            break;
        default: break;
        }
        ExprPtr e = expression();
        expect(Tok::Semicolon, "after the expression");
        // As in `let x = undef;`, nothing gives the literal a type here.
        if (e->isUndefLiteral()) fail(*e, "'undef' alone needs a type: a statement gives it none");
        return makeExprStmt(std::move(e));
    }

    // Defines a variable whose type is either declared or taken from the value. The name is
    // entered only after the value has been parsed, so `let x = x + 1;` in an inner block reads
    // the outer x.
    StmtPtr letStatement() {
        ++p;
        const Token &name = expect(Tok::Ident, "after 'let'");
        CQL_Type declared = nullptr;
        if (accept(Tok::Colon)) {
            declared = parseType("for the variable");
            if (declared == CQL_voidType) fail(name, "a variable cannot be void");
        }
        expect(Tok::Assign, "after the variable's name");
        ExprPtr e = expression();
        expect(Tok::Semicolon, "after the value");
        if (declared) {
            // Lets a declared number take an integer value and gives a plain undef the declared
            // type.
            e = coerce(std::move(e), declared, "the value of " + std::string(name.text));
        } else {
            if (e->isUndefLiteral())
                fail(name, "'let " + std::string(name.text) + " = undef' needs a type: let " +
                               std::string(name.text) + ": TYPE = undef");
            if (e->type == CQL_voidType)
                fail(*e, "the value of " + std::string(name.text) + " is void (the call gives no value)");
            declared = e->type;
        }
        if (topLevel()) {
            if (globals.count(std::string(name.text)))
                fail(name, "the variable '" + std::string(name.text) + "' is already defined");
            // The cell's address goes into Var, GlobalVar and the nodes, so globalCells must not
            // move its elements as it grows. The cell starts at 0 for types that own memory and at
            // the type's null value otherwise; that is what a function reads if it is called
            // before the `let` has run.
            CQL_Value *cell = &prog.globalCells.emplace_back(ownsMemory(declared) ? 0 : declared->nullValue());
            prog.globals.push_back(GlobalVar{std::string(name.text), declared, cell});
            globals[std::string(name.text)] = Var{declared, -1, cell};
            return makeAssignGlobal(cell, std::move(e));
        }
        auto &scope = scopes.back();
        // Only the innermost scope is checked, so hiding a variable of an outer block is allowed.
        if (scope.count(std::string(name.text)))
            fail(name, "the variable '" + std::string(name.text) + "' is already defined in this block");
        int slot = newSlot(declared);
        scope[std::string(name.text)] = Var{declared, slot, nullptr};
        return makeAssignLocal(slot, std::move(e));
    }

    // The variable is looked up before the value is parsed, so an unknown name is reported ahead
    // of errors in the value. Its type stays as `let` fixed it: an integer assigned to a number is
    // promoted, while a number assigned to an integer is an error.
    StmtPtr assignment() {
        const Token &name = t[p];
        p += 2;
        const Var *v = lookup(std::string(name.text));
        if (!v) fail(name, "unknown variable '" + std::string(name.text) + "'");
        Var var = *v;
        ExprPtr e = expression();
        expect(Tok::Semicolon, "after the value");
        e = coerce(std::move(e), var.type, "the assignment to " + std::string(name.text));
        if (var.cell) return makeAssignGlobal(var.cell, std::move(e));
        return makeAssignLocal(var.slot, std::move(e));
    }

    // Shared by `if` and `while`; the parentheses are required. The value must be boolean, with no
    // conversion from integers, but a plain undef is accepted and becomes an undefined boolean.
    ExprPtr condition(const char *what) {
        expect(Tok::LParen, (std::string("after '") + what + "'").c_str());
        ExprPtr c = expression();
        expect(Tok::RParen, "after the condition");
        return coerce(std::move(c), CQL_booleanType, std::string("the condition of ") + what);
    }

    StmtPtr ifStatement() {
        ++p;
        ExprPtr c = condition("if");
        StmtPtr then = block();
        StmtPtr otherwise;
        if (accept(Tok::Else)) {
            if (at(Tok::If)) {
                // The recursion goes directly to ifStatement and bypasses statement(), so each
                // further `else if` has to be counted here.
                Nest n(*this, statements, kMaxStatements, cur());
                otherwise = ifStatement();
            } else {
                otherwise = block();
            }
        }
        return makeIf(std::move(c), std::move(then), std::move(otherwise));
    }

    StmtPtr forStatement() {
        ++p;
        const Token &name = expect(Tok::Ident, "after 'for'");
        expect(Tok::In, "after the loop variable");
        // Parsed before the loop variable exists, so in `for x in x { }` the second x is an outer
        // variable.
        ExprPtr l = expression();
        // Over a table the variable is each row as a list, over a list each
        // element as a tagged value.
        const bool rows = l->type == CQL_tableType;
        // Anything but a table must fit a list; a plain undef passes as an undefined list.
        if (!rows) l = coerce(std::move(l), CQL_listType, "the list or table of the for loop");
        const CQL_Type each = rows ? CQL_listType : CQL_taggedType;
        // The loop variable lives in a scope between the surrounding one and the body's block. It
        // ends with the loop, and the body may define its own variable of the same name.
        scopes.emplace_back();
        int slot = newSlot(each);
        scopes.back()[std::string(name.text)] = Var{each, slot, nullptr};
        StmtPtr body = block();
        scopes.pop_back();
        return rows ? makeForRows(slot, std::move(l), std::move(body))
                    : makeFor(slot, std::move(l), std::move(body));
    }

    // Checks the return against fn->result. A bare `return;` is valid only where the result is
    // void, which includes the top level; there a value is refused, even undef.
    StmtPtr returnStatement() {
        const Token &k = t[p++];
        if (accept(Tok::Semicolon)) {
            if (fn->result != CQL_voidType)
                fail(k, "the function " + fn->name + " must return a value of type " + typeName(fn->result));
            return makeReturn(nullptr, CQL_voidType);
        }
        if (fn->result == CQL_voidType)
            fail(k, fn == &prog.main ? std::string("the top level returns no value")
                                     : "the function " + fn->name + " is void and returns no value");
        ExprPtr e = expression();
        expect(Tok::Semicolon, "after the returned value");
        e = coerce(std::move(e), fn->result, "the value returned by " + fn->name);
        return makeReturn(std::move(e), fn->result);
    }

    // ---- expressions

    ExprPtr expression() { return orExpr(); }

    ExprPtr logicOperand(ExprPtr e, Tok op) {
        return coerce(std::move(e), CQL_booleanType,
                      "the operand of '" + std::string(op == Tok::And ? "and" : "or") + "'");
    }

    // Lowest step of the precedence ladder: or, and, not, comparison, + and -, then * / %, unary
    // minus, and indexing. Each step parses its operands with the next tighter one, so `not a == b
    // or c` means `(not (a == b)) or c`. The loop makes equal operators group to the left.
    ExprPtr orExpr() {
        ExprPtr l = andExpr();
        while (at(Tok::Or)) {
            const Token &k = t[p++];
            ExprPtr r = andExpr();
            // Read while both operands are still held here; they are moved into the new node
            // below.
            int d = std::max(l->depth, r->depth) + 1;
            l = logicOperand(std::move(l), Tok::Or);
            r = logicOperand(std::move(r), Tok::Or);
            l = located(makeLogic(Tok::Or, std::move(l), std::move(r)), k, d);
        }
        return l;
    }

    ExprPtr andExpr() {
        ExprPtr l = notExpr();
        while (at(Tok::And)) {
            const Token &k = t[p++];
            ExprPtr r = notExpr();
            int d = std::max(l->depth, r->depth) + 1;
            l = logicOperand(std::move(l), Tok::And);
            r = logicOperand(std::move(r), Tok::And);
            l = located(makeLogic(Tok::And, std::move(l), std::move(r)), k, d);
        }
        return l;
    }

    // Recurses into itself so that `not not a` works, with Nest counting each level. Since `not`
    // binds looser than a comparison, it cannot begin the right side of one: `a == not b` is an
    // error, `a == (not b)` is not.
    ExprPtr notExpr() {
        if (at(Tok::Not)) {
            const Token &k = t[p++];
            Nest n(*this, nesting, kMaxNesting, k);
            ExprPtr e = notExpr();
            int d = e->depth + 1;
            e = coerce(std::move(e), CQL_booleanType, "the operand of 'not'");
            return located(makeNot(std::move(e)), k, d);
        }
        return comparison();
    }

    static bool isComparison(Tok k) {
        return k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Le || k == Tok::Gt || k == Tok::Ge;
    }

    // Brings two operands to one type: undef takes the other's type, an
    // integer meets a number as a number. False when they cannot meet.
    bool unify(ExprPtr &l, ExprPtr &r) {
        // Neither side can give the other a type, so both become void and the result is still
        // true. Callers must deal with that: comparison accepts it, arith refuses void.
        if (l->isUndefLiteral() && r->isUndefLiteral()) {
            l = makeUndef(CQL_voidType);
            r = makeUndef(CQL_voidType);
            return true;
        }
        if (l->isUndefLiteral()) l = makeUndef(r->type);
        if (r->isUndefLiteral()) r = makeUndef(l->type);
        if (l->type == r->type) return true;
        if (l->type == CQL_integerType && r->type == CQL_numberType) {
            l = makePromote(std::move(l));
            return true;
        }
        if (l->type == CQL_numberType && r->type == CQL_integerType) {
            r = makePromote(std::move(r));
            return true;
        }
        return false;
    }

    ExprPtr comparison() {
        ExprPtr l = additive();
        while (isComparison(cur().kind)) {
            const Token &k = t[p++];
            ExprPtr r = additive();
            int d = std::max(l->depth, r->depth) + 1;
            // The names are taken before unify replaces operands, so the error shows the types as
            // written.
            std::string lt = typeName(l->type), rtn = typeName(r->type);
            // Void on the left can come from two undef literals, which may be compared, or from an
            // expression without a value; pure() separates the two cases.
            if (!unify(l, r) || (l->type == CQL_voidType && !l->pure()))
                fail(k, "cannot compare " + lt + " with " + rtn + " ('" + std::string(k.text) + "')");
            l = located(makeCompare(k.kind, std::move(l), std::move(r)), k, d);
        }
        return l;
    }

    // Builds a binary operator after bringing both sides to one type, so checking the left type
    // covers both. `1 + 2.5` promotes the 1 and adds numbers, `1 + undef` treats undef as an
    // integer, and `undef + undef` ends as void and is refused. Only '+' takes strings too.
    ExprPtr arith(const Token &k, ExprPtr l, ExprPtr r) {
        int d = std::max(l->depth, r->depth) + 1;
        std::string lt = typeName(l->type), rtn = typeName(r->type);
        bool ok = unify(l, r);
        CQL_Type ty = l->type;
        if (ok) ok = ty == CQL_integerType || ty == CQL_numberType || (ty == CQL_stringType && k.kind == Tok::Plus);
        if (!ok) fail(k, "the operator '" + std::string(k.text) + "' cannot take " + lt + " and " + rtn);
        return located(makeArith(k.kind, std::move(l), std::move(r)), k, d);
    }

    ExprPtr additive() {
        ExprPtr l = multiplicative();
        while (at(Tok::Plus) || at(Tok::Minus)) {
            const Token &k = t[p++];
            // The result becomes the left operand of the next round, so 7 - 2 - 1 is (7 - 2) - 1 =
            // 4.
            l = arith(k, std::move(l), multiplicative());
        }
        return l;
    }

    ExprPtr multiplicative() {
        ExprPtr l = unary();
        while (at(Tok::Star) || at(Tok::Slash) || at(Tok::Percent)) {
            const Token &k = t[p++];
            l = arith(k, std::move(l), unary());
        }
        return l;
    }

    ExprPtr unary() {
        if (at(Tok::Minus)) {
            const Token &k = t[p++];
            // primary() would refuse 2147483648 as out of range, so the minus and the digits are
            // joined before it sees them.
            if (at(Tok::Int)) { // -2147483648 is a literal of its own
                const Token &lit = t[p++];
                return postfix(located(makeConst(CQL_integerType, CQL_FromInt(static_cast<int32_t>(-lit.ival))), k));
            }
            if (at(Tok::Num)) { // so is -2147483648.0 (2147483648.0 is the undefined number)
                const Token &lit = t[p++];
                return postfix(located(makeConst(CQL_numberType, CQL_FromFloat(-lit.fval)), k));
            }
            Nest n(*this, nesting, kMaxNesting, k);
            ExprPtr e = unary();
            int d = e->depth + 1;
            // A binary operator can borrow the type of its other operand for undef; here there is
            // none.
            if (e->isUndefLiteral()) fail(k, "the operator '-' cannot take undef");
            if (e->type != CQL_integerType && e->type != CQL_numberType)
                fail(k, "the operator '-' cannot take " + typeName(e->type));
            return located(makeNegate(std::move(e)), k, d);
        }
        // Indexing binds tighter than the minus: `-x[0]` negates the element.
        return postfix(primary());
    }

    ExprPtr postfix(ExprPtr e) {
        while (at(Tok::LBracket)) {
            const Token &k = t[p++];
            if (e->type != CQL_listType && e->type != CQL_tableType)
                fail(k, "only a list or a table can be indexed, not " + typeName(e->type));
            // Released at the end of each round, so `a[0][1][2]` does not pile up levels; only an
            // index inside an index does. The length of such a chain is bounded by the depth that
            // located checks.
            Nest n(*this, nesting, kMaxNesting, k);
            ExprPtr i = expression();
            expect(Tok::RBracket, "after the index");
            int d = std::max(e->depth, i->depth) + 1;
            i = coerce(std::move(i), CQL_integerType, "the index");
            if (e->type == CQL_tableType) e = located(makeRow(std::move(e), std::move(i)), k, d);
            else
                e = located(makeIndex(std::move(e), std::move(i)), k, d);
        }
        return e;
    }

    ExprPtr primary() {
        const Token &k = cur();
        switch (k.kind) {
        case Tok::Int:
            ++p;
            if (k.ival > 2147483647) fail(k, "integer literal out of range: " + std::string(k.text));
            return located(makeConst(CQL_integerType, CQL_FromInt(static_cast<int32_t>(k.ival))), k);
        case Tok::Num: ++p; return located(makeConst(CQL_numberType, CQL_FromFloat(k.fval)), k);
        case Tok::Str: ++p; return located(makeConst(CQL_stringType, CQL_FromPtr(dupText(std::string(k.text)))), k);
        case Tok::True:
        case Tok::False: ++p; return located(makeConst(CQL_booleanType, k.kind == Tok::True ? 1 : 0), k);
        case Tok::Undef: ++p; return located(makeUndefLiteral(), k);
        case Tok::LParen: {
            // Parentheses count as nesting but leave no node: the inner expression is returned
            // with its own position and depth, and `(undef)` is still the undef literal.
            Nest n(*this, nesting, kMaxNesting, t[p++]);
            ExprPtr e = expression();
            expect(Tok::RParen, "to close '('");
            return e;
        }
        case Tok::LBracket: return listLiteral();
        case Tok::Ident:
            // The token after the name decides, so a variable and a function may share a name.
            if (t[p + 1].kind == Tok::LParen) return call();
            return variable();
        default:
            // A type keyword in front of '(' is looked up as a function of that name, under the
            // same rules as other calls.
            if (isTypeKeyword(k.kind) && t[p + 1].kind == Tok::LParen) return call();
            fail(k, "expected a value, found " + found(k));
        }
    }

    ExprPtr variable() {
        const Token &k = t[p++];
        const Var *v = lookup(std::string(k.text));
        if (!v) fail(k, "unknown variable '" + std::string(k.text) + "'");
        if (v->cell) return located(makeGlobal(v->type, v->cell), k);
        return located(makeLocal(v->type, v->slot), k);
    }

    // Collects elements in one of two forms and switches at most once. For [1, 2, x, 3] with a
    // variable x, the values 1 and 2 go to `constants`; x turns them into nodes in `elements` and
    // follows them, and 3 is added there directly. An empty list stays in the constant form.
    ExprPtr listLiteral() {
        const Token &k = t[p++];
        Nest n(*this, nesting, kMaxNesting, k);
        std::vector<ExprPtr> elements;
        // While every element is a constant integer, number or boolean, only
        // the values are kept (a literal of a million numbers stays small).
        std::vector<CQL_ListElement> constants;
        bool allConstant = true;
        int d = 1;
        if (!at(Tok::RBracket)) {
            do {
                ExprPtr e = expression();
                if (e->isUndefLiteral()) e = makeUndef(CQL_voidType);
                else if (e->type == CQL_voidType)
                    fail(*e, "a list element must have a value");
                d = std::max(d, e->depth + 1);
                CQL_Value v = 0;
                if (allConstant && scalarConstant(*e, v)) {
                    constants.push_back(CQL_ListElement{e->type, v});
                    // In a do-while, `continue` goes to the condition, so the comma is still
                    // consumed.
                    continue;
                }
                if (allConstant) {
                    allConstant = false;
                    // The kept values have no position of their own, so their nodes get that of
                    // the '['.
                    for (const CQL_ListElement &c : constants)
                        elements.push_back(located(makeConst(c.type, c.value), k));
                    constants = {};
                }
                elements.push_back(std::move(e));
            } while (accept(Tok::Comma));
        }
        expect(Tok::RBracket, "to close the list");
        if (allConstant) return located(makeConstList(std::move(constants)), k, d);
        return located(makeList(std::move(elements)), k, d);
    }

    ExprPtr call() {
        const Token &name = t[p];
        p += 2;
        Nest n(*this, nesting, kMaxNesting, name);
        std::vector<ExprPtr> args;
        int d = 1;
        if (!at(Tok::RParen)) {
            do {
                ExprPtr e = expression();
                // A plain undef is let through because resolveCall gives it a type; an expression
                // that yields no value is refused.
                if (e->type == CQL_voidType && !e->isUndefLiteral() && !e->pure())
                    fail(*e, "an argument of " + std::string(name.text) + " has no value (it is void)");
                d = std::max(d, e->depth + 1);
                args.push_back(std::move(e));
            } while (accept(Tok::Comma));
        }
        expect(Tok::RParen, "after the arguments");
        return located(resolveCall(name, std::move(args)), name, d);
    }

    // Picks the candidate with the lowest matchLevel, then adapts the arguments to it. With
    // f(number) and f(any), an integer argument gives levels 1 and 2, so f(number) is called.
    ExprPtr resolveCall(const Token &name, std::vector<ExprPtr> args) {
        std::vector<CQL_Type> types;
        for (auto &a : args) types.push_back(a->type);
        const std::vector<CQL_Type> *best = nullptr;
        // Above the highest level matchLevel returns, so the first candidate that fits is taken.
        int bestLevel = 99;
        FunctionDef *text = nullptr;
        const Declared *decl = nullptr;
        const Builtin *builtin = nullptr;
        std::vector<std::string> known;
        auto consider = [&](const std::vector<CQL_Type> &params, FunctionDef *tf, const Declared *df,
                            const Builtin *bf) {
            // Recorded before the match is tested, so the error below can list functions that
            // exist but do not fit; an empty list means the name is unknown.
            known.push_back(signature(std::string(name.text), params));
            int level = matchLevel(params, types.data(), types.size());
            // A tie keeps the earlier candidate. Functions of the text therefore win over declared
            // ones and those over builtins, and among equal overloads the first one considered
            // wins. f(undef) with f(integer) and then f(string) is level 0 twice and calls
            // f(integer).
            if (level < 0 || level >= bestLevel) return;
            bestLevel = level;
            best = &params;
            text = tf;
            decl = df;
            builtin = bf;
        };
        auto tf = prog.byName.find(std::string(name.text));
        if (tf != prog.byName.end())
            for (FunctionDef *f : tf->second) consider(f->params, f, nullptr, nullptr);
        if (const auto *ds = declaredFunctions(std::string(name.text)))
            for (const Declared &d : *ds) consider(d.params, nullptr, &d, nullptr);
        for (const Builtin &b : builtins())
            if (std::string(name.text) == b.name) consider(b.params, nullptr, nullptr, &b);
        if (!best) {
            if (known.empty()) fail(name, "unknown function '" + std::string(name.text) + "'");
            std::string list;
            for (size_t i = 0; i < known.size() && i < 8; ++i) list += (i ? ", " : "") + known[i];
            std::string given = std::string(name.text) + "(";
            for (size_t i = 0; i < types.size(); ++i) given += (i ? ", " : "") + typeName(types[i]);
            fail(name, "no function " + given + ") (there is " + list + ")");
        }
        const std::vector<CQL_Type> params = *best;
        for (size_t i = 0; i < args.size(); ++i) {
            if (params[i] == anyType) {
                // An any parameter gives no type to pass on, so undef goes in as void; other
                // arguments keep their own type.
                if (args[i]->isUndefLiteral()) args[i] = makeUndef(CQL_voidType);
            } else {
                // Carries out what the level only assumed: an integer matched to a number
                // parameter gets its promotion node here.
                args[i] = coerce(std::move(args[i]), params[i],
                                 "argument " + std::to_string(i + 1) + " of " + std::string(name.text));
            }
        }
        // consider() sets all three pointers together with exactly one non-null, so the last
        // return can rely on `builtin`.
        if (text) return makeCallText(text, std::move(args));
        if (decl) return makeCallDeclared(*decl, std::move(args));
        return makeCallBuiltin(*builtin, std::move(args));
    }
};

} // namespace

// Turns the text into a complete Program or ends in an error; a half-built one is not returned,
// since fail() does not come back. `source` is stored first because the parser's errors pass it
// on.
std::shared_ptr<Program> parse(std::string_view text, const std::string &source) {
    auto prog = std::make_shared<Program>();
    prog->source = source;
    // Has to precede the parsing, during which Nest compares against rt.cStackLimit.
    rt.ensureStack();
    Parser(tokenize(text, source), *prog).run();
    return prog;
}

} // namespace cql
