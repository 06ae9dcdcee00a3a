// eval.cpp - the evaluator: a tree of typed nodes, each specialised at parse
// time for its operand types, over slot-indexed frames on one value stack.
// Integers, numbers and booleans never allocate; statements report a return
// through their result instead of unwinding. Errors unwind as kernel
// exceptions, and every frame and temporary is released on the way out.
#include "platform/cql/nodes.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <pthread.h>

namespace cql {

namespace {
// Beyond the two names these descriptors are empty, so undefType and anyType are for comparing by
// address; no operation may be called through them.
CQL_TypeDesc undefDesc{"undef", "undef", nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
CQL_TypeDesc anyDesc{"any",   "any",   nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
} // namespace

CQL_Type const undefType = &undefDesc;
CQL_Type const anyType = &anyDesc;

// The one interpreter state. The evaluator passes it along by reference, while the C functions
// that handlers call use it directly.
Runtime rt;

// Must run before a frame is opened. It allocates the value stack once and works out the C++ stack
// limit for the calling thread.
void Runtime::ensureStack() {
    if (!stack) {
        constexpr size_t words = 1 << 18;
        // The words are left unset; FrameScope gives the slots that need it a defined value.
        stack.reset(new CQL_Value[words]);
        sp = stack.get();
        stackEnd = sp + words;
    }
    // The limit belongs to one thread's stack, so it is worked out again when another thread
    // calls.
    if (!cStackLimit || !pthread_equal(stackThread, pthread_self())) {
        // Calls nest in C++ frames: stop well before the thread's stack ends
        // (the stack of the thread that runs or parses the text).
        stackThread = pthread_self();
        pthread_attr_t attr;
        void *addr = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &addr, &size);
            pthread_attr_destroy(&attr);
        }
        if (addr && size) {
            // A quarter of the stack, but at least 256 KiB and at most half. An 8 MiB stack keeps
            // 2 MiB free; a 256 KiB stack would ask for all of itself and is cut to 128 KiB.
            size_t margin = size / 4 > (256u << 10) ? size / 4 : (256u << 10);
            if (margin > size / 2) margin = size / 2;
            // addr is the lowest address and the stack grows down towards it, so a frame below
            // addr + margin is too deep.
            cStackLimit = static_cast<const char *>(addr) + margin;
        } else {
            // The extent of the stack is not known: allow 1 MiB below the current frame.
            cStackLimit = static_cast<const char *>(__builtin_frame_address(0)) - (1u << 20);
        }
    }
}

void Runtime::tooManySteps() {
    stepsLeft = 1; // every further step stops the run too
    runtimeError("the run took more steps than allowed");
}

// Raises "source:line:column: error: what", for example "q:3:7: error: ...", and leaves the
// coordinate out when no call has set one. Callers count on it not returning: Concat allocates
// right after its length check.
void runtimeError(const std::string &what) {
    std::string where = rt.program ? rt.program->source : std::string("cql");
    if (rt.coordDepth > 0) {
        where += ':';
        where += std::to_string(rt.line);
        where += ':';
        where += std::to_string(rt.column);
    }
    query::kernel::raise(EX_CQL_RUNTIME, where + ": error: " + what);
}

namespace {
// Declared ahead because finishSlots needs it and the Return node it looks for is defined further
// down.
CQL_Expr *directValue(Stmt *body);
}

// Prepares the tables FrameScope uses on each call, so it must run once slots, params and body are
// complete and before the first call. For a list parameter, an integer local and a list local,
// slotNulls is {0, undefined integer, 0}, heapSlots is {0, 2} and heapParams is {0}.
void FunctionDef::finishSlots() {
    slotNulls.clear();
    heapSlots.clear();
    heapParams.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        slotNulls.push_back(ownsMemory(slots[i]) ? 0 : slots[i]->nullValue());
        if (ownsMemory(slots[i])) heapSlots.push_back(static_cast<int>(i));
        if (ownsMemory(slots[i]) && i < params.size()) heapParams.push_back(static_cast<int>(i));
    }
    direct = directValue(body.get());
}

Program::~Program() {
    // Scalar globals pass through freeValue as well, so it must accept types that own nothing.
    for (const GlobalVar &g : globals) freeValue(g.type, *g.cell);
}

// A linear search; the pointer is into globals and holds only while that vector does not change.
const GlobalVar *Program::global(std::string_view name) const {
    for (const GlobalVar &g : globals)
        if (g.name == name) return &g;
    return nullptr;
}

