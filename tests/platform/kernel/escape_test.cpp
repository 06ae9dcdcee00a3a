// Tests of the kernel's escaping: the one run of a byte table over a text
// (plain runs, forms, the length and the NUL, the output cap) and what each
// format's table makes of the bytes that matter to it.
#include "platform/kernel/escape.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace query::kernel;

struct Case {
    const char *name;
    const EscapeTable &table;
    std::string text;
    size_t length;
    std::string want;
};

TEST(Escape, EachFormatsTableGivesItsForms) {
    const std::string longPlain(2000, 'x');
    const Case cases[] = {
        {"ps specials", postScriptString(), "a(b)c\\d", kWholeText, "a\\(b\\)c\\\\d"},
        {"ps octal", postScriptString(), "\x01\n\x7f\xe9", kWholeText, "\\001\\012\\177\\351"},
        {"ps stops at 1022 plain", postScriptString(), longPlain, kWholeText, std::string(1022, 'x')},
        {"ps escape passing 1023 is dropped", postScriptString(), std::string(1020, 'x') + "\n", kWholeText,
         std::string(1020, 'x')},
        {"ps escape ending at 1023 is kept", postScriptString(), std::string(1021, 'x') + "(", kWholeText,
         std::string(1021, 'x') + "\\("},
        {"html text", htmlText(), "a<b>&\"c\"\n\xa9", kWholeText, "a&lt;b&gt;&amp;&quot;c&quot;<BR>\n&copy;"},
        {"html attribute", htmlAttribute(), "a\"<&>", kWholeText, "a&#34;&lt;&amp;&gt;"},
        {"url path", urlPath(), "dir/a b#%.html", kWholeText, "dir/a%20b%23%25.html"},
        {"rtf", rtfText(), "{a}\\\t\n\xa0\xe9\xab", kWholeText, "\\{a\\}\\\\\\tab \\line \\~\\'e9\\ldblquote "},
        {"rtf length", rtfText(), "{abc}", 2, "\\{a"},
        {"mif string", mifString(), "a\tb\nc", kWholeText,
         "a'>\n <Char Tab>\n <String `b'>\n <Char HardReturn>>\n <ParaLine\n <String `c"},
        {"mif inline", mifInline(), "a\tb\nc<`'\x01\xe9\xbd\xad", kWholeText, "a b c\\<\\xd4 \\xd5  \\x8e 1/2"},
        {"mif length", mifInline(), "abc", 2, "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const size_t n = escape(c.table, c.text.c_str(), c.length, EscapeSink(out));
        EXPECT_EQ(out, c.want);
        EXPECT_EQ(n, out.size());
        EXPECT_EQ(escaped(c.table, c.text.c_str(), c.length), c.want);
    }
}

// The whole literal takes every byte, a NUL too, and has no cap.
TEST(Escape, PostScriptLiteralHoldsEveryByteUncapped) {
    EXPECT_EQ(postScriptLiteral(std::string("a(b)\\\0\n\x7f\xe9~", 10)), "(a\\(b\\)\\\\\\000\\012\\177\\351~)");
    EXPECT_EQ(postScriptLiteral(""), "()");
    EXPECT_EQ(postScriptLiteral(std::string(3000, 'x')), "(" + std::string(3000, 'x') + ")");
}

// Plain bytes go out in runs, a NUL ends the text whatever the length, NULL
// writes nothing, and a stream sink writes the same bytes.
TEST(Escape, RunsStopAtTheNulAndReachEverySink) {
    std::vector<std::string> writes;
    const EscapeSink counting(&writes, [](void *to, const char *bytes, size_t n) {
        static_cast<std::vector<std::string> *>(to)->emplace_back(bytes, n);
    });
    const char text[] = "plain<run>\0after";
    EXPECT_EQ(escape(htmlText(), text, sizeof text, counting), 16u);
    EXPECT_EQ(writes, (std::vector<std::string>{"plain", "&lt;", "run", "&gt;"}));
    EXPECT_EQ(escape(htmlText(), nullptr, kWholeText, counting), 0u);

    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    ASSERT_NE(f, nullptr);
    escape(rtfText(), "a{b}", kWholeText, EscapeSink(f));
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, size), "a\\{b\\}");
    std::free(buffer);
}

// A table of its own: an empty form drops the byte, and a cap stops copying
// at stopAt and drops a form that would pass the limit.
TEST(Escape, OwnTablesAndCaps) {
    EscapeTable t;
    t.set('-', "").set('!', "<bang>").cap(6, 8);
    EXPECT_EQ(escaped(t, "a-b-c"), "abc");
    EXPECT_EQ(escaped(t, "abcdefgh"), "abcdef");
    EXPECT_EQ(escaped(t, "ab!cd"), "ab<bang>");
    EXPECT_EQ(escaped(t, "abc!d"), "abc");
}

} // namespace
