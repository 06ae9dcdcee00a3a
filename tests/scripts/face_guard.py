#!/usr/bin/env python3
"""Every entry of libquery's C face runs what can throw under the guard.

Reads the library's sources (not the build) and finds the entries:
  - every definition of a function that a public header under include/
    declares (the exported C names; the platform layers aside: they keep
    their own error conventions),
  - every class-table entry: the functions named in a file-scope table of
    operations (QueryDrawableClass, QueryReportWriter, QueryType,
    GraphX_ElementClass, QueryPictureOps, the FilePosition type, ...: any
    file-scope initializer that names functions; an entry made from a
    template, guardedLayout<layout>, is the template),
  - the functions handed to the window system to be called back (dialog
    procedures, validators) and the menu commands,
and fails, naming the function, when its body catches exceptions itself
(the guard's job) or uses something that can throw outside a guard call
(query::kernel::guard, a file's guarded* wrapper, or a function that calls
the callable it is given only inside one of those and does not hand it on:
what it does outside them is judged as its own): new, throw, std::
strings and containers, growing methods of containers, assignments to
members of such types, returning one by value, and calls of functions that
can throw themselves, found the same way transitively over the library and
the platform layers (a platform function that raises or allocates counts).

The test is conservative on purpose: a qualified C++ name of no known
definition counts as throwing, and so does a call of an exported function
that raises by design (RAISING). A function that cannot throw needs nothing;
one whose body is wholly a guard call passes.

Operations that raise by design sit in tables too: the engine's type
operations (RAISING_SLOTS). An entry that can throw passes only when every
slot of its table it fills has a C form that is exported, passes itself and
calls that slot inside query::kernel::guardedStatus; in any other slot (a
type's free, read, ...) it fails as any entry does.

Usage: face_guard.py [--explain NAME]... SOURCE_DIR [FILE...]
  FILE...: check these files instead of the library's folders (the test of
  the test); --explain NAME: say why each function NAME can throw.
"""
import bisect
import os
import re
import sys

FACE_DIRS = ["platform", "core", "values", "graph", "views", "report", "interaction", "drawables", "resources"]

# The exported functions that raise by design, for C++ callers that catch the
# kernel's exception, each with its C form, which must be exported and must
# itself pass (tests/scripts/face_guard.sh plants one without its C form).
RAISING = {
    "FileInput_Open": "FileInput_TryOpen",
    "TextFileInput_Open": "TextFileInput_TryOpen",
    "Help_Display": "Help_TryDisplay",
    "CQL_Eval": "CQL_TryEval",
    "CQL_Parse": "CQL_TryParse",
    "CQL_EvalSeparateFunction": "CQL_TryEvalSeparateFunction",
    "CQL_Abort": None,  # stops the run: the engine's frame takes it
    # The engine's list and tagged-value calls raise EX_MEMORY (its inner
    # loop calls them: they stay unguarded).
    "CQL_ListMake": "CQL_TryListMake",
    "CQL_ListElementMake": "CQL_TryListElementMake",
    "CQL_ListInsert": "CQL_TryListInsert",
    "CQL_ListAppend": "CQL_TryListAppend",
    "CQL_TaggedMake": "CQL_TryTaggedMake",
}

# Entries that still let exceptions out, or catch them themselves instead of
# using the guard, named until they move under the guard. The check fails on
# a name here that passes, so the list only shrinks. It is empty: every entry
# passes.
PENDING = set()

# Table slots whose operations raise by design: the engine's type operations,
# which memory running out stops the run with (EX_MEMORY), called by the
# engine on its inner loop. Each slot's C form, exported, runs the slot under
# query::kernel::guardedStatus for a host (a status and Query_LastErrorText).
RAISING_SLOTS = {
    "CQL_TypeDesc": {
        "write": "CQL_TryValueWrite",
        "fromText": "CQL_TryValueFromText",
        "toText": "CQL_TryValueToText",
        "copy": "CQL_TryValueCopy",
        "copy2": "CQL_TryValueCopy",
        "equal": "CQL_TryValueEqual",
        "lessThan": "CQL_TryValueLess",
    },
}

