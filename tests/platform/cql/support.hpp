// support.hpp - helpers of the engine tests: running texts, catching what a
// run raises, temporary directories, and a small declared type with the
// descriptor layout of library types (a source position "module start-stop").
#ifndef QUERY_TESTS_CQL_SUPPORT_HPP
#define QUERY_TESTS_CQL_SUPPORT_HPP

#include "platform/cql.h"
#include "platform/kernel.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace cqltest {

namespace fs = std::filesystem;

// What a run ended with: id 0 when it ended normally.
struct Outcome {
    int id = 0;
    std::string text;
    int line = 0, column = 0, offset = -1;
    std::string output; // standard output of the run
};

inline Outcome run(const std::string &text, const std::string &name = "test.cql", int count = 0,
                   const char **names = nullptr, const char **values = nullptr) {
    Outcome o;
    CIO_Input *in = StringInput_Create(text.c_str(), name.c_str());
    testing::internal::CaptureStdout();
    try {
        query::kernel::Frame frame;
        CQL_Eval(in, count, names, values);
    } catch (const query::kernel::Exception &e) {
        o.id = e.id();
        o.text = e.text();
        if (const ParserErrorRecord *r = e.record()) {
            o.line = r->line;
            o.column = r->column;
            o.offset = r->offset;
        }
    }
    o.output = testing::internal::GetCapturedStdout();
    CIO_InputDestroy(in);
    return o;
}

// Runs a text that must succeed and returns what it printed.
inline std::string output(const std::string &text) {
    Outcome o = run(text);
    EXPECT_EQ(o.id, 0) << "text: " << text << "\nraised: " << o.text;
    return o.output;
}

inline std::string take(char *s) {
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

using testsupport::TempDir;

// Every test starts the engine and ends it, so leak checking sees each test's
// own memory.
class Engine : public testing::Test {
protected:
    void SetUp() override { CQL_Init(); }
    void TearDown() override { CQL_Terminate(); }
};

// ---- A declared type: a position "module start-stop" (NULL is undefined).
struct Pos {
    char *module;
    int start, stop;
};

inline Pos *pos(CQL_Value v) { return static_cast<Pos *>(CQL_ToPtr(v)); }

inline CQL_Value posMake(const char *module, int start, int stop) {
    if (!module || !*module) return 0;
    Pos *p = static_cast<Pos *>(std::malloc(sizeof(Pos)));
    p->module = strdup(module);
    p->start = start;
    p->stop = stop;
    return cql_valueUnion = CQL_FromPtr(p);
}

inline CQL_Value posFromText(const char *t) {
    if (!t || !*t || std::strcmp(t, "undef") == 0) return cql_valueUnion = 0;
    std::string s = t;
    size_t blank = s.find(' ');
    int a = 0, b = 0;
    if (blank != std::string::npos) std::sscanf(s.c_str() + blank + 1, "%d-%d", &a, &b);
    return posMake(s.substr(0, blank).c_str(), a, b);
}

inline char *posToText(CQL_Value v) {
    if (!v) return strdup("undef");
    char buf[512];
    if (pos(v)->start == 0 && pos(v)->stop == 0) std::snprintf(buf, sizeof buf, "%s", pos(v)->module);
    else
        std::snprintf(buf, sizeof buf, "%s %d-%d", pos(v)->module, pos(v)->start, pos(v)->stop);
    return strdup(buf);
}

inline int posRead(CQL_IOStream *in, CQL_Value *out) {
    char *text = nullptr;
    int rc = CQL_IOGetString(in, &text);
    *out = (rc == 0 || rc == 5) ? 0 : posFromText(text);
    std::free(text);
    return rc != 0;
}
inline void posWrite(FILE *out, CQL_Value v) {
    char *t = posToText(v);
    CQL_IODumpString(out, t);
    std::free(t);
}
inline CQL_Value posCopy(CQL_Value v) { return v ? posMake(pos(v)->module, pos(v)->start, pos(v)->stop) : 0; }
inline void posFree(CQL_Value v) {
    if (!v) return;
    std::free(pos(v)->module);
    std::free(pos(v));
}
inline CQL_Value posNull() { return cql_valueUnion = 0; }
inline int posIsNull(CQL_Value v) { return v == 0; }
inline int posEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return !a && !b;
    return std::strcmp(pos(a)->module, pos(b)->module) == 0 && pos(a)->start == pos(b)->start &&
           pos(a)->stop == pos(b)->stop;
}
inline int posLess(CQL_Value a, CQL_Value b) {
    if (!a) return 0;
    if (!b) return 1;
    int c = std::strcmp(pos(a)->module, pos(b)->module);
    if (c) return c < 0;
    if (pos(a)->start != pos(b)->start) return pos(a)->start < pos(b)->start;
    return pos(a)->stop < pos(b)->stop;
}

inline CQL_TypeDesc posDesc{"FilePosition", "fp",    posRead, posWrite,  posFromText, posToText, posCopy,
                            posCopy,        posFree, posNull, posIsNull, posEqual,    posLess};
inline CQL_Type posType = &posDesc;

} // namespace cqltest

#endif
