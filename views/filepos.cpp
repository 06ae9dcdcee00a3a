// filepos.cpp - file positions: shared module names, the FilePosition type's
// eleven operations, its CQL functions and "QueryCompare", the Open command,
// and the action variables of the selected position.
#include "views/filepos.h"

#include "core/arguments.h"
#include "core/table_reader.h"
#include "core/views.h"
#include "platform/actions.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Module records by name. The table is never destroyed: positions may still
// be released while the program ends (the selection, engine globals).
std::unordered_map<std::string_view, QueryModuleName *> &modules() {
    // The keys are views into the name buffers of the records themselves, so an entry has to leave
    // the table before its record's name is freed.
    static auto *table = new std::unordered_map<std::string_view, QueryModuleName *>(256);
    return *table;
}

// Gives back the one record for this name with a reference added for the caller, who owes a
// moduleRelease. Since equal names share a record, equalPositions and includes can compare module
// pointers instead of texts.
QueryModuleName *moduleAcquire(std::string_view name) {
    auto &table = modules();
    auto it = table.find(name);
    if (it != table.end()) {
        ++it->second->refCount;
        return it->second;
    }
    auto *m = new QueryModuleName;
    // A string_view need not end in a NUL, so the copy adds its own; the rest of the code reads
    // the name as a C string.
    m->name = static_cast<char *>(std::malloc(name.size() + 1));
    if (!m->name) {
        delete m;
        throw std::bad_alloc();
    }
    std::memcpy(m->name, name.data(), name.size());
    m->name[name.size()] = '\0';
    m->refCount = 1;
    try {
        // The key must view m->name and not the caller's text: parse passes a view into a buffer
        // that opRead frees right afterwards.
        table.emplace(std::string_view(m->name, name.size()), m);
    } catch (...) {
        std::free(m->name);
        delete m;
        throw;
    }
    return m;
}

// Gives back one reference and destroys the record with the last one. Null is accepted.
void moduleRelease(QueryModuleName *m) {
    if (!m || --m->refCount > 0) return;
    // Erasing hashes and compares the name, and the stored key points at the same bytes, so this
    // comes before the free.
    modules().erase(std::string_view(m->name));
    std::free(m->name);
    delete m;
}

QueryFilePosition *pos(CQL_Value v) { return static_cast<QueryFilePosition *>(CQL_ToPtr(v)); }

// Leaves the value in the global cql_valueUnion as well as returning it, so both ways of reading a
// result agree.
CQL_Value result(CQL_Value v) {
    cql_valueUnion = v;
    return v;
}

// Builds a position that owns one reference to its module, which opFree gives back. An empty
// module name gives NULL; start and stop are stored as they come, without a check of their order.
CQL_Value make(std::string_view module, int start, int stop) {
    if (module.empty()) return 0;
    // The reference is taken before the position is allocated, so a failing new has to hand it
    // back or the module record would stay for good.
    QueryModuleName *m = moduleAcquire(module);
    try {
        return CQL_FromPtr(new QueryFilePosition{m, start, stop});
    } catch (...) {
        moduleRelease(m);
        throw;
    }
}

