// Tests of the current selection: its built-ins and the views that hear of it.
#include "support.h"

#include "core/views.h"
#include "platform/cql.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {
// Reads a global variable in its type's text form. "(none)" means that no type came back for the
// name and "(null)" that toText gave a null pointer, so a failed expectation shows which of the
// two happened.
std::string globalText(const char *name) {
    CQL_Value v = 0;
    CQL_Type t = CQL_GetGlobalVariable(name, &v);
    if (!t) return "(none)";
    char *s = t->toText(v);
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

std::vector<std::string> heard;
// Selection callback of the test views. It copies the texts into a string such as
// "main:string:x.c", so the entries stay readable after the selection is replaced.
void hear(QueryView *view, QueryReference *sel) {
    char *s = sel->type->toText(sel->value);
    heard.push_back(std::string(view->kindName) + ":" + sel->type->name + ":" + (s ? s : ""));
    std::free(s);
}
} // namespace

TEST(Selection, BuiltinsSetClearAndReadTheSelection) {
    Query_CQLInitBatch();
    Recorder rec;
    // Each step leaves its result in a global of its own, because the selection changes again
    // before the run ends and the checks come afterwards.
    Query_CqlEvalString(nullptr,
                        "let before = isundef(GetCurrentSelection());\n"
                        "ClearCurrentSelection();\n"
                        "let cleared = typename(GetCurrentSelection());\n"
                        "SetCurrentSelection(42);\n"
                        "let n = integer(GetCurrentSelection());\n"
                        "SetCurrentSelection(GetCurrentSelection());\n"
                        "let again = typename(GetCurrentSelection()) + \"=\" + string(GetCurrentSelection());\n"
                        "SetCurrentSelection(\"main.c\");\n"
                        "let s = string(GetCurrentSelection());\n"
                        "let u: string = undef; SetCurrentSelection(u);\n"
                        "let last = typename(GetCurrentSelection());\n",
                        0);
    EXPECT_EQ(rec.errors(), "");
    EXPECT_EQ(globalText("before"), "true");
    EXPECT_EQ(globalText("cleared"), "void");
    EXPECT_EQ(globalText("n"), "42");
    EXPECT_EQ(globalText("again"), "integer=42");
    EXPECT_EQ(globalText("s"), "main.c");
    // Setting an undefined string leaves the selection void, although u is declared as a string.
    EXPECT_EQ(globalText("last"), "void");
}

TEST(Selection, EveryRegisteredViewHearsACopyAndSettingItselfIsSafe) {
    CQL_Init();
    // The views are static because QueryView_Declare gets their addresses and nothing here
    // withdraws them. b has no callback: it is found by name but adds nothing to heard.
    static QueryView a{nullptr, nullptr, nullptr, "cqlView", 0, hear};
    static QueryView b{nullptr, nullptr, nullptr, "graphView", 1, nullptr};
    static QueryView c{nullptr, nullptr, nullptr, "main", 1, hear}; // hidden views hear too
    QueryView_Declare(&a);
    QueryView_Declare(&b);
    QueryView_Declare(&c);
    EXPECT_EQ(QueryView_GetView(nullptr), &c);
    EXPECT_EQ(QueryView_GetView("graphView"), &b);
    EXPECT_EQ(QueryView_GetView("none"), nullptr);

    heard.clear();
    char text[] = "x.c";
    QueryReference *ref = QueryReference_Create(CQL_FromPtr(text), CQL_stringType);
    Query_SetSelection(ref);
    QueryReference_Destroy(ref);
    ASSERT_NE(Query_GetSelection(), nullptr);
    // ref is already destroyed here, so the selection needs its own copy of the text, at another
    // address than the local array.
    EXPECT_NE(CQL_ToPtr(Query_GetSelection()->value), static_cast<void *>(text));
    // The argument is the selection itself: its text must survive until the new copy is made.
    Query_SetSelection(Query_GetSelection());
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(Query_GetSelection()->value)), "x.c");
    // Two settings heard by a and c give four entries, in the order of declaration within each
    // setting.
    EXPECT_EQ(heard, (std::vector<std::string>{"cqlView:string:x.c", "main:string:x.c", "cqlView:string:x.c",
                                               "main:string:x.c"}));
}
