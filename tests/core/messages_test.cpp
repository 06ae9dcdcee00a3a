// Tests of the pending-message list, the displays and CQL diagnostics.
#include "support.h"

#include "platform/cql.h"
#include "platform/kernel.hpp"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {
struct ModeGuard {
    int old;
    explicit ModeGuard(int mode) : old(QueryMessage_SetMode(mode)) {}
    ~ModeGuard() {
        QueryMessage_Reset();
        QueryMessage_SetMode(old);
    }
};
} // namespace

TEST(Messages, ModeZeroShowsEachTextAtOnceAndKeepsNothing) {
    Recorder rec;
    ModeGuard mode(0);
    QueryMessage_Add("one");
    QueryMessage_Add("two");
    QueryMessage_Show();
    ASSERT_EQ(rec.all().size(), 2u);
    EXPECT_EQ(rec.infos(), "one|two|");
}

TEST(Messages, CollectingModeKeepsTenTextsThenTheNotice) {
    Recorder rec;
    ModeGuard mode(1);
    for (int i = 0; i < 12; ++i) QueryMessage_Add(("m" + std::to_string(i)).c_str());
    EXPECT_TRUE(rec.all().empty());
    QueryMessage_Show();
    ASSERT_EQ(rec.all().size(), 1u);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "m" + std::to_string(i) + "\n\n\n";
    // The notice ends with its own line end.
    expected += query::word("query:MSG_TRUNC") + "\n";
    EXPECT_EQ(rec.all()[0].text, expected);
    EXPECT_EQ(rec.all()[0].kind, 2);
    // The list is empty after showing.
    QueryMessage_Show();
    EXPECT_EQ(rec.all().size(), 1u);
}

TEST(Messages, TextTooLongForTheBufferLeavesOnlyTheNotice) {
    Recorder rec;
    ModeGuard mode(1);
    std::string notice = query::word("query:MSG_TRUNC");
    std::string fits(1024 - notice.size() - 4, 'a');
    QueryMessage_Add(fits.c_str());
    QueryMessage_ShowError();
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].text, fits + "\n\n\n");
    EXPECT_EQ(rec.all()[0].kind, 0);

    std::string tooLong(1024 - notice.size() - 3, 'b');
    QueryMessage_Add(tooLong.c_str());
    QueryMessage_Add("dropped after truncation");
    QueryMessage_Show();
    ASSERT_EQ(rec.all().size(), 2u);
    EXPECT_EQ(rec.all()[1].text, notice + "\n");
}

TEST(Messages, ResetDropsPendingTexts) {
    Recorder rec;
    ModeGuard mode(1);
    QueryMessage_Add("lost");
    QueryMessage_Reset();
    QueryMessage_Show();
    QueryMessage_ShowError();
    EXPECT_TRUE(rec.all().empty());
}

TEST(Messages, CqlErrorWithoutCoordinateUsesTheNoCoordinateForm) {
    Recorder rec;
    ModeGuard mode(0);
    Query_CQLError(0, "careful");
    Query_CQLError(1, "broken");
    ASSERT_EQ(rec.all().size(), 2u);
    EXPECT_EQ(rec.all()[0].text,
              query::message("query:CqlMsgNocoord", {query::word("query:cql_warning"), "careful"}));
    EXPECT_EQ(rec.all()[1].text, query::message("query:CqlMsgNocoord", {query::word("query:cql_error"), "broken"}));
}

TEST(Messages, DefaultDisplaysWriteTitleAndTextToTheStandardStreams) {
    // With no callback set, the built-in displays take over, errors to stderr and messages to
    // stdout.
    Query_SetErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Query_DisplayError("bad thing");
    Query_DisplayMessage("news");
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "Query Error: bad thing\n");
    EXPECT_EQ(out, "Query Message: news\n");
}

namespace {
// What the text callback learned: one entry per text, with its kind.
std::vector<Shown> &texts() {
    static std::vector<Shown> t;
    return t;
}
struct TextRecorder {
    TextRecorder() {
        texts().clear();
        Query_SetTextCallback([](int kind, const char *text) { texts().push_back({kind, text ? text : ""}); });
    }
    ~TextRecorder() { Query_SetTextCallback(nullptr); }
    std::string all() const {
        std::string s;
        for (auto &t : texts()) s += std::to_string(t.kind) + ":" + t.text + "|";
        return s;
    }
};
} // namespace