# std:: names that never throw (types of plain values, C library functions,
# algorithms over what they are given, casts and moves).
SAFE_STD = set("""
size_t ptrdiff_t nullptr_t int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t
intptr_t uintptr_t FILE nothrow nothrow_t numeric_limits
min max clamp abs fabs labs llabs sqrt floor ceil round lround llround trunc pow fmod sin cos tan
atan atan2 hypot exp log log10 isnan isfinite isinf signbit copysign
memcpy memmove memset memcmp memchr strlen strcmp strncmp strchr strrchr strstr strcpy strncpy
strcat strtol strtod strtoul strtoll strtoull atoi atof atol free malloc calloc realloc
fprintf printf snprintf vsnprintf sprintf fputs fputc putc fwrite fread fopen fclose fflush fseek
ftell rewind ferror feof fgets fgetc getc remove rename tmpfile getenv toupper tolower isspace sscanf
isdigit isalpha isalnum isprint isupper islower isxdigit ispunct
move forward swap exchange addressof launder data size begin end
find find_if count count_if any_of all_of none_of fill fill_n copy copy_n equal mismatch
lower_bound upper_bound binary_search max_element min_element reverse
unique_ptr default_delete string_view array pair tuple get errc
bad_alloc exception uncaught_exceptions terminate to_chars from_chars chars_format char_traits
""".split())

# Methods of the standard containers and strings that allocate.
GROWING = set("""
push_back emplace_back emplace push_front emplace_front insert append assign resize reserve
substr at str insert_or_assign try_emplace emplace_hint
""".split())

# Qualified names of the library that never throw.
SAFE_QUALIFIED = {"query::kernel::failed", "kernel::failed", "query::kernel::setFailureSink"}

GUARD_CALL = re.compile(r"(?:(?:query::)?kernel::)?\b(guard|guarded\w*)\s*(<[^;{}()]*>)?\s*\(")


LEXEMES = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:[^\"\\\n]|\\.)*\"|'(?:[^'\\\n]|\\.)*'"
                     r"|^[ \t]*#(?:[^\n\\]|\\.|\\\n)*", re.S | re.M)


def strip(text):
    """Comments, string and character literals and preprocessor lines become
    blanks (line breaks kept), so that braces and words in them do not count."""
    def blank(m):
        t = m.group(0)
        if t[0] in "\"'":
            return t[0] + re.sub(r"[^\n]", " ", t[1:-1]) + t[-1]
        return re.sub(r"[^\n]", " ", t)
    return LEXEMES.sub(blank, text)