namespace {

// The slots of one call: reserved on the value stack on entry, released (and
// their values freed) on leaving, whether by return or by an exception.
struct FrameScope {
    Runtime &rt;
    FunctionDef &f;
    // Where sp stood on entry: slot i of this call is base[i].
    CQL_Value *base;
    CQL_Value *savedFrame;
    // rt.frame is saved but not switched. The caller does that after the arguments are in place,
    // because they are evaluated against the frame of the calling function.
    FrameScope(Runtime &r, FunctionDef &fn) : rt(r), f(fn), base(r.sp), savedFrame(r.frame) {
        // Both stacks are checked, the C++ one that eval and exec recurse on and the value stack.
        // An error raised here leaves nothing to undo, since neither sp nor a slot has changed
        // yet.
        if (static_cast<const char *>(__builtin_frame_address(0)) < rt.cStackLimit ||
            static_cast<size_t>(rt.stackEnd - rt.sp) < f.slots.size())
            runtimeError("calls nested too deeply (in " + f.name + ")");
        // Parameters are set by the caller next; until then a heap one holds
        // nothing, so that an error in an argument frees no stray value.
        for (int s : f.heapParams) base[s] = 0;
        // Locals start as their type's undefined value, or 0 for a type that owns memory, so the
        // first assignment can free the old value without a special case.
        for (size_t s = f.params.size(), n = f.slots.size(); s < n; ++s) base[s] = f.slotNulls[s];
        // Raised before the arguments are evaluated, so that calls inside them take their slots
        // above this frame.
        rt.sp = base + f.slots.size();
    }
    FrameScope(const FrameScope &) = delete;
    FrameScope &operator=(const FrameScope &) = delete;
    ~FrameScope() {
        // Parameters are included: a call owns its copies of the arguments.
        for (int s : f.heapSlots) f.slots[s]->free(base[s]);
        rt.sp = base;
        rt.frame = savedFrame;
    }
};

CQL_Value nullOf(CQL_Type t) { return t->nullValue(); }

// ---- Constants and variables

struct ScalarConst : CQL_Expr {
    // Also read while the tree is built: intLeft and intRight copy it into an FConst and
    // scalarConstant hands it out, so it must not change afterwards.
    CQL_Value v;
    explicit ScalarConst(CQL_Value x) : v(x) {}
    CQL_Value eval(Runtime &) override { return v; }
    bool pure() const override { return true; }
};

// Owns its value. eval gives the caller a copy to free, while peek lends the value itself and says
// so through `owned`; the other nodes for types that own memory follow the same contract.
struct HeapConst : CQL_Expr {
    CQL_Value v;
    explicit HeapConst(CQL_Value x) : v(x) {}
    // Needs `type`, which typed() sets just after construction.
    ~HeapConst() override { freeValue(type, v); }
    CQL_Value eval(Runtime &) override { return type->copy(v); }
    CQL_Value peek(Runtime &, bool &owned) override {
        owned = false;
        return v;
    }
    bool pure() const override { return true; }
};

// Like HeapConst but without ownership: whoever supplies the value must keep it alive for as long
// as the node is used.
struct Borrowed : CQL_Expr {
    CQL_Value v;
    explicit Borrowed(CQL_Value x) : v(x) {}
    CQL_Value eval(Runtime &) override { return copyValue(type, v); }
    CQL_Value peek(Runtime &, bool &owned) override {
        owned = false;
        return v;
    }
    bool pure() const override { return true; }
};

struct UndefValue : CQL_Expr {
    CQL_Value eval(Runtime &) override { return type->nullValue(); }
    bool pure() const override { return true; }
};

// Its type is undefType, which has no operations, so eval gives 0 directly instead of asking the
// type as UndefValue does.
struct UndefLiteral : CQL_Expr {
    CQL_Value eval(Runtime &) override { return 0; }
    bool pure() const override { return true; }
    bool isUndefLiteral() const override { return true; }
};

struct LocalScalar : CQL_Expr {
    int slot;
    explicit LocalScalar(int s) : slot(s) {}
    CQL_Value eval(Runtime &rt) override { return rt.frame[slot]; }
    bool pure() const override { return true; }
};

// What peek lends is the slot's own value, valid only until the slot is assigned. Operators
// therefore peek at their left side only when the right side is pure.
struct LocalHeap : CQL_Expr {
    int slot;
    explicit LocalHeap(int s) : slot(s) {}
    CQL_Value eval(Runtime &rt) override { return type->copy(rt.frame[slot]); }
    CQL_Value peek(Runtime &rt, bool &owned) override {
        owned = false;
        return rt.frame[slot];
    }
    bool pure() const override { return true; }
};

struct GlobalScalar : CQL_Expr {
    // Bound when the tree is built, so the cell must stay at this address as long as the node
    // exists.
    CQL_Value *cell;
    explicit GlobalScalar(CQL_Value *c) : cell(c) {}
    CQL_Value eval(Runtime &) override { return *cell; }
    bool pure() const override { return true; }
};

struct GlobalHeap : CQL_Expr {
    CQL_Value *cell;
    explicit GlobalHeap(CQL_Value *c) : cell(c) {}
    CQL_Value eval(Runtime &) override { return type->copy(*cell); }
    CQL_Value peek(Runtime &, bool &owned) override {
        owned = false;
        return *cell;
    }
    bool pure() const override { return true; }
};

struct Promote : CQL_Expr {
    ExprPtr e;
    explicit Promote(ExprPtr x) : e(std::move(x)) {}
    CQL_Value eval(Runtime &rt) override {
        int32_t i = CQL_ToInt(e->eval(rt));
        // The undefined integer is the largest int32 and would turn into an ordinary number, so it
        // is mapped by hand. Large integers lose digits in a float: 16777217 becomes 16777216.
        return CQL_FromFloat(i == CQL_INTEGER_UNDEF ? CQL_NUMBER_UNDEF : static_cast<float>(i));
    }
    bool pure() const override { return e->pure(); }
};

// ---- Statements that call their node's own eval without a virtual call

// Where an assignment stores: a global cell or a slot of the frame.
struct CellGlobal {
    CQL_Value *cell;
    CQL_Value &ref(Runtime &) const { return *cell; }
};
struct CellLocal {
    int slot;
    // Looked up through rt.frame at each use, because the same statement runs in a different frame
    // on each call.
    CQL_Value &ref(Runtime &rt) const { return rt.frame[slot]; }
};

// An operator node that knows its own type offers the statements built on it
// (an assignment of its value, a while loop on it) that call it directly.
struct Fusable {
    virtual ~Fusable() = default;
    // `self` is the pointer that owns this very node. It is moved into the new statement, so the
    // caller's pointer is empty afterwards.
    virtual StmtPtr assignGlobal(CQL_Value *cell, ExprPtr &self) = 0;
    virtual StmtPtr assignLocal(int slot, ExprPtr &self) = 0;
    virtual StmtPtr whileLoop(ExprPtr &self, std::vector<StmtPtr> &body) = 0;
};

// v = a OP b with a scalar result.
template <class C, class N>
struct AssignFused : Stmt {
    C target;
    ExprPtr e;
    // The same node as e under its real type. It is set from e, so e must stay declared before it.
    N *n;
    AssignFused(C c, ExprPtr x) : target(c), e(std::move(x)), n(static_cast<N *>(e.get())) {}
    Flow exec(Runtime &rt) override {
        // Naming N::eval fixes the call at compile time, which allows it to be inlined. The old
        // value is overwritten without being freed, so N must yield a scalar.
        CQL_Value v = n->N::eval(rt);
        target.ref(rt) = v;
        return Flow::Normal;
    }
};

// Stops at the first statement that returns; the value is then waiting in rt.retval.
Flow runBody(Runtime &rt, const std::vector<StmtPtr> &body) {
    for (const auto &s : body)
        if (s->exec(rt) == Flow::Return) return Flow::Return;
    return Flow::Normal;
}

// while (a OP b) { ... } with the comparison called in place.
template <class N>
struct WhileFused : Stmt {
    ExprPtr cond;
    // Taken from cond and not from the parameter x, which is already empty by then; cond must stay
    // declared first.
    N *c;
    std::vector<StmtPtr> body;
    WhileFused(ExprPtr x, std::vector<StmtPtr> b)
        : cond(std::move(x)), c(static_cast<N *>(cond.get())), body(std::move(b)) {}
    Flow exec(Runtime &rt) override {
        // Only 1 continues the loop, so an undefined condition ends it.
        while (c->N::eval(rt) == 1) {
            // Counts each turn against the step limit, so that a loop whose condition stays true
            // is stopped.
            rt.step();
            if (runBody(rt, body) == Flow::Return) return Flow::Return;
        }
        return Flow::Normal;
    }
};

// A node class N derives from FusableAs<N>, which makes the static_cast to N in the statements
// above valid.
template <class N>
struct FusableAs : Fusable {
    StmtPtr assignGlobal(CQL_Value *cell, ExprPtr &self) override {
        return std::make_unique<AssignFused<CellGlobal, N>>(CellGlobal{cell}, std::move(self));
    }
    StmtPtr assignLocal(int slot, ExprPtr &self) override {
        return std::make_unique<AssignFused<CellLocal, N>>(CellLocal{slot}, std::move(self));
    }
    StmtPtr whileLoop(ExprPtr &self, std::vector<StmtPtr> &body) override {
        return std::make_unique<WhileFused<N>>(std::move(self), std::move(body));
    }
};

// ---- Arithmetic

constexpr int32_t IU = CQL_INTEGER_UNDEF;

struct Binary : CQL_Expr {
    // Declared before the purity flags, which are computed from them in the constructor.
    ExprPtr l, r;
    // Whether each side is pure, known once: the operands never change.
    bool leftPure, rightPure;
    Binary(ExprPtr a, ExprPtr b) : l(std::move(a)), r(std::move(b)), leftPure(l->pure()), rightPure(r->pure()) {}
    bool pure() const override { return leftPure && rightPure; }
};

// Integer and number operators read their operands through a fetcher chosen at parse
// time: a local slot, a global cell or a constant is read in place, any other
// operand is evaluated. Most operands of loops are such leaves.
struct FExpr {
    // Not owned; the Binary that holds the fetcher owns the node through l or r.
    CQL_Expr *e;
    CQL_Value get(Runtime &rt) const { return e->eval(rt); }
    // Takes the float straight from the operand, so nested number operators need not pack and
    // unpack it at each level.
    float number(Runtime &rt) const { return e->evalNumber(rt); }
};
struct FLocal {
    int slot;
    CQL_Value get(Runtime &rt) const { return rt.frame[slot]; }
    float number(Runtime &rt) const { return CQL_ToFloat(rt.frame[slot]); }
};
struct FGlobal {
    CQL_Value *cell;
    CQL_Value get(Runtime &) const { return *cell; }
    float number(Runtime &) const { return CQL_ToFloat(*cell); }
};
struct FConst {
    CQL_Value v;
    CQL_Value get(Runtime &) const { return v; }
    float number(Runtime &) const { return CQL_ToFloat(v); }
};

// Keeps the operand nodes and the fetchers made from them. An FExpr points at a node, and moving
// the owning pointer does not move the node, so it stays valid.
template <class L, class R>
struct BinaryT : Binary {
    L lf;
    R rf;
    BinaryT(ExprPtr a, ExprPtr b, L x, R y) : Binary(std::move(a), std::move(b)), lf(x), rf(y) {}
};

// Computes in 64 bits and keeps the low 32: 2147483646 + 5 is 2147483651 and becomes -2147483645.
// A result of exactly 2147483647 is the undefined integer.
template <class L, class R, Tok Op>
struct IntArith final : BinaryT<L, R>, FusableAs<IntArith<L, R, Op>> {
    using BinaryT<L, R>::BinaryT;
    CQL_Value eval(Runtime &rt) override {
        int32_t a = CQL_ToInt(this->lf.get(rt));
        int32_t b = CQL_ToInt(this->rf.get(rt));
        if (a == IU || b == IU) return CQL_FromInt(IU);
        int64_t x = a, y = b, z;
        if constexpr (Op == Tok::Plus) z = x + y;
        else if constexpr (Op == Tok::Minus)
            z = x - y;
        else if constexpr (Op == Tok::Star)
            z = x * y;
        else if constexpr (Op == Tok::Slash) {
            // Division by zero gives undefined rather than an error. The 64-bit operands also make
            // the smallest int32 divided by -1 well defined; it wraps back to itself. Quotients
            // round towards zero, so -7 / 2 is -3 and -7 % 2 is -1.
            if (y == 0) return CQL_FromInt(IU);
            z = x / y;
        } else {
            if (y == 0) return CQL_FromInt(IU);
            z = x % y;
        }
        return CQL_FromInt(static_cast<int32_t>(static_cast<uint32_t>(z))); // wraps like int32
    }
};

template <class L, class R, Tok Op>
struct NumArith final : BinaryT<L, R>, FusableAs<NumArith<L, R, Op>> {
    using BinaryT<L, R>::BinaryT;
    float number(Runtime &rt) {
        float a = this->lf.number(rt);
        float b = this->rf.number(rt);
        // Tested before the arithmetic, so that an undefined operand makes the result undefined. A
        // zero divisor below does the same instead of giving an infinity.
        if (numberIsNull(a) || numberIsNull(b)) return CQL_NUMBER_UNDEF;
        if constexpr (Op == Tok::Plus) return a + b;
        else if constexpr (Op == Tok::Minus)
            return a - b;
        else if constexpr (Op == Tok::Star)
            return a * b;
        else if constexpr (Op == Tok::Slash)
            return b == 0 ? CQL_NUMBER_UNDEF : a / b;
        else
            return b == 0 ? CQL_NUMBER_UNDEF : std::fmod(a, b);
    }
    CQL_Value eval(Runtime &rt) override { return CQL_FromFloat(number(rt)); }
    // Gives an enclosing number operator the plain float, so that in x * y + z the product is not
    // packed into a CQL_Value.
    float evalNumber(Runtime &rt) override { return number(rt); }
};

struct Concat : Binary {
    using Binary::Binary;
    CQL_Value eval(Runtime &rt) override {
        // The left value may be lent only when the right side cannot change it.
        Held a = rightPure ? Held(l.get(), rt) : Held(l->type, l->eval(rt));
        Held b(r.get(), rt);
        // An undefined side makes the whole text undefined; it does not count as empty.
        if (!a.value || !b.value) return 0;
        const char *x = static_cast<const char *>(CQL_ToPtr(a.value));
        const char *y = static_cast<const char *>(CQL_ToPtr(b.value));
        size_t n = std::strlen(x), m = std::strlen(y);
        // Checked before allocating. The error unwinds through a and b, which release what they
        // own.
        if (n + m > rt.textLimit) runtimeError("the text would be longer than allowed");
        char *s = static_cast<char *>(std::malloc(n + m + 1));
        if (!s) query::kernel::raise(EX_MEMORY, "out of memory");
        std::memcpy(s, x, n);
        // The extra byte is y's terminator: "ab" and "c" copy 2 bytes and then 2, filling the 4
        // allocated.
        std::memcpy(s + n, y, m + 1);
        return CQL_FromPtr(s);
    }
};

struct NegInt : CQL_Expr {
    ExprPtr e;
    explicit NegInt(ExprPtr x) : e(std::move(x)) {}
    CQL_Value eval(Runtime &rt) override {
        int32_t a = CQL_ToInt(e->eval(rt));
        if (a == IU) return CQL_FromInt(IU);
        // Negated as unsigned because the smallest int32 has no positive counterpart; it stays
        // itself instead of overflowing.
        return CQL_FromInt(static_cast<int32_t>(0u - static_cast<uint32_t>(a)));
    }
    bool pure() const override { return e->pure(); }
};

struct NegNum : CQL_Expr {
    ExprPtr e;
    explicit NegNum(ExprPtr x) : e(std::move(x)) {}
    CQL_Value eval(Runtime &rt) override {
        float a = CQL_ToFloat(e->eval(rt));
        return CQL_FromFloat(numberIsNull(a) ? CQL_NUMBER_UNDEF : -a);
    }
    bool pure() const override { return e->pure(); }
};

// ---- Comparisons: the type's own equality and order (undefined values are
// equal to each other and sort after every defined value).

template <Tok Op>
CQL_Value fromOrder(bool eq, bool less, bool greater) {
    // Le and Ge are the negations of greater and less. Two undefined values are equal, neither
    // less nor greater, so both operators hold for them.
    if constexpr (Op == Tok::Eq) return eq;
    else if constexpr (Op == Tok::Ne)
        return !eq;
    else if constexpr (Op == Tok::Lt)
        return less;
    else if constexpr (Op == Tok::Le)
        return !greater;
    else if constexpr (Op == Tok::Gt)
        return greater;
    else
        return !less;
}

// With undefined as the largest int32, 5 < undefined is true and undefined equals undefined, with
// no extra test.
template <class L, class R, Tok Op>
struct IntCompare final : BinaryT<L, R>, FusableAs<IntCompare<L, R, Op>> {
    using BinaryT<L, R>::BinaryT;
    CQL_Value eval(Runtime &rt) override {
        // The undefined integer is the largest int32, so plain order is the type's order.
        int32_t a = CQL_ToInt(this->lf.get(rt));
        int32_t b = CQL_ToInt(this->rf.get(rt));
        return fromOrder<Op>(a == b, a<b, a> b);
    }
};

// Compares through the left operand's type, so both sides must already have that type. The left
// value is lent only when the right side is pure, as in Concat.
template <Tok Op>
struct TypeCompare : Binary {
    using Binary::Binary;
    CQL_Value eval(Runtime &rt) override {
        Held a = rightPure ? Held(l.get(), rt) : Held(l->type, l->eval(rt));
        Held b(r.get(), rt);
        CQL_Type t = l->type;
        bool eq = t->equal(a.value, b.value) != 0;
        // Equality does not ask for an order, so lessThan is not called for Eq and Ne.
        if constexpr (Op == Tok::Eq || Op == Tok::Ne) return fromOrder<Op>(eq, false, false);
        // Each test runs only if the ones before left the answer open, so lessThan is called at
        // most twice.
        bool less = !eq && t->lessThan(a.value, b.value);
        bool greater = !eq && !less && t->lessThan(b.value, a.value);
        return fromOrder<Op>(eq, less, greater);
    }
};

template <template <Tok> class N>
ExprPtr compareNode(Tok op, ExprPtr l, ExprPtr r) {
    switch (op) {
    case Tok::Eq: return std::make_unique<N<Tok::Eq>>(std::move(l), std::move(r));
    case Tok::Ne: return std::make_unique<N<Tok::Ne>>(std::move(l), std::move(r));
    case Tok::Lt: return std::make_unique<N<Tok::Lt>>(std::move(l), std::move(r));
    case Tok::Le: return std::make_unique<N<Tok::Le>>(std::move(l), std::move(r));
    case Tok::Gt: return std::make_unique<N<Tok::Gt>>(std::move(l), std::move(r));
    // Any operator not listed ends up as Ge, so callers must pass one of the six comparisons.
    default: return std::make_unique<N<Tok::Ge>>(std::move(l), std::move(r));
    }
}

// Declared ahead for arithOp and compareOp; the definitions stand after the node types they build.
template <template <class, class, Tok> class N, Tok Op, class L>
ExprPtr intRight(ExprPtr l, ExprPtr r, L lf);

template <template <class, class, Tok> class N, Tok Op>
ExprPtr intLeft(ExprPtr l, ExprPtr r);

// Operand fetchers are chosen for both sides (see FLocal), for the five
// arithmetic operators and for the six comparisons.
template <template <class, class, Tok> class N>
ExprPtr arithOp(Tok op, ExprPtr l, ExprPtr r) {
    switch (op) {
    case Tok::Plus: return intLeft<N, Tok::Plus>(std::move(l), std::move(r));
    case Tok::Minus: return intLeft<N, Tok::Minus>(std::move(l), std::move(r));
    case Tok::Star: return intLeft<N, Tok::Star>(std::move(l), std::move(r));
    case Tok::Slash: return intLeft<N, Tok::Slash>(std::move(l), std::move(r));
    // Anything that is not one of the four operators above becomes Percent.
    default: return intLeft<N, Tok::Percent>(std::move(l), std::move(r));
    }
}

template <template <class, class, Tok> class N>
ExprPtr compareOp(Tok op, ExprPtr l, ExprPtr r) {
    switch (op) {
    case Tok::Eq: return intLeft<N, Tok::Eq>(std::move(l), std::move(r));
    case Tok::Ne: return intLeft<N, Tok::Ne>(std::move(l), std::move(r));
    case Tok::Lt: return intLeft<N, Tok::Lt>(std::move(l), std::move(r));
    case Tok::Le: return intLeft<N, Tok::Le>(std::move(l), std::move(r));
    case Tok::Gt: return intLeft<N, Tok::Gt>(std::move(l), std::move(r));
    default: return intLeft<N, Tok::Ge>(std::move(l), std::move(r));
    }
}

// ---- Logic: an undefined boolean counts as false.

struct And : Binary {
    using Binary::Binary;
    // The right side is not evaluated unless the left is 1. The result is 0 or 1: undefined and
    // true gives 0, not undefined.
    CQL_Value eval(Runtime &rt) override { return l->eval(rt) == 1 && r->eval(rt) == 1; }
};
struct Or : Binary {
    using Binary::Binary;
    // The right side runs only when the left is 0 or undefined; two undefined sides give 0.
    CQL_Value eval(Runtime &rt) override { return l->eval(rt) == 1 || r->eval(rt) == 1; }
};
struct Not : CQL_Expr {
    ExprPtr e;
    explicit Not(ExprPtr x) : e(std::move(x)) {}
    CQL_Value eval(Runtime &rt) override {
        CQL_Value v = e->eval(rt);
        // Unlike And and Or this keeps the undefined value, so both x and its negation fail an If
        // when x is undefined.
        return v == 1 ? 0 : v == 0 ? 1 : CQL_BOOL_UNDEF;
    }
    bool pure() const override { return e->pure(); }
};

// ---- Lists

struct ListRelease {
    // Lets a unique_ptr hold a list under construction, so that an error in a later element
    // releases the ones already built.
    void operator()(CQL_List *l) const { CQL_listType->free(CQL_FromPtr(l)); }
};

struct ListLiteral : CQL_Expr {
    std::vector<ExprPtr> elements;
    CQL_Value eval(Runtime &rt) override {
        std::unique_ptr<CQL_List, ListRelease> l(CQL_ListMake());
        for (auto &e : elements) {
            CQL_Type t = e->type;
            CQL_Value v = e->eval(rt);
            CQL_ListElement *el;
            try {
                // The element takes over v. If it cannot be made, v still belongs to this code and
                // is freed in the handler.
                el = CQL_ListElementMake(t, v);
            } catch (...) {
                freeValue(t, v);
                throw;
            }
            CQL_ListAppend(l.get(), el);
        }
        return CQL_FromPtr(l.release());
    }
};

// A list element not itself tagged has the layout of a tagged value, so a
// reader that only looks (integer(l[i]), print(l[i]), l[i] == x) is lent the
// element in place instead of a new tagged copy.
static_assert(sizeof(Tagged) == sizeof(CQL_ListElement) &&
                  offsetof(Tagged, type) == offsetof(CQL_ListElement, type) &&
                  offsetof(Tagged, value) == offsetof(CQL_ListElement, value),
              "a list element reads as a tagged value");

// Builds a new list on each evaluation, so that a change to one result does not show in the next.
struct ConstList : CQL_Expr {
    std::vector<CQL_ListElement> elements; // scalar values: nothing to free
    CQL_Value eval(Runtime &) override {
        std::unique_ptr<CQL_List, ListRelease> l(CQL_ListMake());
        // An empty list keeps the state CQL_ListMake gave it; otherwise one array of the exact
        // size is allocated up front.
        if (!elements.empty()) {
            l->elements = static_cast<CQL_ListElement **>(std::malloc(elements.size() * sizeof(CQL_ListElement *)));
            if (!l->elements) query::kernel::raise(EX_MEMORY, "out of memory");
            l->capacity = static_cast<unsigned>(elements.size());
        }
        // The element is made before count goes up, so when making one fails the list holds only
        // finished elements and can be released.
        for (const CQL_ListElement &e : elements) l->elements[l->count++] = CQL_ListElementMake(e.type, e.value);
        return CQL_FromPtr(l.release());
    }
    bool pure() const override { return true; }
};

struct Index : Binary {
    using Binary::Binary;
    CQL_Value peek(Runtime &rt, bool &owned) override {
        // The default for each return that does not lend; it is cleared only when the element is
        // handed out in place.
        owned = true;
        if (!rightPure) return eval(rt); // the index could change the list
        Held list(l.get(), rt);
        int32_t i = CQL_ToInt(r->eval(rt));
        const auto *lp = static_cast<const CQL_List *>(CQL_ToPtr(list.value));
        // Positions start at 1. For a list of three, 0, 4 and an undefined index give 0, the
        // undefined tagged value, as does an undefined list.
        if (!lp || i == IU || i < 1 || static_cast<unsigned>(i) > lp->count) return 0;
        const CQL_ListElement *e = lp->elements[i - 1];
        if (list.owned) return elementAsTagged(e); // a list of its own: it goes now
        owned = false;
        // A tagged element already holds a tagged value, which is lent as it is; any other element
        // is itself read as one, thanks to the layout checked above.
        return e->type == CQL_taggedType ? e->value : CQL_FromPtr(e);
    }
    CQL_Value eval(Runtime &rt) override {
        // An index with effects could assign the list variable, so the list is then taken as a
        // value of its own before the index runs.
        Held list = rightPure ? Held(l.get(), rt) : Held(l->type, l->eval(rt));
        int32_t i = CQL_ToInt(r->eval(rt));
        const auto *lp = static_cast<const CQL_List *>(CQL_ToPtr(list.value));
        if (!lp || i == IU || i < 1 || static_cast<unsigned>(i) > lp->count) return 0;
        return elementAsTagged(lp->elements[i - 1]);
    }
};

// t[i]: row i (from 1) as a new list; the undefined list out of range.
struct Row : Binary {
    using Binary::Binary;
    CQL_Value eval(Runtime &rt) override {
        Held table = rightPure ? Held(l.get(), rt) : Held(l->type, l->eval(rt));
        int32_t i = CQL_ToInt(r->eval(rt));
        auto *t = static_cast<CQL_Table *>(CQL_ToPtr(table.value));
        if (!t || i == IU || i < 1 || static_cast<size_t>(i) > t->ops->rowCount(t)) return 0;
        // Rows count from 1 in the text and from 0 in rowList.
        return CQL_FromPtr(rowList(t, static_cast<size_t>(i) - 1));
    }
};

// integer(l[i]) with l a variable and i free of effects: the element is read
// in place, its integer taken straight when it is one. Nothing is
// allocated and no call is made; the result is that of integer(x).
template <class LF, class IF>
struct IntegerOfElement : CQL_Expr {
    ExprPtr list, index; // kept for their lifetime; read through the fetchers
    LF lf;
    IF xf;
    IntegerOfElement(ExprPtr l, ExprPtr i, LF a, IF b) : list(std::move(l)), index(std::move(i)), lf(a), xf(b) {}
    CQL_Value eval(Runtime &rt) override {
        const auto *lp = static_cast<const CQL_List *>(CQL_ToPtr(lf.get(rt)));
        int32_t i = CQL_ToInt(xf.get(rt));
        // Out of range gives the undefined integer, the same answer as integer() on an undefined
        // element.
        if (!lp || i == IU || i < 1 || static_cast<unsigned>(i) > lp->count) return CQL_FromInt(IU);
        const CQL_ListElement *e = lp->elements[i - 1];
        if (e->type == CQL_integerType) return e->value;
        return CQL_FromInt(integerOf(e->type, e->value));
    }
    // Holds because makeCallBuiltin creates this node only for a list variable and a pure index.
    bool pure() const override { return true; }
};

template <class LF>
ExprPtr integerOfElementIndex(ExprPtr l, ExprPtr i, LF lf) {
    // Taken before i is moved into the new node; it stays valid because the node itself does not
    // move. A constant index goes through the FExpr case.
    CQL_Expr *ie = i.get();
    if (auto *x = dynamic_cast<LocalScalar *>(ie))
        return std::make_unique<IntegerOfElement<LF, FLocal>>(std::move(l), std::move(i), lf, FLocal{x->slot});
    if (auto *x = dynamic_cast<GlobalScalar *>(ie))
        return std::make_unique<IntegerOfElement<LF, FGlobal>>(std::move(l), std::move(i), lf, FGlobal{x->cell});
    return std::make_unique<IntegerOfElement<LF, FExpr>>(std::move(l), std::move(i), lf, FExpr{ie});
}

// ---- Calls

struct CallText : CQL_Expr {
    // Not owned. Its body and direct value are read at call time, so a recursive call can be built
    // before the function's body is finished.
    FunctionDef *f;
    std::vector<ExprPtr> args;
    CQL_Value eval(Runtime &rt) override {
        rt.step();
        FrameScope fs(rt, *f);
        // Evaluated in the caller's frame and stored straight into the new slots. If one raises an
        // error, fs frees the earlier ones, and the later heap parameters still hold 0.
        for (size_t i = 0; i < args.size(); ++i) fs.base[i] = args[i]->eval(rt);
        // Only now, when no argument remains to be evaluated, do slot numbers refer to the called
        // function.
        rt.frame = fs.base;
        // A body that is a single return needs no trip through Flow and rt.retval.
        if (f->direct) return f->direct->eval(rt);
        if (f->body->exec(rt) == Flow::Return) {
            // The value moves to the caller and rt.retval is cleared, so that it has one owner. It
            // was fully evaluated before fs frees the slots on leaving.
            CQL_Value v = rt.retval;
            rt.retval = 0;
            return v;
        }
        // Reached when the body ends without a return.
        return nullOf(f->result);
    }
};

struct CallDeclared : CQL_Expr {
    CQL_Handler handler;
    std::vector<ExprPtr> args;
    // Plain pointers to the nodes in args, in the form handlers expect; args must not change once
    // this is filled.
    std::vector<CQL_Expr *> argv;
    CQL_Value eval(Runtime &rt) override {
        // Records this call's place in the text for CQL_GetCurrentCoord and for error messages
        // while the handler runs.
        CoordScope at(rt, line, column);
        return callHandler(handler, argv);
    }
};

struct CallBuiltin : CQL_Expr {
    BuiltinFn fn;
    // makeExprStmt compares it to recognise append.
    const char *name = nullptr;
    std::vector<ExprPtr> args;
    std::vector<CQL_Expr *> argv;
    CQL_Value eval(Runtime &rt) override {
        CoordScope at(rt, line, column);
        return fn(rt, argv.data());
    }
};

// ---- Statements

struct ExprStmt : Stmt {
    ExprPtr e;
    bool heap;
    explicit ExprStmt(ExprPtr x) : e(std::move(x)), heap(ownsMemory(e->type)) {}
    Flow exec(Runtime &rt) override {
        CQL_Value v = e->eval(rt);
        // The result of a bare call has no other owner, so it is released here.
        if (heap) e->type->free(v);
        return Flow::Normal;
    }
};

// append(l, x); whose list is not used: appended without taking and
// dropping a reference to l.
struct AppendStmt : Stmt {
    ExprPtr call;
    CallBuiltin *c;
    // Whether the appended value is free of effects, found once here and passed to appendStatement
    // on each run.
    bool valuePure;
    explicit AppendStmt(ExprPtr x)
        : call(std::move(x)), c(static_cast<CallBuiltin *>(call.get())), valuePure(c->argv[1]->pure()) {}
    Flow exec(Runtime &rt) override {
        CoordScope at(rt, c->line, c->column);
        appendStatement(rt, c->argv.data(), valuePure);
        return Flow::Normal;
    }
};

struct AssignLocalScalar : Stmt {
    int slot;
    ExprPtr e;
    AssignLocalScalar(int s, ExprPtr x) : slot(s), e(std::move(x)) {}
    Flow exec(Runtime &rt) override {
        CQL_Value v = e->eval(rt);
        rt.frame[slot] = v;
        return Flow::Normal;
    }
};

struct AssignLocalHeap : Stmt {
    int slot;
    ExprPtr e;
    AssignLocalHeap(int s, ExprPtr x) : slot(s), e(std::move(x)) {}
    Flow exec(Runtime &rt) override {
        // The new value is complete before the old one is freed, because the expression may read
        // this same variable, as in s = s + "x". An error during evaluation leaves the variable as
        // it was.
        CQL_Value v = e->eval(rt);
        CQL_Value old = rt.frame[slot];
        rt.frame[slot] = v;
        e->type->free(old);
        return Flow::Normal;
    }
};

struct AssignGlobal : Stmt {
    CQL_Value *cell;
    ExprPtr e;
    bool heap;
    AssignGlobal(CQL_Value *c, ExprPtr x) : cell(c), e(std::move(x)), heap(ownsMemory(e->type)) {}
    Flow exec(Runtime &rt) override {
        CQL_Value v = e->eval(rt);
        // Read after the evaluation: a function called in the expression may have assigned this
        // cell, and the value it left there is the one to free.
        CQL_Value old = *cell;
        *cell = v;
        if (heap) e->type->free(old);
        return Flow::Normal;
    }
};

// v = t[i] with v a list variable: when nothing else holds the variable's
// list, it is made the new row in place (no one can see that it is not a new
// list); otherwise the variable takes a new list.

template <class C>
struct AssignRow : Stmt {
    C target;
    ExprPtr row; // the Row node, kept for its operands
    // The node in row under its real type. This statement reads its operands directly and does not
    // call its eval.
    Row *r;
    AssignRow(C c, ExprPtr e) : target(c), row(std::move(e)), r(static_cast<Row *>(row.get())) {}
    Flow exec(Runtime &rt) override {
        Held table = r->rightPure ? Held(r->l.get(), rt) : Held(r->l->type, r->l->eval(rt));
        int32_t i = CQL_ToInt(r->r->eval(rt));
        auto *t = static_cast<CQL_Table *>(CQL_ToPtr(table.value));
        CQL_Value &slot = target.ref(rt);
        auto *old = static_cast<CQL_List *>(CQL_ToPtr(slot));
        if (!t || i == IU || i < 1 || static_cast<size_t>(i) > t->ops->rowCount(t)) {
            // No such row, or no table: the variable becomes the undefined list, as Row's eval
            // would have it. It is cleared before the old list is freed.
            slot = 0;
            CQL_listType->free(CQL_FromPtr(old));
            return Flow::Normal;
        }
        // A count of 1 means the variable is the sole holder. With a higher count some other
        // variable or element shares the list and must keep seeing the old row.
        if (old && old->refCount == 1) {
            try {
                refillRow(old, t, static_cast<size_t>(i) - 1);
            } catch (...) {
                slot = 0; // not a part of one row and a part of another
                CQL_listType->free(CQL_FromPtr(old));
                throw;
            }
            return Flow::Normal;
        }
        CQL_Value v = CQL_FromPtr(rowList(t, static_cast<size_t>(i) - 1));
        CQL_Value &now = target.ref(rt);
        CQL_Value prev = now;
        now = v;
        CQL_listType->free(prev);
        return Flow::Normal;
    }
};

struct AssignGlobalScalar : Stmt {
    CQL_Value *cell;
    ExprPtr e;
    AssignGlobalScalar(CQL_Value *c, ExprPtr x) : cell(c), e(std::move(x)) {}
    Flow exec(Runtime &rt) override {
        *cell = e->eval(rt);
        return Flow::Normal;
    }
};

struct Block : Stmt {
    std::vector<StmtPtr> body;
    Flow exec(Runtime &rt) override {
        for (auto &s : body)
            if (s->exec(rt) == Flow::Return) return Flow::Return;
        return Flow::Normal;
    }
};

struct If : Stmt {
    ExprPtr cond;
    StmtPtr then, otherwise;
    Flow exec(Runtime &rt) override {
        // Anything but 1 takes the other branch, so an undefined condition counts as false.
        if (cond->eval(rt) == 1) return then->exec(rt);
        if (otherwise) return otherwise->exec(rt);
        return Flow::Normal;
    }
};

// The statements of a loop's body: a block's own, run in the loop itself.
std::vector<StmtPtr> bodyOf(StmtPtr body);

// The general loop, for conditions that do not offer Fusable; it follows the same rules as
// WhileFused.
struct While : Stmt {
    ExprPtr cond;
    std::vector<StmtPtr> body;
    Flow exec(Runtime &rt) override {
        while (cond->eval(rt) == 1) {
            rt.step();
            if (runBody(rt, body) == Flow::Return) return Flow::Return;
        }
        return Flow::Normal;
    }
};

struct For : Stmt {
    // Must be a slot of type CQL_taggedType, since the old value is freed through that type.
    int slot;
    ExprPtr list;
    StmtPtr body;
    Flow exec(Runtime &rt) override {
        // The loop owns the value it walks, so the body may assign the list variable. An undefined
        // list gives no turns.
        std::unique_ptr<CQL_List, ListRelease> l(static_cast<CQL_List *>(CQL_ToPtr(list->eval(rt))));
        for (unsigned i = 0; l && i < l->count; ++i) {
            rt.step();
            // Made before the slot is touched, so an error here leaves the previous element in
            // place. After the loop the last element stays in the slot until the frame is
            // released.
            CQL_Value v = elementAsTagged(l->elements[i]);
            CQL_Value old = rt.frame[slot];
            rt.frame[slot] = v;
            CQL_taggedType->free(old);
            if (body->exec(rt) == Flow::Return) return Flow::Return;
        }
        return Flow::Normal;
    }
};

// for r in t: each row as a new list. The rows are those of the table as
// the loop starts (a table does not change while it is read).
struct ForRows : Stmt {
    int slot;
    ExprPtr table;
    StmtPtr body;
    Flow exec(Runtime &rt) override {
        Held held(table.get(), rt);
        // The loop holds the table: the body may assign its variable.
        auto *t = static_cast<CQL_Table *>(CQL_ToPtr(held.value));
        if (!t) return Flow::Normal;
        // held may only be borrowing from the variable, so the loop takes a hold of its own. The
        // null check comes first, so an undefined table runs no turn.
        Held keep(CQL_tableType, CQL_tableType->copy(held.value));
        const size_t n = t->ops->rowCount(t);
        for (size_t i = 0; i < n; ++i) {
            rt.step();
            // The last row goes first: unless the body kept it, its list,
            // elements and texts are refilled with this one.
            CQL_Value old = rt.frame[slot];
            // Emptied before the free, so that an error in rowList does not leave a released list
            // in the slot for FrameScope to free again.
            rt.frame[slot] = 0;
            CQL_listType->free(old);
            rt.frame[slot] = CQL_FromPtr(rowList(t, i));
            if (body->exec(rt) == Flow::Return) return Flow::Return;
        }
        return Flow::Normal;
    }
};

struct Return : Stmt {
    ExprPtr value;
    CQL_Type result;
    Flow exec(Runtime &rt) override {
        // A return without a value gives the undefined value of the function's result type.
        // Ownership passes through rt.retval to CallText or invoke, which clears it.
        rt.retval = value ? value->eval(rt) : nullOf(result);
        return Flow::Return;
    }
};

// Finds the expression of a body that is just "return x". It depends on makeBlock unwrapping a
// block of one statement. Null for any other body and for a return without a value, which then
// take the general path.
CQL_Expr *directValue(Stmt *body) {
    auto *r = dynamic_cast<Return *>(body);
    return r ? r->value.get() : nullptr;
}

std::vector<StmtPtr> bodyOf(StmtPtr body) {
    std::vector<StmtPtr> v;
    // Moves the statements out and drops the emptied block, so loops run them without one more
    // virtual call per turn.
    if (auto *b = dynamic_cast<Block *>(body.get())) return std::move(b->body);
    v.push_back(std::move(body));
    return v;
}

// Sets the type that the nodes' constructors leave open, and keeps the concrete node class, so it
// can wrap any of the make functions' results.
template <class N>
std::unique_ptr<N> typed(CQL_Type t, std::unique_ptr<N> n) {
    n->type = t;
    return n;
}

template <template <class, class, Tok> class N, Tok Op, class L>
ExprPtr intRight(ExprPtr l, ExprPtr r, L lf) {
    // Taken before r is moved. The casts tell apart leaves that can be read in place; anything
    // else keeps the virtual call through FExpr.
    CQL_Expr *re = r.get();
    if (auto *x = dynamic_cast<LocalScalar *>(re))
        return std::make_unique<N<L, FLocal, Op>>(std::move(l), std::move(r), lf, FLocal{x->slot});
    if (auto *x = dynamic_cast<GlobalScalar *>(re))
        return std::make_unique<N<L, FGlobal, Op>>(std::move(l), std::move(r), lf, FGlobal{x->cell});
    if (auto *x = dynamic_cast<ScalarConst *>(re))
        return std::make_unique<N<L, FConst, Op>>(std::move(l), std::move(r), lf, FConst{x->v});
    return std::make_unique<N<L, FExpr, Op>>(std::move(l), std::move(r), lf, FExpr{re});
}

// Fixes the left fetcher, then intRight fixes the right one: four kinds on each side give sixteen
// node classes per operator. For x + 1 with x in slot 2 the result reads frame[2] and the constant
// 1 without a virtual call for either.
template <template <class, class, Tok> class N, Tok Op>
ExprPtr intLeft(ExprPtr l, ExprPtr r) {
    CQL_Expr *le = l.get();
    if (auto *x = dynamic_cast<LocalScalar *>(le))
        return intRight<N, Op>(std::move(l), std::move(r), FLocal{x->slot});
    if (auto *x = dynamic_cast<GlobalScalar *>(le))
        return intRight<N, Op>(std::move(l), std::move(r), FGlobal{x->cell});
    if (auto *x = dynamic_cast<ScalarConst *>(le)) return intRight<N, Op>(std::move(l), std::move(r), FConst{x->v});
    return intRight<N, Op>(std::move(l), std::move(r), FExpr{le});
}

} // namespace