// Each text reaches the host with its own kind, in both modes: errors 0,
// warnings 1, information 2. A collected list reaches the text callback text
// by text (no gaps) and the error callback as one text with its worst kind.
TEST(Messages, EveryTextReachesTheHostWithItsOwnKind) {
    const std::string warned = query::cqlDiagnostic(0, "careful"), failed = query::cqlDiagnostic(1, "broken");
    struct Case {
        int mode;
        bool error;            // add an error after the information and the warning
        std::string callbacks; // kinds and texts the error callback gets
    } cases[] = {
        {0, true, "2:note|1:" + warned + "|0:" + failed + "|"},
        {1, true, "0:note\n\n\n" + warned + "\n\n\n" + failed + "\n\n\n|"},
        {1, false, "1:note\n\n\n" + warned + "\n\n\n|"},
    };
    for (const Case &c : cases) {
        Recorder rec;
        TextRecorder seen;
        ModeGuard mode(c.mode);
        QueryMessage_Add("note");
        Query_CQLError(0, "careful");
        if (c.error) Query_CQLError(1, "broken");
        QueryMessage_Show();
        std::string callbacks;
        for (auto &s : rec.all()) callbacks += std::to_string(s.kind) + ":" + s.text + "|";
        EXPECT_EQ(callbacks, c.callbacks) << c.mode;
        EXPECT_EQ(seen.all(), "2:note|1:" + warned + "|" + (c.error ? "0:" + failed + "|" : "")) << c.mode;
    }
}

TEST(Messages, ShowErrorMakesInformationErrorsAndWarningsStay) {
    Recorder rec;
    TextRecorder seen;
    ModeGuard mode(1);
    QueryMessage_Add("cannot do it");
    Query_CQLError(0, "careful");
    QueryMessage_ShowError();
    EXPECT_EQ(seen.all(), "0:cannot do it|1:" + query::cqlDiagnostic(0, "careful") + "|");
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].kind, 0);
}

// The failure that stops a run after the list is full starts on a line of its
// own, and the text callback learns the notice as information.
TEST(Messages, NoticeEndsWithItsLineEndBeforeTheStopText) {
    Recorder rec;
    TextRecorder seen;
    ModeGuard mode(1);
    for (int i = 0; i < 11; ++i) QueryMessage_Add(("m" + std::to_string(i)).c_str());
    query::stopText("boom");
    const std::string notice = query::word("query:MSG_TRUNC");
    EXPECT_NE(std::string(QueryMessage_Pending()).find(notice + "\nboom\n\n\n"), std::string::npos)
        << QueryMessage_Pending();
    QueryMessage_Show();
    ASSERT_EQ(texts().size(), 12u);
    EXPECT_EQ(texts()[10].kind, 2);
    EXPECT_EQ(texts()[10].text, notice);
    EXPECT_EQ(texts()[11].kind, 0);
    EXPECT_EQ(texts()[11].text, "boom");
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].kind, 0);
}

// The shipped texts say where a problem is in words a user knows, never in
// the source words the code passes, and name the system's reason.
TEST(Messages, ShippedTextsShowPlacesNotSourceWords) {
    struct Case {
        const char *key;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"query:OpenFileError",
         {"cqlview", "o/r.ps", "No such file or directory"},
         "result view: cannot open the file \"o/r.ps\": No such file or directory."},
        {"query:OpenFileError",
         {"moduleView", "a.c", "Permission denied"},
         "source view: cannot open the file \"a.c\": Permission denied."},
        {"query:OpenFileError", {"graph", "g.ps", ""}, "graph view: cannot open the file \"g.ps\"."},
        {"query:OpenFileError",
         {"call", "g.eps", "Is a directory"},
         "graph: cannot open the file \"g.eps\": Is a directory."},
        {"query:OpenFileError",
         {"query_c_cql", "r.cql", "No such file or directory"},
         "cannot open the file \"r.cql\": No such file or directory."},
        {"query:OpenFileError", {"QueryMenu", "m.menu"}, "menu: cannot open the file \"m.menu\"."},
        {"query:NoFileName", {"print"}, "print dialog: no file name was given."},
        {"query:GraphSizeErr", {"CALL", "32000"}, "graph: the graph is too large (more than 32000 units)."},
        {"query:CqlCannotWriteFile",
         {"report", "out/r.rtf", "No such file or directory"},
         "cannot write the file \"out/r.rtf\": No such file or directory."},
        {"query:CqlBadCol2", {"CQL", "tpo", "T"}, "the table has no column \"tpo\" (in \"T\")."},
        {"query:CqlParamUnused",
         {"CQL", "tpo"},
         "the run parameter \"tpo\" is never read with param(\"tpo\") (misspelt?)."},
        {"query:CqlMsgCoord", {"warning", "3", "7", "the reason", "r.cql"}, "r.cql:3:7: warning: the reason"},
        {"query:ParseError2",
         {"cql", "12", "2", "9", "-e", "unterminated string literal"},
         "-e:2:9: error: unterminated string literal"},
    };
    for (const Case &c : cases) EXPECT_EQ(query::message(c.key, c.args), c.expected) << c.key;
}