def match_close(text, i, opening, closing):
    """Index just past the bracket that closes the one at text[i]."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == opening:
            depth += 1
        elif text[j] == closing:
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


class Function:
    def __init__(self, name, path, line, head, body, in_class, local):
        self.name, self.path, self.line, self.head, self.body = name, path, line, head, body
        self.word = name.split("::")[-1]
        self.in_class = in_class or "::" in name  # a method (defined in or out of its class)
        self.local = local  # static or in an unnamed namespace: seen in its file only
        tail = head[head.rfind(")"):] if ")" in head else ""
        self.catches = False
        self.noexcept = re.search(r"\bnoexcept\b(?!\s*\(\s*false)", tail) is not None


KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "operator",
            "alignof", "static_assert", "noexcept", "defined", "alignas", "typeid", "static_cast",
            "reinterpret_cast", "const_cast", "dynamic_cast"}


def function_name(head):
    """The name of the function a definition head `... name(params) ... ` defines, or None."""
    h = head.rstrip()
    # Drop what follows the parameter list: const, noexcept, override, -> T.
    m = re.search(r"\)\s*(?:const\b|noexcept\b|override\b|final\b|->[^()]*|\s)*$", h)
    if not m:
        return None
    depth = 0
    for j in range(m.start(), -1, -1):
        if h[j] == ")":
            depth += 1
        elif h[j] == "(":
            depth -= 1
            if depth == 0:
                before = h[:j].rstrip()
                nm = re.search(r"((?:\w+::)*~?\w+)\s*(?:<[^<>]*>)?$", before)
                if not nm or nm.group(1).split("::")[-1] in KEYWORDS:
                    return None
                if re.search(r"\boperator\s*\W*$", before):
                    return None
                # A declaration has a type before its name; a call in an initializer does not.
                if not re.search(r"[\w*&>]\s*$", before[:nm.start()]) and "::" not in nm.group(1):
                    return None
                return nm.group(1)
    return None


def scan(path, text):
    """Function definitions and declarations, and file-scope constant
    initializers (the tables) of one source file."""
    s = strip(text)
    breaks = [k for k, ch in enumerate(s) if ch == "\n"]
    functions, tables, members, declared = [], [], set(), {}
    scopes = []  # what each open brace opened: ns, anon, class
    i, n = 0, len(s)
    stmt = 0  # start of the current declaration
    while i < n:
        c = s[i]
        if c in ";}":
            if c == "}" and scopes:
                scopes.pop()
            elif c == ";":
                decl = re.sub(r"=\s*(0|default|delete)\s*$", "", s[stmt:i].strip())
                name = function_name(decl) if "=" not in decl else None
                if name:
                    w = name.split("::")[-1]
                    declared[w] = declared.get(w, True) and re.search(
                        r"\bnoexcept\b", decl[decl.rfind(")"):]) is not None
            stmt = i + 1
            i += 1
            continue
        if c == "{":
            head = s[stmt:i]
            words = head.strip()
            if re.search(r"\bnamespace\s*$", words):
                scopes.append("anon")
            elif re.search(r"\bnamespace\b[\w:\s]*$", words) or re.search(r'\bextern\s*"\s*"\s*$', words):
                scopes.append("ns")
            elif re.search(r"\b(struct|class|union|enum)\b[^()=]*$", words):
                scopes.append("class")
            else:
                name = function_name(head) if not re.search(r"=\s*$", words) else None
                end = match_close(s, i, "{", "}")
                line = bisect.bisect_left(breaks, i) + 1
                if name:
                    local = "anon" in scopes or re.search(r"\bstatic\b", head) is not None
                    functions.append(Function(name, path, line, head, s[i:end], "class" in scopes, local))
                elif not scopes or scopes[-1] in ("ns", "anon"):
                    m = re.search(r"(?:^|[\s;}])(\w+)\s+(\w+)\s*(?:\[\s*\w*\s*\])?\s*=?\s*$", words)
                    if m and m.group(1) not in ("return", "else", "namespace", "enum"):
                        tables.append((m.group(1), m.group(2), line, s[i:end]))
                stmt = end
                i = end
                continue
            stmt = i + 1
            i += 1
            continue
        i += 1
    # Names of members and variables declared with a type that allocates.
    for m in re.finditer(r"\bstd::(?:basic_)?(?:string|vector|map|set|multimap|multiset|deque|list|"
                         r"unordered_map|unordered_set|function|shared_ptr|ostringstream|stringstream)\b"
                         r"(?:\s*<(?:[^<>;{}]|<(?:[^<>;{}]|<[^<>;{}]*>)*>)*>)?[\s&*]*(\w+)\s*[;={[]", s):
        members.add(m.group(1))
    includes = re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M)
    return functions, tables, members, declared, includes


def face_names(source, platform=False):
    """The function names that the public headers under include/ declare
    (the platform layers aside), or those of the platform layers' headers."""
    names = set()
    inc = os.path.join(source, "include")
    for root, _, files in os.walk(inc):
        if platform and os.path.relpath(root, inc).split(os.sep)[0] != "platform":
            continue
        for f in files:
            if not f.endswith(".h"):
                continue
            s = strip(open(os.path.join(root, f), encoding="utf-8").read())
            for block in re.findall(r"QUERY_BEGIN_DECLS(.*?)QUERY_END_DECLS", open(os.path.join(root, f),
                                                                                     encoding="utf-8").read(), re.S):
                b = strip(block)
                # Drop struct bodies (their function pointer members are no declarations).
                while True:
                    m = re.search(r"\{[^{}]*\}", b)
                    if not m:
                        break
                    b = b[:m.start()] + b[m.end():]
                for decl in b.split(";"):
                    d = decl.strip()
                    if not d or d.startswith("typedef") or d.startswith("static"):
                        continue
                    m = re.match(r"(?:extern\s+)?[\w\s\*]*?\b(\w+)\s*\(", d)
                    if m and "(*" not in d[:m.end()]:
                        names.add(m.group(1))
            del s
    return names