// The result belongs to the callee's slot: values of types that own memory are copied, so the
// caller keeps its own. The undefined integer becomes the undefined number, as in Promote.
CQL_Value convertArgument(CQL_Type from, CQL_Type to, CQL_Value v) {
    if (from == CQL_integerType && to == CQL_numberType) {
        int32_t i = CQL_ToInt(v);
        return CQL_FromFloat(i == CQL_INTEGER_UNDEF ? CQL_NUMBER_UNDEF : static_cast<float>(i));
    }
    return copyValue(to, v);
}

// The way into a function with ready values, where CallText is the way in with expressions.
// `types` gives the types of the values and may be null when they match the parameters; args may
// be null only for a function without parameters.
CQL_Value invoke(Runtime &rt, FunctionDef &f, const CQL_Value *args, const CQL_Type *types) {
    rt.ensureStack();
    FrameScope fs(rt, f);
    for (size_t i = 0; i < f.params.size(); ++i)
        fs.base[i] = convertArgument(types ? types[i] : f.params[i], f.params[i], args[i]);
    rt.frame = fs.base;
    if (f.body && f.body->exec(rt) == Flow::Return) {
        CQL_Value v = rt.retval;
        rt.retval = 0;
        return v;
    }
    return nullOf(f.result);
}

CQL_Value callHandler(CQL_Handler h, std::vector<CQL_Expr *> &argv) {
    // Handlers are declared through a plain function pointer type and called
    // with the type of their argument count.
    auto plain = reinterpret_cast<void (*)(void)>(h);
    // Up to two arguments are passed one by one, three or more as an array. A handler must
    // therefore have been written for the number of arguments it was declared with.
    switch (argv.size()) {
    case 0: return h();
    case 1: return reinterpret_cast<CQL_Handler1>(plain)(argv[0]);
    case 2: return reinterpret_cast<CQL_Handler2>(plain)(argv[0], argv[1]);
    default: return reinterpret_cast<CQL_HandlerN>(plain)(argv.data());
    }
}

