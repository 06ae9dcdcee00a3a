// Tests of the pending-message list, the displays and CQL diagnostics.
#include "support.h"

#include "platform/cql.h"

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
}  // namespace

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
    expected += query::word("query:MSG_TRUNC");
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
    EXPECT_EQ(rec.all()[1].text, notice);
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
    EXPECT_EQ(rec.all()[0].text, query::message("query:CqlMsgNocoord", {query::word("query:cql_warning"), "careful"}));
    EXPECT_EQ(rec.all()[1].text, query::message("query:CqlMsgNocoord", {query::word("query:cql_error"), "broken"}));
}

TEST(Messages, DefaultDisplaysWriteTitleAndTextToTheStandardStreams) {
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
struct Seen {
    void *user;
    int level;
    std::string key, text;
};
std::vector<Seen> seenMessages;
void collect(void *user, int level, const char *key, const char *text) {
    seenMessages.push_back(Seen{user, level, key, text});
}
}  // namespace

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