// One number as "%d" reads it: blanks, a sign, digits (clamped to int).
bool readInt(const char *&p, int &out) {
    // Works on a copy of the pointer: p and out change only on success, so a caller keeps its
    // default number and its place in the text when no number follows.
    const char *q = p;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\f' || *q == '\v') ++q;
    const char *digits = q;
    if (*digits == '-' || *digits == '+') ++digits;
    // A lone sign or a letter is refused here, before strtol could report it as 0.
    if (*digits < '0' || *digits > '9') return false;
    char *end = nullptr;
    errno = 0;
    // Too many digits make strtol stop at the limits of long, and the next two lines narrow that
    // to int: "9999999999" ends as INT_MAX.
    long v = std::strtol(q, &end, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    out = static_cast<int>(v);
    p = end;
    return true;
}

// A text read as a position: the module up to the first blank, then
// "%d-%d" (missing numbers stay 0). An empty text gives NULL.
CQL_Value parse(const char *text) {
    if (!text || !*text) return 0;
    // The space character alone ends the module name; a tab would stay part of it. A text that
    // starts with a space has an empty module and so gives NULL through make.
    const char *blank = std::strchr(text, ' ');
    std::string_view module = blank ? std::string_view(text, static_cast<size_t>(blank - text)) : text;
    int start = 0, stop = 0;
    if (blank) {
        const char *p = blank + 1;
        // "a.c 12-40" reads 12, steps over the '-' and reads 40. "a.c 12" leaves stop at 0, and so
        // does "a.c 12 -40", because the '-' must follow the first number directly.
        if (readInt(p, start) && *p == '-') {
            ++p;
            readInt(p, stop);
        }
    }
    return make(module, start, stop);
}

// The text that parse reads back: module "a.c" with 12 and 40 gives "a.c 12-40", and with 0 and 0
// just "a.c".
std::string textForm(const QueryFilePosition *p) {
    std::string s = p->module->name;
    // One number that is not 0 is enough to write both, so 0 and 40 give "a.c 0-40".
    if (p->start != 0 || p->stop != 0) {
        s += ' ';
        s += std::to_string(p->start);
        s += '-';
        s += std::to_string(p->stop);
    }
    return s;
}

// The text comes from strdup and is released with free. A failure is turned into bad_alloc so that
// the guard around the caller can report it.
char *newText(const std::string &s) {
    char *text = strdup(s.c_str());
    if (!text) throw std::bad_alloc();
    return text;
}

// Neither argument may be null. The pointer test suffices for the module because moduleAcquire
// keeps one record per name.
bool equalPositions(const QueryFilePosition *a, const QueryFilePosition *b) {
    return a->module == b->module && a->start == b->start && a->stop == b->stop;
}

// Says whether a encloses b, borders included. A stop of 0 in a means no upper end: 10-50 and 10-0
// both include 12-40, while 20-50 does not because it starts too late.
bool includes(const QueryFilePosition *a, const QueryFilePosition *b) {
    return a->module == b->module && a->start <= b->start && (a->stop == 0 || b->stop <= a->stop);
}

// Orders by module name, then start, then stop: in one module 10-20 comes before 10-30, and that
// before 12-15. It is strict, so equal positions give false.
bool before(const QueryFilePosition *a, const QueryFilePosition *b) {
    if (a->module != b->module) {
        int c = std::strcmp(a->module->name, b->module->name); // compares unsigned bytes
        if (c != 0) return c < 0;
    }
    if (a->start != b->start) return a->start < b->start;
    return a->stop < b->stop;
}

// ---- The eleven operations --------------------------------------------------
//
// Those that make texts or positions run under the C face's guard: without
// memory the guard says so and the value is the undefined position (NULL).

int opRead(CQL_IOStream *in, CQL_Value *out) {
    *out = 0;
    // The output was set to NULL before the guard, so a read that runs out of memory leaves the
    // undefined position there.
    return query::kernel::guard("FilePosition", 0, [&] {
        char *text = nullptr;
        // Results 0 and 5 both give NULL, but only 0 makes the operation itself return 0.
        int rc = CQL_IOGetString(in, &text);
        // "undef" is what write gives for NULL: it reads back as NULL.
        *out = (rc == 0 || rc == 5 || (text && std::strcmp(text, "undef") == 0)) ? 0 : parse(text);
        std::free(text);
        cql_valueUnion = *out;
        return rc != 0;
    });
}

void opWrite(FILE *out, CQL_Value v) {
    if (!v) {
        std::fprintf(out, "undef");
        return;
    }
    query::kernel::guard("FilePosition", [&] { CQL_IODumpString(out, textForm(pos(v)).c_str()); });
}

// The word "undef" is caught before parse, which would otherwise make a position in a module of
// that name. A null text passes through to parse and gives NULL.
CQL_Value opFromText(const char *text) {
    if (text && std::strcmp(text, "undef") == 0) return result(0);
    return result(query::kernel::guard<CQL_Value>("FilePosition", 0, [&] { return parse(text); }));
}

// NULL becomes the word "undef", so a null pointer as the result means that memory ran out.
char *opToText(CQL_Value v) {
    return query::kernel::guard<char *>("FilePosition", nullptr,
                                        [&] { return newText(v ? textForm(pos(v)) : "undef"); });
}

CQL_Value opCopy(CQL_Value v) {
    if (!v) return result(0);
    QueryFilePosition *p = pos(v);
    auto *c = query::kernel::guard<QueryFilePosition *>("FilePosition", nullptr, [&] {
        return new QueryFilePosition{p->module, p->start, p->stop};
    });
    if (c) ++p->module->refCount;
    return result(CQL_FromPtr(c));
}

// Undoes make or opCopy. The module is released first because its pointer is read from the
// position being deleted.
void opFree(CQL_Value v) {
    if (!v) return;
    query::kernel::guard("FilePosition", [&] {
        QueryFilePosition *p = pos(v);
        moduleRelease(p->module);
        delete p;
    });
}

CQL_Value opNull() { return result(0); }
int opIsNull(CQL_Value v) { return v == 0; }

// Here two NULLs are equal and NULL differs from a real position. The CQL function eq behaves
// otherwise: it answers undefined as soon as one side is NULL.
int opEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return !a && !b;
    return equalPositions(pos(a), pos(b));
}