def struct_fields(source, typ):
    """The members of struct `typ` (a public header's), in order."""
    inc = os.path.join(source, "include")
    for root, _, files in os.walk(inc):
        for f in sorted(files):
            if not f.endswith(".h"):
                continue
            text = strip(open(os.path.join(root, f), encoding="utf-8").read())
            m = re.search(r"\bstruct\s+%s\s*\{" % re.escape(typ), text)
            if not m:
                continue
            body = text[m.end():match_close(text, m.end() - 1, "{", "}") - 1]
            names = []
            for decl in body.split(";"):
                fp = re.search(r"\(\s*\*\s*(\w+)\s*\)", decl)
                plain = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*$", decl)
                if fp or plain:
                    names.append(fp.group(1) if fp else plain.group(1))
            return names
    return []


def records(init):
    """The records of a table's initializer, each as its top-level items:
    one record, or one per inner brace of an array of them."""
    inner = init.strip()
    inner = inner[1:-1] if inner.startswith("{") else inner

    def items(text):
        out, depth, start = [], 0, 0
        for k, ch in enumerate(text):
            depth += {"(": 1, "{": 1, "[": 1, ")": -1, "}": -1, "]": -1}.get(ch, 0)
            if ch == "," and depth == 0:
                out.append(text[start:k])
                start = k + 1
        if text[start:].strip():
            out.append(text[start:])
        return out

    top = items(inner)
    if top and all(t.strip().startswith("{") for t in top):
        return [items(t.strip()[1:-1]) for t in top]
    return [top]


CALLBACK_TAKERS = re.compile(r"^(W[A-Z][A-Za-z]*_\w+|GraphX_\w+|Action_ToolContextAddCommand)$")

CALL = re.compile(r"((?:\w+::)*)(~?\w+)\s*(?:<(?:[^<>;{}()]|<[^<>;{}()]*>)*>)?\s*\(")


def guard_spans(body):
    """The argument lists of the guard calls of a body, as (open, close)."""
    return [(m.end() - 1, match_close(body, m.end() - 1, "(", ")")) for m in GUARD_CALL.finditer(body)]


def parameters(head):
    """The names of the parameters of a definition head."""
    close = head.rfind(")")
    if close < 0:
        return []
    depth, j = 0, close
    while j >= 0:
        depth += {")": 1, "(": -1}.get(head[j], 0)
        if depth == 0:
            break
        j -= 1
    names = []
    for part in re.split(r",(?![^<>]*>)", head[j + 1:close]):
        m = re.search(r"(\w+)\s*(?:=[^,]*)?$", part.strip())
        if m and not re.fullmatch(r"\s*(?:const\s+)?\w+\s*", part):
            names.append(m.group(1))
    return names


def is_wrapper(fn):
    """A guard wrapper: a function that calls a callable it is given, and
    uses every callable it calls only inside a guard call (outside one it may
    only test it: `!f`, `if (f)`, `f &&`), so that it neither calls it
    outside the guard nor keeps it for later."""
    spans = guard_spans(fn.body)
    called = False
    for p in parameters(fn.head):
        q = re.escape(p)
        at = [m.start() for m in re.finditer(r"(?<![\w.>:])%s\s*\(" % q, fn.body)]
        if not at:
            continue
        test = re.compile(r"!\s*%s\b|\bif\s*\(\s*%s\s*\)|\b%s\s*(?:&&|\|\||[!=]=)" % (q, q, q))
        for m in re.finditer(r"(?<![\w.>:])%s\b" % q, fn.body):
            inside = any(a < m.start() < b for a, b in spans)
            call = re.match(r"\s*\(", fn.body[m.end():]) is not None
            tested = not call and any(t.start() <= m.start() < t.end()
                                      for t in test.finditer(fn.body, max(0, m.start() - 8)))
            if not inside and not tested:
                return False
        called = True
    return called