CQL_Value elementAsTagged(const CQL_ListElement *e) {
    // A tagged element is copied as it is, so that a tagged value does not end up wrapped in
    // another.
    if (e->type == CQL_taggedType) return CQL_taggedType->copy(e->value);
    CQL_Value v = copyValue(e->type, e->value);
    try {
        // Takes over the copy; when it fails the copy is still ours and is freed below.
        return CQL_TaggedMake(e->type, v);
    } catch (...) {
        freeValue(e->type, v);
        throw;
    }
}

// Takes over v when its type owns memory, so the caller must not free it afterwards, not even
// after an error.
ExprPtr makeConst(CQL_Type t, CQL_Value v) {
    if (!ownsMemory(t)) return typed(t, std::make_unique<ScalarConst>(v));
    // The node owns the value: without memory for the node, the value goes.
    std::unique_ptr<HeapConst> node;
    try {
        node = std::make_unique<HeapConst>(v);
    } catch (...) {
        freeValue(t, v);
        throw;
    }
    return typed(t, std::move(node));
}

ExprPtr makeUndef(CQL_Type t) { return typed(t, std::make_unique<UndefValue>()); }
ExprPtr makeBorrowed(CQL_Type t, CQL_Value v) { return typed(t, std::make_unique<Borrowed>(v)); }
ExprPtr makeUndefLiteral() { return typed(undefType, std::make_unique<UndefLiteral>()); }