// NULL sorts after every real position, and two NULLs are not less than one another, which keeps
// the order strict.
int opLess(CQL_Value a, CQL_Value b) {
    if (!a) return 0;
    if (!b) return 1;
    if (equalPositions(pos(a), pos(b))) return 0;
    return before(pos(a), pos(b));
}

CQL_TypeDesc descriptor{"FilePosition", "fp",   opRead, opWrite,  opFromText, opToText, opCopy,
                        opCopy,         opFree, opNull, opIsNull, opEqual,    opLess};

// ---- CQL functions -------------------------------------------------------------

using query::Argument;

CQL_Value boolean(int v) { return result(CQL_FromInt(v)); }
CQL_Value undefinedBoolean() { return result(CQL_BOOL_UNDEF); }
CQL_Value undefinedString() { return result(CQL_stringType->nullValue()); }
CQL_Value undefinedInteger() { return result(CQL_integerType->nullValue()); }

CQL_Value queryCompare(const CQL_Value *args) {
    const QueryFilePosition *candidate = pos(args[0]), *selection = pos(args[1]), *best = pos(args[2]);
    int r;
    if (!candidate || !selection) r = 0;
    else if (equalPositions(candidate, selection))
        r = 1;
    else if (!includes(candidate, selection))
        r = 0;
    else if (best && includes(candidate, best))
        r = 0;
    else
        r = -1;
    return result(CQL_FromInt(r));
}

// An undefined operand makes the answer undefined, not false. Both operands are built before
// either is tested.
CQL_Value fnEq(CQL_Expr *a, CQL_Expr *b) {
    Argument x(a), y(b);
    if (!x.value() || !y.value()) return undefinedBoolean();
    return boolean(equalPositions(pos(x.value()), pos(y.value())));
}

CQL_Value fnNe(CQL_Expr *a, CQL_Expr *b) {
    Argument x(a), y(b);
    if (!x.value() || !y.value()) return undefinedBoolean();
    return boolean(!equalPositions(pos(x.value()), pos(y.value())));
}

// Answers a plain true or false even for an undefined position, which eq cannot do.
CQL_Value fnIsUndef(CQL_Expr *a) {
    Argument x(a);
    return boolean(x.value() == 0);
}

CQL_Value fnIsNotUndef(CQL_Expr *a) {
    Argument x(a);
    return boolean(x.value() != 0);
}

CQL_Value fnIncludes(CQL_Expr *a, CQL_Expr *b) {
    Argument x(a), y(b);
    if (!x.value() || !y.value()) return undefinedBoolean();
    return boolean(includes(pos(x.value()), pos(y.value())));
}

CQL_Value fnModuleName(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedString();
    return query::returnString(pos(x.value())->module->name);
}

// Undefined is the integer type's own null value, so it stays distinct from a start of 0.
CQL_Value fnStart(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedInteger();
    return result(CQL_FromInt(pos(x.value())->start));
}

CQL_Value fnStop(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedInteger();
    return result(CQL_FromInt(pos(x.value())->stop));
}

CQL_Value fnName(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedString();
    return query::returnString(textForm(pos(x.value())).c_str());
}

// The part after the last '/': "src/a.c" gives "a.c", and a name without a slash is returned
// whole.
CQL_Value fnShortName(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedString();
    const char *name = pos(x.value())->module->name;
    const char *slash = std::strrchr(name, '/');
    return query::returnString(slash ? slash + 1 : name);
}