WRAPPERS = set()  # the names of the guard wrappers (is_wrapper) of the sources read

LAMBDA = re.compile(r"\[[^\[\]{};]*\]\s*(?:\([^(){};]*\))?\s*(?:mutable\s*)?(?:->[^{;]*)?\{")


def outside_guards(body):
    """The body with the argument lists of its guard calls blanked, and the
    bodies of the lambdas given to a guard wrapper (which runs them inside
    its guard; the wrapper's call stays, and is judged as a call)."""
    out = list(body)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    for open_at, close in guard_spans(body):
        blank(open_at, close)
    if WRAPPERS:
        calls = re.compile(r"(?<![\w.>:])(?:%s)\s*(?:<[^;{}()]*>)?\s*\(" % "|".join(map(re.escape, sorted(WRAPPERS))))
        for m in calls.finditer(body):
            close = match_close(body, m.end() - 1, "(", ")")
            for lm in LAMBDA.finditer(body, m.end(), close):
                blank(lm.end() - 1, match_close(body, lm.end() - 1, "{", "}"))
    return "".join(out)


COVERING = re.compile(r"\bcatch\s*\(\s*(?:\.\.\.|const\s+std::(?:exception|bad_alloc)\s*&\s*\w*)\s*\)")


def catches(body):
    """The try blocks of a body whose handlers take every exception (or every
    standard one) and end it there, not passing it on with `throw;`: the
    spans of those try blocks."""
    spans = []
    for m in re.finditer(r"\btry\s*\{", body):
        open_at = m.end() - 1
        close = match_close(body, open_at, "{", "}")
        j, covered = close, False
        while True:
            h = re.match(r"\s*catch\s*\(", body[j:])
            if not h:
                break
            paren = j + h.end() - 1
            block = body.index("{", match_close(body, paren, "(", ")"))
            end = match_close(body, block, "{", "}")
            if COVERING.match(body, j + len(h.group(0)) - len(h.group(0).lstrip())) and \
                    not re.search(r"\bthrow\s*;", body[block:end]):
                covered = True
            j = end
        if covered:
            spans.append((open_at, close))
    return spans


def outside_catches(body):
    """The body with the try blocks blanked whose handlers end every
    exception; the handlers stay."""
    out = list(body)
    for open_at, close in catches(body):
        for k in range(open_at, close):
            if out[k] != "\n":
                out[k] = " "
    return "".join(out)