// The choice matters beyond this node: intLeft, intRight and makeCallBuiltin recognise variables
// by these classes.
ExprPtr makeLocal(CQL_Type t, int slot) {
    if (ownsMemory(t)) return typed(t, std::make_unique<LocalHeap>(slot));
    return typed(t, std::make_unique<LocalScalar>(slot));
}

ExprPtr makeGlobal(CQL_Type t, CQL_Value *cell) {
    if (ownsMemory(t)) return typed(t, std::make_unique<GlobalHeap>(cell));
    return typed(t, std::make_unique<GlobalScalar>(cell));
}

ExprPtr makePromote(ExprPtr e) { return typed(CQL_numberType, std::make_unique<Promote>(std::move(e))); }

// Only the left type is looked at, so an integer meeting a number must have gone through
// makePromote before. Types other than integer and number are concatenated as texts.
ExprPtr makeArith(Tok op, ExprPtr l, ExprPtr r) {
    CQL_Type t = l->type;
    if (t == CQL_integerType) return typed(t, arithOp<IntArith>(op, std::move(l), std::move(r)));
    if (t == CQL_numberType) return typed(t, arithOp<NumArith>(op, std::move(l), std::move(r)));
    return typed(t, std::make_unique<Concat>(std::move(l), std::move(r)));
}