// "file:/" + name; an absolute name gets "file:" only, so that its first
// component is not read as a host.
std::string urlOf(const QueryFilePosition *p) {
    // "src/a.c" gives "file:/src/a.c" and "/src/a.c" gives the same text. Start and stop are not
    // part of the URL.
    const char *name = p->module->name;
    return std::string(name[0] == '/' ? "file:" : "file:/") + name;
}

CQL_Value fnURLString(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) return undefinedString();
    return query::returnString(urlOf(pos(x.value())).c_str());
}

// The command of QUERY_OPEN_FILEPOS, read when the type is declared.
std::string &openCommand() {
    // Empty means that there is no command; openPosition then does nothing.
    static std::string text;
    return text;
}

void openPosition(CQL_Value fp) {
    // A copy, so that the '&' added below does not end up in the stored option.
    std::string command = openCommand();
    if (command.empty()) return;
    // Started in the background unless the author's text says otherwise;
    // tested before expansion, so a value holding '&' changes nothing.
    if (command.find('&') == std::string::npos) command += "&";
    Action_ToolContext *tool = query_toolContext;
    // Without a tool context there is nothing to expand variables with, so the command runs as it
    // is written.
    if (!tool) {
        Action_ShellCommand(nullptr, nullptr, command.c_str());
        return;
    }
    Action_EvalContext *context = Action_EvalContextCreate();
    QueryReference *ref = QueryReference_Create(fp, query_FilePositionType);
    if (context && ref) {
        // selectionVariable looks its reference up under this same name. The action variables in
        // the command therefore describe fp, which need not be the current selection.
        Action_EvalContextAddParam(context, "Query_GetSelection", Action_EvalContextConstantParam, 0, ref);
        // Every value goes to the shell as an argument of its own: the shell
        // reads only the command text of the option.
        Action_ShellCommand(tool, context, command.c_str());
    }
    // The context was given ref as a parameter, so it goes before the reference it may still point
    // to.
    Action_EvalContextDestroy(context);
    QueryReference_Destroy(ref);
}

// Gives false whether or not something was opened; an undefined position starts no command.
CQL_Value fnOpen(CQL_Expr *a) {
    Argument x(a);
    if (x.value()) openPosition(x.value());
    return boolean(0);
}

// An undefined position clears the selection. Otherwise a temporary reference carries the position
// and is destroyed here, so its ownership does not pass to Query_SetSelection.
CQL_Value fnSetCurrentSelection(CQL_Expr *a) {
    Argument x(a);
    if (!x.value()) {
        Query_SetSelection(nullptr);
    } else {
        QueryReference *ref = QueryReference_Create(x.value(), query_FilePositionType);
        Query_SetSelection(ref);
        QueryReference_Destroy(ref);
    }
    return result(0);
}

// The second expression is evaluated only when the first is undefined. The inner block ends x
// before that, and the result is a copy that does not depend on either argument.
CQL_Value fnNvl(CQL_Expr *a, CQL_Expr *b) {
    {
        Argument x(a);
        if (x.value()) return opCopy(x.value());
    }
    Argument y(b);
    return opCopy(y.value());
}

// A condition of 1 picks the second expression; other values, undefined among them, pick the
// third. The expression not chosen is not evaluated.
CQL_Value fnTest(CQL_Expr **args) {
    bool first;
    {
        Argument cond(args[0]);
        first = CQL_ToInt(cond.value()) == 1;
    }
    Argument chosen(args[first ? 1 : 2]);
    return opCopy(chosen.value());
}

// Unlike Name, this gives the word "undef" for an undefined position. The temporary from textForm
// lives until the whole return expression is done, so its pointer is still good during the call.
CQL_Value fnString(CQL_Expr *a) {
    Argument x(a);
    return query::returnString(x.value() ? textForm(pos(x.value())).c_str() : "undef");
}

CQL_Value fromStringArgument(const Argument &text) {
    if (text.undefined() || !text.string() || std::strcmp(text.string(), "undef") == 0) return 0;
    return parse(text.string());
}

CQL_Value fnFromString(CQL_Expr *a) {
    Argument text(a);
    return result(fromStringArgument(text));
}