namespace {
struct Seen {
    void *user;
    int level;
    std::string key, text;
};
std::vector<Seen> seenMessages;
void collect(void *user, int level, const char *key, const char *text) {
    seenMessages.push_back(Seen{user, level, key, text});
}
} // namespace

// The callback with user data gets each text's level and the key of the
// message it was formatted from ("" for a text of no key).
TEST(Messages, MessageCallbackGetsUserDataLevelAndKey) {
    ModeGuard mode(0);
    int token = 0;
    seenMessages.clear();
    Query_SetMessageCallback(collect, &token);
    Query_CQLError(1, query::message("query:CqlCannotWriteFile", {"report", "/x"}).c_str());
    Query_DisplayMessage("plain");
    Query_SetMessageCallback(nullptr, nullptr);
    ASSERT_EQ(seenMessages.size(), 2u);
    EXPECT_EQ(seenMessages[0].user, &token);
    EXPECT_EQ(seenMessages[0].level, QUERY_LEVEL_ERROR);
    EXPECT_EQ(seenMessages[0].key, "query:CqlCannotWriteFile");
    EXPECT_NE(seenMessages[0].text.find("/x"), std::string::npos);
    EXPECT_EQ(seenMessages[1].level, QUERY_LEVEL_INFORMATION);
    EXPECT_EQ(seenMessages[1].key, "");
    EXPECT_EQ(seenMessages[1].text, "plain");
}

// Without a callback a diagnostic, which names its kind, is not prefixed
// with the display's title.
TEST(Messages, DefaultErrorDisplayDoesNotDoubleTheKind) {
    ModeGuard mode(0);
    Query_SetErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    Query_CQLError(1, "broken");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, query::message("query:CqlMsgNocoord", {query::word("query:cql_error"), "broken"}) + "\n");
}

// The C forms of the raising calls return the failure instead of throwing.
TEST(Messages, CFormsOfRaisingCallsReturnTheFailure) {
    EXPECT_EQ(TextFileInput_TryOpen("/nonexistent/file.cql"), nullptr);
    EXPECT_EQ(Query_LastErrorCode(), EX_CIO);
    EXPECT_NE(std::string(Query_LastErrorText()).find("/nonexistent/file.cql"), std::string::npos);
    CIO_Input *in = StringInput_Create("let x = ;", "bad");
    EXPECT_EQ(CQL_TryParse(in), -EX_PARSER);
    EXPECT_EQ(Query_LastErrorCode(), EX_PARSER);
    CIO_InputDestroy(in);
    EXPECT_EQ(Help_TryDisplay("../x"), -EX_CIO);
}

// A help viewer that cannot show the page is a failure the caller shows: a
// viewer program that is not there (the shell that would start it in the
// background says so to nobody), and a browser that fails after it started,
// which without a window system goes to standard error.
TEST(Messages, AHelpViewerThatCannotShowThePageIsTold) {
    Help_Viewer before = Help_SetViewer(nullptr);
    Fast_SetStringOption("QUERY_HELP_VIEWER", "/nonexistent/help-viewer");
    EXPECT_EQ(Help_TryDisplay("HELP_print"), -EX_CIO);
    const std::string why = Query_LastErrorText();
    EXPECT_NE(why.find("\"/nonexistent/help-viewer\" (QUERY_HELP_VIEWER) cannot be run"), std::string::npos) << why;
    EXPECT_NE(why.find("HELP_print.html"), std::string::npos) << why;
    Fast_SetStringOption("QUERY_HELP_VIEWER", "no-such-help-viewer-on-path");
    EXPECT_EQ(Help_TryDisplay("HELP_print"), -EX_CIO);
    Fast_SetStringOption("QUERY_HELP_VIEWER", nullptr);
    Help_SetViewer(before);

    ModeGuard mode(0);
    Query_SetErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    query::kernel::browserFailed("file:///docs/HELP_print.html", "xdg-open: no method available");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the browser did not show the help page \"/docs/HELP_print.html\": xdg-open: no method"),
              std::string::npos)
        << err;
}