ExprPtr makeCompare(Tok op, ExprPtr l, ExprPtr r) {
    // Integers alone get the fused comparison; numbers go through their type's own equality and
    // order, like the rest.
    if (l->type == CQL_integerType)
        return typed(CQL_booleanType, compareOp<IntCompare>(op, std::move(l), std::move(r)));
    return typed(CQL_booleanType, compareNode<TypeCompare>(op, std::move(l), std::move(r)));
}

ExprPtr makeLogic(Tok op, ExprPtr l, ExprPtr r) {
    if (op == Tok::And) return typed(CQL_booleanType, std::make_unique<And>(std::move(l), std::move(r)));
    return typed(CQL_booleanType, std::make_unique<Or>(std::move(l), std::move(r)));
}

ExprPtr makeNot(ExprPtr e) { return typed(CQL_booleanType, std::make_unique<Not>(std::move(e))); }

ExprPtr makeNegate(ExprPtr e) {
    CQL_Type t = e->type;
    // Whatever is not an integer is treated as a number, so the operand must be one of the two.
    if (t == CQL_integerType) return typed(t, std::make_unique<NegInt>(std::move(e)));
    return typed(t, std::make_unique<NegNum>(std::move(e)));
}

ExprPtr makeList(std::vector<ExprPtr> elements) {
    auto n = std::make_unique<ListLiteral>();
    n->elements = std::move(elements);
    return typed(CQL_listType, std::move(n));
}