// The numbers given replace those in the text: ("a.c 5-9", 12, 40) gives 12-40. An undefined start
// keeps the 5, but an undefined stop becomes the start, so ("a.c 5-9", 12, undefined) gives 12-12.
CQL_Value fnFromStringRange(CQL_Expr **args) {
    Argument text(args[0]), start(args[1]), stop(args[2]);
    CQL_Value v = fromStringArgument(text);
    if (v) {
        // Changing the position in place is fine because parse has just made it and nothing else
        // holds it yet.
        QueryFilePosition *p = pos(v);
        if (!start.undefined()) p->start = start.integer();
        p->stop = stop.undefined() ? p->start : stop.integer();
    }
    return result(v);
}

CQL_Value fnFromPosition(CQL_Expr *a) {
    Argument x(a);
    return opCopy(x.value());
}

// ---- Action variables -------------------------------------------------------------

const char *selectionVariable(Action_EvalContext *context, const Action_StringList *, void *data) {
    static std::string buffer; // grows as needed; valid until the next call
    buffer.clear();
    const char *code = static_cast<const char *>(data);
    auto *ref = static_cast<QueryReference *>(Action_EvalContextGetParam(context, "Query_GetSelection"));
    if (!code || !ref || ref->type != query_FilePositionType || !ref->value) return "";
    const QueryFilePosition *p = pos(ref->value);
    return query::kernel::guard<const char *>("selectionVariable", "", [&] {
        if (std::strcmp(code, "B") == 0) buffer = std::to_string(p->start);
        else if (std::strcmp(code, "E") == 0)
            buffer = std::to_string(p->stop);
        else if (std::strcmp(code, "M") == 0)
            buffer = p->module->name;
        return buffer.c_str();
    });
}

} // namespace

