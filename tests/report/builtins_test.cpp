// Tests of the report built-ins driven from CQL texts: both forms of
// ReportCreate, undefined arguments, and a whole report rendered.
#include "core/support.h"
#include "ps_check.h"

#include "core/cql_binding.h"
#include "platform/cql.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Reads a global that the evaluated text left behind, so it must be called after run(). A variable
// that is missing or not an integer is reported under its name, but the test goes on and converts
// whatever v then holds.
int globalInt(const char *name) {
    CQL_Value v = 0;
    EXPECT_EQ(CQL_GetGlobalVariable(name, &v), CQL_integerType) << name;
    return CQL_ToInt(v);
}

// Starts batch mode anew and evaluates the text. Nothing is returned: callers judge the run by
// Query_LastRunFailed(), the globals it set, the recorded messages and the files written.
void run(const std::string &text) {
    Query_CQLInitBatch();
    Query_CqlEvalString(nullptr, text.c_str(), 1);
}

} // namespace

TEST(ReportBuiltins, CreateFormsAndUndefinedArguments) {
    Recorder rec;
    TempDir dir;
    std::string d = dir.path.string();
    // Each create call varies one argument: a has no title, b an undefined format, c a format by
    // name, u an undefined file, x an unknown format. Only a, b and c are ended, since u and x get
    // no report.
    run("let a = ReportCreate(undef, \"" + d +
        "/a\");\n"
        "let b = ReportCreate(\"B\", \"" +
        d +
        "/b\", undef);\n"
        "let c = ReportCreate(\"C\", \"" +
        d +
        "/c\", \"pdf\");\n"
        "let u = ReportCreate(\"U\", undef, \"ps\");\n"
        "let x = ReportCreate(\"X\", \"" +
        d +
        "/x\", \"txt\");\n"
        "Paragraph(b, \"one \");\n"
        "Paragraph(b, undef);\n" // nothing, not even a paragraph break
        "ParagraphCont(b, \"two\");\n"
        "Paragraph(b, \"styled\", undef);\n" // an undefined style: nothing
        "SectionStart(b, undef);\n"
        "SectionStart(b, \"S\", \"Heading1\");\n"
        "Anchor(b, \"here\"); ParagraphLink(b, \"link\", \"here\"); NewPage(b); SectionEnd(b);\n"
        "Paragraph(c, \"in the PDF\");\n"
        "ReportEnd(a); ReportEnd(b); ReportEnd(c);\n");
    EXPECT_EQ(Query_LastRunFailed(), 0) << rec.errors();
    int a = globalInt("a"), b = globalInt("b");
    EXPECT_GE(a, 0);
    // Reports open at the same time get consecutive handles in order of creation, so c follows b
    // in turn.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(globalInt("c"), b + 1);
    // The two refusals differ: -1 for an unknown format, -2 for an undefined argument. Neither
    // fails the run.
    EXPECT_EQ(globalInt("x"), -1);
    EXPECT_EQ(globalInt("u"), -2);
    // The one message: the unknown format, with the formats there are.
    const std::string shown = rec.errors() + rec.warnings() + rec.infos();
    EXPECT_NE(shown.find("ReportCreate: there is no report format \"txt\"; the formats are ps, html"),
              std::string::npos)
        << shown;
    // The search resumes 5 characters on, the length of "txt" with its quotes, so it would find a
    // second such message; the undefined file name of u must not cause one.
    EXPECT_EQ(shown.find("there is no report format", shown.find("\"txt\"") + 5), std::string::npos) << shown;
    std::string ta = pscheck::readFile(d + "/a.ps");
    EXPECT_NE(ta.find("%%Title: \n"), std::string::npos); // an undefined title is the empty one
    std::string tb = pscheck::readFile(d + "/b.ps");
    // One Text operator holds both pieces: the undefined paragraph between "one " and "two" did
    // not split them.
    EXPECT_NE(tb.find("(one two) 0 0 Text"), std::string::npos);
    EXPECT_EQ(tb.find("styled"), std::string::npos);
    // The section with the undefined title took no number, so S is still chapter 1.
    EXPECT_NE(tb.find("% begin chapter 1. S\n"), std::string::npos);
    EXPECT_NE(tb.find("(link) 0 0 Text"), std::string::npos);
    // The single NewPage makes two pages, both by the document structure and when rendered.
    EXPECT_EQ(pscheck::expectDocumentStructure(tb), 2);
    EXPECT_EQ(pscheck::expectRenders(d + "/b.ps"), 2);
    // rfind from position 0 can match only at the start, so this checks that the file begins with
    // the PDF signature.
    EXPECT_EQ(pscheck::readFile(d + "/c.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_FALSE(fs::exists(d + "/x.txt"));
}

TEST(ReportBuiltins, FormatsThatCannotBeWrittenAreNamedWithTheFormatsThereAre) {
    Recorder rec;
    TempDir dir;
    const std::string d = dir.path.string();
    run("let h = ReportCreate(\"T\", \"" + d +
        "/x\", \"htm\");\n"
        "let r = ReportCreate(\"T\", \"" +
        d +
        "/y\", \"rtf\");\n"
        "let m = ReportCreate(\"T\", \"" +
        d +
        "/z\", \"mif\");\n"
        "ReportEnd(r);\nReportEnd(m);\n");
    EXPECT_EQ(Query_LastRunFailed(), 0) << rec.errors();
    EXPECT_EQ(globalInt("h"), -1);
    const std::string shown = rec.errors() + rec.warnings() + rec.infos();
    // The whole list up to its full stop is compared, so adding, removing or reordering a format
    // changes this text.
    EXPECT_NE(shown.find(
                  "ReportCreate: there is no report format \"htm\"; the formats are ps, html, mif, rtf, pdf."),
              std::string::npos)
        << shown;
    // Neither the bare name nor the name with the refused extension may be left on disk.
    EXPECT_FALSE(fs::exists(dir.path / "x"));
    EXPECT_FALSE(fs::exists(dir.path / "x.htm"));
    // The MIF and RTF writers are in the build: each writes its report,
    // without a word, and the list of formats marks none.
    struct Case {
        const char *format, *variable, *file;
    };
    // Each row ties a format to the script variable with its handle and to the file, whose
    // extension the report adds: "/z" with "mif" gives z.mif.
    for (const Case &c : {Case{"mif", "m", "z.mif"}, Case{"rtf", "r", "y.rtf"}}) {
        EXPECT_EQ(query::report::formatState(c.format), query::report::FormatState::available) << c.format;
        EXPECT_GE(globalInt(c.variable), 0) << c.format;
        EXPECT_TRUE(fs::exists(dir.path / c.file)) << c.format;
    }
    EXPECT_EQ(shown.find("not available"), std::string::npos) << shown;
}

TEST(ReportBuiltins, UseAfterReportEndStopsTheRun) {
    Recorder rec;
    TempDir dir;
    run("let r = ReportCreate(\"T\", \"" + dir.path.string() + "/r\");\nReportEnd(r);\nNewPage(r);\n");
    // Unlike a refused format, which only yields a negative handle, a call on an ended report
    // fails the run.
    EXPECT_EQ(Query_LastRunFailed(), 1);
    EXPECT_NE((rec.errors() + rec.warnings() + rec.infos()).find("there is no open report with this handle"),
              std::string::npos);
    // The report itself was finished before the bad call.
    EXPECT_EQ(pscheck::expectDocumentStructure(pscheck::readFile(dir.path.string() + "/r.ps")), 1);
}