// The elements must hold scalar values: the node neither copies nor frees what they point to.
ExprPtr makeConstList(std::vector<CQL_ListElement> elements) {
    auto n = std::make_unique<ConstList>();
    n->elements = std::move(elements);
    return typed(CQL_listType, std::move(n));
}

// Returns false and leaves v alone for any other node, a constant that owns memory included.
bool scalarConstant(const CQL_Expr &e, CQL_Value &v) {
    if (auto *c = dynamic_cast<const ScalarConst *>(&e)) {
        v = c->v;
        return true;
    }
    return false;
}

ExprPtr makeIndex(ExprPtr list, ExprPtr index) {
    return typed(CQL_taggedType, std::make_unique<Index>(std::move(list), std::move(index)));
}

ExprPtr makeRow(ExprPtr table, ExprPtr index) {
    return typed(CQL_listType, std::make_unique<Row>(std::move(table), std::move(index)));
}

// Reads f->result at once, so a function's result type must be known before calls to it are built.
ExprPtr makeCallText(FunctionDef *f, std::vector<ExprPtr> args) {
    auto n = std::make_unique<CallText>();
    n->f = f;
    n->args = std::move(args);
    return typed(f->result, std::move(n));
}

ExprPtr makeCallDeclared(const Declared &d, std::vector<ExprPtr> args) {
    auto n = std::make_unique<CallDeclared>();
    n->handler = d.handler;
    n->args = std::move(args);
    for (auto &a : n->args) n->argv.push_back(a.get());
    return typed(d.result, std::move(n));
}