def own_reasons(fn, members):
    """What in fn's body, outside its guard calls, can throw by itself; and
    the calls it makes (for the transitive pass)."""
    raw = outside_guards(fn.body)
    # Runs of blanks (what the guards and literals left) as one: the patterns
    # below need no layout, and long runs would make them slow.
    text = re.sub(r"\s+", " ", outside_catches(raw))
    # A local struct's members are its own (the scope guards' destructors,
    # which run when the body ends and may not throw).
    for m in reversed(list(re.finditer(r"\b(?:struct|class)\s+\w+\s*\{", text))):
        close = match_close(text, m.end() - 1, "{", "}")
        text = text[:m.start()] + re.sub(r"[^\n]", " ", text[m.start():close]) + text[close:]
    # Deleting never throws, whatever type the pointer is cast to.
    text = re.sub(r"\bdelete\s+static_cast\s*<[^;>]*>", " ", text)
    # A function-local static container made empty allocates nothing, nor
    # does an empty vector or string.
    text = re.sub(r"\bstatic\s+std::\w+\s*(<(?:[^<>;{}]|<[^<>;{}]*>)*>)?\s+\w+\s*;", " ", text)
    text = re.sub(r"(?:^|(?<=[;{}]))\s*std::(?:vector|string)\s*(<(?:[^<>;{}]|<[^<>;{}]*>)*>)?\s+\w+\s*;", " ", text)
    reasons, calls = [], []
    # A function that returns a string or container by value makes one.
    ret = fn.head[:fn.head.rfind(fn.word + "(")] if fn.word + "(" in fn.head else ""
    if re.search(r"\bstd::(?:basic_)?(?:string|vector|map|set|deque|list|unordered_map|unordered_set|function)\b"
                 r"(?:\s*<(?:[^<>]|<[^<>]*>)*>)?\s*$", ret):
        reasons.append("returns a std:: value")
    if re.search(r"\bnew\b(?!\s*\(\s*std::nothrow)", text):
        reasons.append("new")
    if re.search(r"\bthrow\b", text):
        reasons.append("throw")
    if catches(raw):
        fn.catches = True  # a catch of its own at the face: the guard's job
    for m in re.finditer(r"\bstd::(\w+)", text):
        if m.group(1) not in SAFE_STD:
            reasons.append("std::" + m.group(1))
    for m in re.finditer(r"(?:\.|->)\s*(\w+)\s*\(", text):
        if m.group(1) in GROWING:
            reasons.append("." + m.group(1) + "()")
        else:
            calls.append(("member", m.group(1)))
    # Assignments to members, and to variables at the start of a statement
    # (not declarations: what they construct is judged by its type).
    for m in re.finditer(r"(?:(?:\.|->)\s*|(?:^|(?<=[;{}]))\s*)(\w+)\s*(?:\[[^\]]*\]\s*)?(\+=|=(?!=))", text):
        if m.group(1) in members:
            reasons.append("assigns " + m.group(1))
    # Calls through a parameter (a callback the caller gave) reach what the
    # caller gave, not a function of that name.
    params = set(re.findall(r"\w+", fn.head[fn.head.rfind("(", 0, fn.head.rfind(")")):]))
    for m in CALL.finditer(text):
        qual, name = m.group(1), m.group(2)
        j = m.start() - 1
        while j >= 0 and text[j].isspace():
            j -= 1
        member = j >= 0 and (text[j] == "." or (text[j] == ">" and j > 0 and text[j - 1] == "-"))
        if member or qual.startswith("std::") or name in KEYWORDS:
            continue
        if not qual and name in params:
            continue
        calls.append((qual, name))
    return reasons, calls


def sources(source, dirs):
    for d in dirs:
        for root, _, files in os.walk(os.path.join(source, d)):
            for f in sorted(files):
                if f.endswith((".cpp", ".hpp", ".h")):
                    yield os.path.join(root, f)