extern "C" {

// The address of the descriptor is the identity of the type; references carry it, and it is
// compared as a pointer.
CQL_Type const query_FilePositionType = &descriptor;

// Null is turned away here because building a string_view from a null pointer is undefined. The
// caller owns the result and frees it with the type's free operation.
CQL_Value Query_FilePositionMake(const char *module, int start, int stop) {
    if (!module) return 0;
    return query::kernel::guard<CQL_Value>("Query_FilePositionMake", 0, [&] { return make(module, start, stop); });
}

CQL_Value Query_FilePositionCopy(CQL_Value fp) { return opCopy(fp); }

// The text belongs to the shared module record and lasts as long as some position still holds that
// module.
const char *Query_FilePositionModule(CQL_Value fp) { return fp ? pos(fp)->module->name : nullptr; }

void Query_DeclareFilePosition(void) {
    query::kernel::guard("Query_DeclareFilePosition", [] {
        CQL_Init();
        modules();
        CQL_Type fp = query_FilePositionType;
        CQL_DeclareType(fp);
        const CQL_Type three[] = {fp, fp, fp};
        CQL_DeclareInterfaceFunction(queryCompare, "QueryCompare", CQL_integerType, 3, three);

        const CQL_Type one[] = {fp}, two[] = {fp, fp}, str[] = {CQL_stringType},
                       range[] = {CQL_stringType, CQL_integerType, CQL_integerType},
                       choice[] = {CQL_booleanType, fp, fp};
        struct Declaration {
            const char *name;
            CQL_Type result;
            int argc;
            const CQL_Type *args;
            CQL_Handler handler;
        };
        const Declaration table[] = {
            {"eq", CQL_booleanType, 2, two, CQL_HANDLER(fnEq)},
            {"ne", CQL_booleanType, 2, two, CQL_HANDLER(fnNe)},
            {"isundef", CQL_booleanType, 1, one, CQL_HANDLER(fnIsUndef)},
            {"isnotundef", CQL_booleanType, 1, one, CQL_HANDLER(fnIsNotUndef)},
            {"Includes", CQL_booleanType, 2, two, CQL_HANDLER(fnIncludes)},
            {"ModuleName", CQL_stringType, 1, one, CQL_HANDLER(fnModuleName)},
            {"StartPosition", CQL_integerType, 1, one, CQL_HANDLER(fnStart)},
            {"StopPosition", CQL_integerType, 1, one, CQL_HANDLER(fnStop)},
            {"Name", CQL_stringType, 1, one, CQL_HANDLER(fnName)},
            {"ShortName", CQL_stringType, 1, one, CQL_HANDLER(fnShortName)},
            {"URLString", CQL_stringType, 1, one, CQL_HANDLER(fnURLString)},
            {"SetCurrentSelection", CQL_voidType, 1, one, CQL_HANDLER(fnSetCurrentSelection)},
            {"nvl", fp, 2, two, CQL_HANDLER(fnNvl)},
            {"test", fp, 3, choice, CQL_HANDLER(fnTest)},
            {"string", CQL_stringType, 1, one, CQL_HANDLER(fnString)},
            {"FilePosition", fp, 1, str, CQL_HANDLER(fnFromString)},
            {"FilePosition", fp, 3, range, CQL_HANDLER(fnFromStringRange)},
            {"FilePosition", fp, 1, one, CQL_HANDLER(fnFromPosition)},
        };
        for (const Declaration &d : table) CQL_DeclareFunction(d.handler, d.name, d.result, d.argc, d.args);

        const char *option = Fast_GetStringOption("QUERY_OPEN_FILEPOS");
        openCommand() = option ? option : "";
        if (!openCommand().empty()) CQL_DeclareFunction(CQL_HANDLER(fnOpen), "Open", CQL_booleanType, 1, one);

        CQL_SubselectTypeDeclare(fp);
        CQL_ListElementTypeDeclare(fp);
        CQL_TaggedValueTypeDeclare(fp);
        CQL_GroupTypeDeclare(fp);
    });
}

void Query_InitFilepos(void) {
    Query_DeclareFilePosition();
    if (!query_toolContext) return;
    query::kernel::guard("Query_InitFilepos", [] {
        static char codeM[] = "M", codeB[] = "B", codeE[] = "E", codeU[] = "U";
        Action_ToolContextAddVariable(query_toolContext, "selectionModule", selectionVariable, codeM);
        Action_ToolContextAddVariable(query_toolContext, "selectionStart", selectionVariable, codeB);
        Action_ToolContextAddVariable(query_toolContext, "selectionStop", selectionVariable, codeE);
        Action_ToolContextAddVariable(query_toolContext, "selectionURL", selectionVariable, codeU);
    });
}

CQL_Table *QueryGraph_FilePositionToReference(CQL_Table *table) {
    using query::tables::Column;
    if (!table) return table;
    // Without memory the guard says so and the table stays as it was given.
    return query::kernel::guard("QueryGraph_FilePositionToReference", table, [&]() -> CQL_Table * {
        const char *names[] = {"node1", "name", "type", "module", "start", "stop", "node2"};
        const CQL_Type types[] = {CQL_integerType, CQL_stringType,  CQL_integerType, CQL_stringType,
                                  CQL_integerType, CQL_integerType, CQL_integerType};
        std::vector<Column> columns;
        columns.reserve(7);
        for (int i = 0; i < 7; ++i) {
            columns.emplace_back(table, names[i]);
            if (!columns.back().exists() || columns.back().type() != types[i]) return table;
        }
        const char *outNames[] = {"node1", "name", "type", "ref", "node2"};
        const CQL_Type outTypes[] = {CQL_integerType, CQL_stringType, CQL_integerType, query_FilePositionType,
                                     CQL_integerType};
        CQL_Table *made = CQL_InternalTableCreate(5, outNames, outTypes);
        if (!made) return table;
        std::unique_ptr<CQL_Table, void (*)(CQL_Table *)> out(made, [](CQL_Table *t) {
            CQL_tableType->free(CQL_FromPtr(t));
        });
        query::tables::walkRows(table, [&](CQL_Cursor *row) {
            CQL_Value module = columns[3].cell(row);
            const char *name = query::tables::isUndefined(CQL_stringType, module)
                                   ? nullptr
                                   : static_cast<const char *>(CQL_ToPtr(module));
            auto number = [&](int i) {
                CQL_Value n = columns[static_cast<size_t>(i)].cell(row);
                return query::tables::isUndefined(CQL_integerType, n) ? 0 : CQL_ToInt(n);
            };
            std::unique_ptr<void, void (*)(void *)> ref(
                CQL_ToPtr(Query_FilePositionMake(name, number(4), number(5))),
                [](void *p) { query_FilePositionType->free(CQL_FromPtr(p)); });
            CQL_Value values[5] = {columns[0].cell(row), columns[1].cell(row), columns[2].cell(row),
                                   CQL_FromPtr(ref.get()), columns[6].cell(row)};
            if (out->ops->appendRow(out.get(), values) != 0) throw std::bad_alloc(); // the table stays as given
            return true;
        });
        columns.clear();
        CQL_tableType->free(CQL_FromPtr(table));
        return out.release();
    });
}

} // extern "C"