ExprPtr makeCallBuiltin(const Builtin &b, std::vector<ExprPtr> args) {
    if (std::strcmp(b.name, "integer") == 0 && args.size() == 1) {
        // Turns integer(l[i]) into one node that reads the element in place. The index must be
        // pure, because the list is then read straight from the variable without being held.
        if (auto *ix = dynamic_cast<Index *>(args[0].get()); ix && ix->rightPure) {
            ExprPtr l = std::move(ix->l), i = std::move(ix->r);
            CQL_Expr *le = l.get();
            ExprPtr fused;
            if (auto *x = dynamic_cast<LocalHeap *>(le))
                fused = integerOfElementIndex(std::move(l), std::move(i), FLocal{x->slot});
            else if (auto *x = dynamic_cast<GlobalHeap *>(le))
                fused = integerOfElementIndex(std::move(l), std::move(i), FGlobal{x->cell});
            if (fused) {
                // The new node takes the place of the index expression in the text, with one level
                // of depth added for the call.
                fused->line = args[0]->line;
                fused->column = args[0]->column;
                fused->depth = args[0]->depth + 1;
                return typed(CQL_integerType, std::move(fused));
            }
            // The operands were moved out to try the fusion, so they must go back before the
            // ordinary call uses the index node.
            ix->l = std::move(l); // not a variable: the general call
            ix->r = std::move(i);
        }
    }
    auto n = std::make_unique<CallBuiltin>();
    n->fn = b.fn;
    n->name = b.name;
    n->args = std::move(args);
    for (auto &a : n->args) n->argv.push_back(a.get());
    return typed(b.result, std::move(n));
}

StmtPtr makeExprStmt(ExprPtr e) {
    // The result is known to be dropped here, which is what allows the cheaper statement. The cast
    // also proves the node class that AppendStmt relies on.
    if (auto *c = dynamic_cast<CallBuiltin *>(e.get()); c && std::strcmp(c->name, "append") == 0)
        return std::make_unique<AppendStmt>(std::move(e));
    return std::make_unique<ExprStmt>(std::move(e));
}

StmtPtr makeAssignLocal(int slot, ExprPtr e) {
    // Tested before the general case for types that own memory, which would also accept a Row but
    // build a new list each time.
    if (dynamic_cast<Row *>(e.get())) return std::make_unique<AssignRow<CellLocal>>(CellLocal{slot}, std::move(e));
    // f and e are the same node; assignLocal moves e into the statement it returns. Integer and
    // number arithmetic and integer comparisons arrive here.
    if (auto *f = dynamic_cast<Fusable *>(e.get())) return f->assignLocal(slot, e);
    if (ownsMemory(e->type)) return std::make_unique<AssignLocalHeap>(slot, std::move(e));
    return std::make_unique<AssignLocalScalar>(slot, std::move(e));
}

// Chooses in the same way as makeAssignLocal, with the cell's address bound into the statement.
StmtPtr makeAssignGlobal(CQL_Value *cell, ExprPtr e) {
    if (dynamic_cast<Row *>(e.get())) return std::make_unique<AssignRow<CellGlobal>>(CellGlobal{cell}, std::move(e));
    if (auto *f = dynamic_cast<Fusable *>(e.get())) return f->assignGlobal(cell, e);
    if (!ownsMemory(e->type)) return std::make_unique<AssignGlobalScalar>(cell, std::move(e));
    return std::make_unique<AssignGlobal>(cell, std::move(e));
}

StmtPtr makeBlock(std::vector<StmtPtr> body) {
    if (body.size() == 1) return std::move(body.front()); // blocks have no run-time scope
    auto b = std::make_unique<Block>();
    b->body = std::move(body);
    return b;
}

// otherwise may be null; the statement then does nothing when the condition is not 1.
StmtPtr makeIf(ExprPtr cond, StmtPtr then, StmtPtr otherwise) {
    auto s = std::make_unique<If>();
    s->cond = std::move(cond);
    s->then = std::move(then);
    s->otherwise = std::move(otherwise);
    return s;
}

StmtPtr makeWhile(ExprPtr cond, StmtPtr body) {
    std::vector<StmtPtr> stmts = bodyOf(std::move(body));
    // Moves both cond and stmts into the fused loop, so neither may be used after this call.
    if (auto *f = dynamic_cast<Fusable *>(cond.get())) return f->whileLoop(cond, stmts);
    auto s = std::make_unique<While>();
    s->cond = std::move(cond);
    s->body = std::move(stmts);
    return s;
}

StmtPtr makeFor(int slot, ExprPtr list, StmtPtr body) {
    auto s = std::make_unique<For>();
    s->slot = slot;
    s->list = std::move(list);
    s->body = std::move(body);
    return s;
}

// The slot must have the list type, since the loop frees its old value as a list.
StmtPtr makeForRows(int slot, ExprPtr table, StmtPtr body) {
    auto s = std::make_unique<ForRows>();
    s->slot = slot;
    s->table = std::move(table);
    s->body = std::move(body);
    return s;
}

// value may be null for a plain return; result is then what decides the undefined value to give
// back.
StmtPtr makeReturn(ExprPtr value, CQL_Type result) {
    auto s = std::make_unique<Return>();
    s->value = std::move(value);
    s->result = result;
    return s;
}

} // namespace cql