def main():
    args = sys.argv[1:]
    explain = []
    while len(args) > 1 and args[0] == "--explain":
        explain.append(args[1])
        args = args[2:]
    source = os.path.abspath(args[0])
    only = [os.path.abspath(p) for p in args[1:]]
    face = face_names(source)
    if len(face) < 300:
        print("FAIL: only %d exported functions read from include/" % len(face))
        return 1
    checked = only or list(sources(source, FACE_DIRS))
    # The platform layers and the public headers are read for what their
    # functions can throw (they are not checked themselves).
    paths = list(dict.fromkeys(checked + list(sources(source, ["platform", "include"] + FACE_DIRS))))
    scanned = {p: scan(p, open(p, encoding="utf-8").read()) for p in paths}

    by_name = {}
    declared = {}  # C++ names declared in headers: noexcept or not
    for p, (functions, _, _, decl, _) in scanned.items():
        for fn in functions:
            by_name.setdefault(fn.word, []).append(fn)
        if p.endswith((".hpp", ".h")):
            for k, v in decl.items():
                declared[k] = declared.get(k, True) and v

    def header(name, at):
        for base in (os.path.dirname(at), source, os.path.join(source, "include")):
            q = os.path.normpath(os.path.join(base, name))
            if q in scanned:
                return q
        return None

    def visible_members(p):
        """Members with allocating types declared in p and the library headers it includes."""
        seen, todo, names = set(), [p], set()
        while todo:
            q = todo.pop()
            if q in seen:
                continue
            seen.add(q)
            names |= scanned[q][2]
            todo += [h for h in (header(i, q) for i in scanned[q][4]) if h]
        return names

    for fns in by_name.values():
        for fn in fns:
            if not GUARD_CALL.match(fn.word + "(") and is_wrapper(fn):
                WRAPPERS.add(fn.word)
    calls_of, why = {}, {}
    for p, (functions, _, _, _, _) in scanned.items():
        members = visible_members(p)
        for fn in functions:
            why[id(fn)], calls_of[id(fn)] = own_reasons(fn, members)

    def targets(fn, qual, name):
        """The definitions a call in fn may reach."""
        if qual == "member":
            return [g for g in by_name.get(name, []) if g.in_class
                    and (g.path == fn.path or g.path.endswith((".hpp", ".h")))]
        if name in face and not qual:
            # An exported function is checked on its own; one that raises by
            # design raises for its callers.
            return None if name in RAISING else []
        # A plain call reaches a method only from another method.
        same = [g for g in by_name.get(name, []) if g.path == fn.path and (fn.in_class or not g.in_class)]
        return same or [g for g in by_name.get(name, []) if not g.local and (not g.in_class or qual)]

    throwing = {}
    for fns in by_name.values():
        for fn in fns:
            throwing[id(fn)] = bool(why[id(fn)]) and not fn.noexcept
    changed = True
    while changed:
        changed = False
        for fns in by_name.values():
            for fn in fns:
                if throwing[id(fn)] or fn.noexcept:
                    continue
                for qual, name in calls_of[id(fn)]:
                    full = name if qual == "member" else qual + name
                    if full in SAFE_QUALIFIED:
                        continue
                    t = targets(fn, qual, name)
                    if t is None:
                        hit = True
                    elif t:
                        hit = any(throwing[id(g)] for g in t)
                    else:
                        # Unknown: a qualified C++ name of no known definition throws
                        # unless declared noexcept; plain C names (the C library) do not.
                        hit = qual not in ("", "member") and not declared.get(name, False)
                    if hit:
                        throwing[id(fn)] = True
                        why[id(fn)].append("calls " + ("." if qual == "member" else "") + full + "()")
                        changed = True
                        break

    for name in explain:
        for g in by_name.get(name, []):
            print("%s:%d: %s: %s" % (os.path.relpath(g.path, source), g.line, g.name,
                                     ", ".join(why[id(g)]) or "cannot throw"))
    # The entries: exported definitions, the functions that tables name and
    # those handed to the window system to be called back (dialog procedures,
    # validators: an exception there would end its event loop) and the menu
    # commands. The action layer's variables and parse-error callbacks are
    # left to that layer's convention: it refuses an expansion that failed.
    platform = {n for n in face_names(source, platform=True) if CALLBACK_TAKERS.match(n)}
    fields = {typ: struct_fields(source, typ) for typ in RAISING_SLOTS}
    slots_of = {}  # entries of tables of raising operations: the (table type, slot) they fill
    entries = []
    for p in checked:
        functions, tables = scanned[p][:2]
        local = {g.word: g for g in functions if not g.in_class}
        for fn in functions:
            if fn.word in face and not fn.in_class:
                entries.append((fn, "exported"))
            for m in CALL.finditer(fn.body):
                if m.group(1) or m.group(2) not in platform:
                    continue
                close = match_close(fn.body, m.end() - 1, "(", ")")
                for arg in re.findall(r"(?:^|,)\s*&?\s*(\w+)\s*(?=,|$)", fn.body[m.end():close - 1]):
                    if arg in local and arg not in face:
                        entries.append((local[arg], "callback given to " + m.group(2)))
        for typ, table, _, init in tables:
            # An entry made from a template (guardedLayout<layout>) is the
            # template's: its arguments run inside it.
            while True:
                plain = re.sub(r"<[^<>;{}()]*>", " ", init)
                if plain == init:
                    break
                init = plain
            init = re.sub(r"\b\w+::", "", init)
            # The slots of a table of raising operations, by the names in them.
            in_slots = {}
            if typ in RAISING_SLOTS:
                for record in records(init):
                    for k, item in enumerate(record):
                        d = re.match(r"\s*\.(\w+)\s*=(.*)$", item, re.S)
                        field = d.group(1) if d else fields[typ][k] if k < len(fields[typ]) else "?"
                        for name in re.findall(r"(?<![\w.>])(\w+)", d.group(2) if d else item):
                            in_slots.setdefault(name, set()).add(field)
            for name in dict.fromkeys(re.findall(r"(?<![\w.>])(\w+)", init)):
                defs = [g for g in by_name.get(name, []) if g.path == p and not g.in_class] or \
                       [g for g in by_name.get(name, []) if not g.local and not g.in_class]
                for g in defs:
                    if name in in_slots:
                        slots_of.setdefault(id(g), set()).update((typ, f) for f in in_slots[name])
                        entries.append((g, "entry of %s %s (%s)" % (typ, table, ", ".join(sorted(in_slots[name])))))
                    else:
                        entries.append((g, "entry of %s %s" % (typ, table)))

    failures, seen, pending_seen = [], set(), set()
    for name, c_form in RAISING.items():
        if name in face and c_form and c_form not in face and not only:
            failures.append("%s raises and has no C form %s in include/" % (name, c_form))
    # Each C form of a raising slot: exported, and calling that slot inside
    # guardedStatus (it is checked as an exported function besides).
    for typ, forms in RAISING_SLOTS.items():
        if only:
            break
        for c_form in sorted(set(forms.values())):
            slots = [f for f, c in forms.items() if c == c_form]
            missing = [f for f in slots if f not in fields[typ]]
            if missing:
                failures.append("%s has no slot %s" % (typ, ", ".join(missing)))
            defs = [g for g in by_name.get(c_form, []) if not g.in_class]
            if c_form not in face or not defs:
                failures.append("%s (slots %s of %s) is not an exported, defined function" % (
                    c_form, ", ".join(slots), typ))
                continue
            calls_slot = re.compile(r"(?:->|\.)\s*(?:%s)\s*\(" % "|".join(slots))
            if not any(calls_slot.search(g.body, m.end(), match_close(g.body, m.end() - 1, "(", ")"))
                       for g in defs for m in re.finditer(r"\bguardedStatus\s*\(", g.body)):
                failures.append("%s does not call the slot %s of %s inside guardedStatus" % (
                    c_form, " or ".join(slots), typ))
    # An entry that fills raising slots, and only those, passes when it can
    # throw; one reached any other way (exported, another table's entry, a
    # slot of no C form) is judged as every entry.
    other_roles = {id(fn) for fn, role in entries if id(fn) not in slots_of or " (" not in role}
    for fn, role in entries:
        if (fn.path, fn.line) in seen:
            continue
        seen.add((fn.path, fn.line))
        if fn.word in RAISING and role == "exported":
            continue
        if id(fn) in slots_of and id(fn) not in other_roles and not fn.catches and all(
                f in RAISING_SLOTS[typ] for typ, f in slots_of[id(fn)]):
            continue
        if fn.word in PENDING:
            if fn.catches or throwing[id(fn)]:
                pending_seen.add(fn.word)
            continue
        if fn.catches:
            failures.append("%s:%d: %s (%s) catches exceptions itself: use the guard" % (
                os.path.relpath(fn.path, source), fn.line, fn.name, role))
        elif throwing[id(fn)]:
            failures.append("%s:%d: %s (%s) can throw outside a guard: %s" % (
                os.path.relpath(fn.path, source), fn.line, fn.name, role, ", ".join(dict.fromkeys(why[id(fn)]))))
    if not only:
        for name in sorted(PENDING - pending_seen):
            failures.append("%s is named as pending but passes (or is gone): delete it from PENDING" % name)
    for f in failures:
        print("FAIL: " + f)
    if len(seen) < (1 if only else 300):
        print("FAIL: only %d entries found" % len(seen))
        return 1
    print("checked %d entries (%d exported functions declared in include/)" % (len(seen), len(face)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
