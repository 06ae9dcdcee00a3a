// Tests of the action layer: word lists, evaluation and tool contexts,
// variable expansion, shell commands, action files and menu trees.
#include "platform/actions.h"
#include "platform/kernel.h"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Takes over a C string from the action layer and frees it, so the expected value can be written
// inline. A null result becomes "(null)", which lets the tables state a failed call as ordinary
// text.
std::string take(char *s) {
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

// Puts success and failure into one shape: a parse error comes back as a single word starting with
// "(error)", so one table can hold good and bad input. The words are copied out before the list is
// destroyed.
std::vector<std::string> words(const char *text) {
    std::vector<std::string> out;
    Action_StringList *l = Action_CommandStringListParse(text);
    if (!l) return {"(error) " + std::string(Action_LastError())};
    for (int i = 0; i < l->count; ++i) out.push_back(l->words[i]);
    // The array must end in a null pointer after the counted words, so that it can also be walked
    // without the count. An empty list needs the terminator too.
    EXPECT_EQ(l->words[l->count], nullptr);
    Action_CommandStringListDestroy(l);
    return out;
}

using testsupport::TempDir;

// A variable that gives its data as text, and one that joins its words.
const char *constant(Action_EvalContext *, const Action_StringList *, void *data) {
    return static_cast<const char *>(data);
}
const char *joined(Action_EvalContext *, const Action_StringList *w, void *) {
    // Static because the caller gets a bare pointer that must outlive this call. The next call
    // overwrites it, so a result has to be copied before the variable is evaluated again.
    static std::string s;
    s = "[";
    // The words hold only the arguments, not the variable's own name: %{join a "b c"} gives "[a|b
    // c]". The bars show where one word ends, which a plain space would hide.
    for (int i = 0; i < w->count; ++i) s += (i ? "|" : "") + std::string(w->words[i]);
    return (s += "]").c_str();
}
// The context's "value" parameter as text.
const char *param(Action_EvalContext *c, const Action_StringList *, void *) {
    return static_cast<const char *>(Action_EvalContextGetParam(c, "value"));
}

// Arguments of the commands run through record, in call order. It is shared by the whole program,
// so a test that checks it must clear it first.
std::vector<std::string> ran;
int record(const char *args, Action_EvalContext *) {
    ran.push_back(args);
    return 0;
}

// A tool with the commands RUN and SHELL and the variables used below.
struct Tool {
    // Both contexts are created by member initialisers, which run before the constructor body, so
    // the registrations below already have a tool to go to.
    Action_ToolContext *tool = Action_ToolContextCreate();
    Action_EvalContext *ctx = Action_EvalContextCreate();
    Tool() {
        Action_ToolContextAddCommand(tool, "RUN", record);
        Action_ToolContextAddCommand(tool, "SHELL", record);
        Action_ToolContextAddVariable(tool, "name", constant, const_cast<char *>("a.c"));
        Action_ToolContextAddVariable(tool, "join", joined, nullptr);
        Action_ToolContextAddVariable(tool, "value", param, nullptr);
    }
    ~Tool() {
        Action_EvalContextDestroy(ctx);
        Action_ToolContextDestroy(tool);
    }
    // Sets what %{value} expands to; a later call replaces the earlier value. The size counts the
    // terminating zero, and being nonzero it makes the context take its own copy, so the string
    // passed in may be a temporary.
    void set(const std::string &value) {
        Action_EvalContextAddParam(ctx, "value", Action_EvalContextConstantParam, value.size() + 1,
                                   const_cast<char *>(value.c_str()));
    }
};

// One reported problem, with the position the input had when the handler was called.
struct Problem {
    int line, column;
    std::string message;
};
// Global because the error callback has no argument for user data. Each Loaded clears it, so a
// test must check its problems before it loads the next text.
std::vector<Problem> problems;
// The position is read here, during the callback, because the input is destroyed as soon as
// loading ends. The message is copied for the same reason: the tests look at it much later.
void onError(CIO_Input *in, const char *message) {
    problems.push_back({CIO_InputLine(in), CIO_InputColumn(in), message});
}

// Loads `text` into a menu bar; `problems` holds what was reported.
struct Loaded {
    Tool t;
    Action_MenuBar *bar = Action_MenuBarCreate();
    int ok = 0;
    explicit Loaded(const std::string &text) {
        problems.clear();
        Action_ParserList *list = Action_ParserListCreate();
        // Ties the section keyword MENU to its parser and passes the bar as the parser's data;
        // this is how the parsed menus end up in bar.
        Action_ParserListAddActionData(list, "MENU", Action_MenuBarParse, bar);
        // The length is passed explicitly so that a zero byte inside the text reaches the loader
        // instead of ending the input. One of the located problems depends on this.
        CIO_Input *in = StringInput_CreateBytes(text.data(), text.size(), "menu.act");
        ok = Action_LoadActions(t.tool, t.ctx, list, in, onError);
        // The input and the parser list go away before any test looks at the bar, and the text is
        // often a temporary as well, so the menus must not point into either of them.
        CIO_InputDestroy(in);
        Action_ParserListDestroy(list);
    }
    // The body runs before the members are destroyed, so the menus go first and the tool and its
    // contexts after them.
    ~Loaded() { Action_MenuBarDestroy(bar); }
};

// A menu as one line of text: titles, [key] when it differs, command and
// arguments, "-" for separators, submenus in braces.
std::string describe(const Action_Menu *m) {
    std::string s = m->title;
    // Without KEY in the file the key equals the title, so it is printed only when it adds
    // something: "Second{}" against "Analysis[analysis]{...}".
    if (std::string(m->key) != m->title) s += std::string("[") + m->key + "]";
    s += "{";
    for (int i = 0; i < m->count; ++i) {
        const Action_MenuItem &it = m->items[i];
        if (i) s += "; ";
        if (it.kind == ACTION_ITEM_SEPARATOR) s += "-";
        else if (it.kind == ACTION_ITEM_MENU)
            s += describe(it.submenu);
        else {
            s += it.title;
            if (std::string(it.key) != it.title) s += std::string("[") + it.key + "]";
            // The angle brackets make the exact extent of the arguments visible: leftover trailing
            // blanks or a carriage return would show up before the ">", and no arguments at all
            // gives "<>".
            s += std::string(" ") + it.command + " <" + it.arguments + ">";
        }
    }
    return s + "}";
}

} // namespace

// Parsing removes quotes and escapes but leaves references whole, including any blanks and quotes
// inside them. Inside double quotes a backslash disappears before a quote or another backslash and
// stays before other characters such as n. Adjacent quoted pieces join into one word, so 'it''s'
// gives its, while "" alone still counts as an empty word.
TEST(ActionWords, SplitsHonouringQuotesEscapesAndReferences) {
    // Columns in the errors count from 1 and point at the cause: in "a 'b" the open quote is at 3,
    // and in "%{join %{name}}" the inner reference starts at 8. Where a quoted % would otherwise
    // meet a brace it comes out doubled, so a%'{name}' becomes a%%{name}, which a later expansion
    // turns back into the literal a%{name}.
    struct Case {
        const char *text;
        std::vector<std::string> want;
    } cases[] = {
        {"", {}},
        {"  one  two\tthree ", {"one", "two", "three"}},
        {"\"a b\" 'c \"d\"' e\\ f", {"a b", "c \"d\"", "e f"}},
        {"\"say \\\"hi\\\" \\\\ \\n\"", {"say \"hi\" \\ \\n"}},
        {"'it''s' \"\" x", {"its", "", "x"}},
        {"pre%{join \"a }\" b}post %{name}", {"pre%{join \"a }\" b}post", "%{name}"}},
        {"\"in %{join 'x\"y'} quotes\"", {"in %{join 'x\"y'} quotes"}},
        {"100%% 50%", {"100%%", "50%"}},
        // Quotes never join an ordinary % to what follows into a reference.
        {"a%'{name}' '%'%{name} \"%\"% %\\%", {"a%%{name}", "%%%{name}", "%%%", "%%%"}},
        // A backslash does not hide a reference (the shell would not see it either).
        {"\\%{name} \\%% x\\%", {"%{name}", "%%", "x%"}},
        {"FILE q.cql limit=10 name=x", {"FILE", "q.cql", "limit=10", "name=x"}},
        {"\"open", {"(error) column 1: quote \" is not closed"}},
        {"a 'b", {"(error) column 3: quote ' is not closed"}},
        {"x %{name", {"(error) column 3: variable reference \"%{\" is not closed with \"}\""}},
        {"%{}", {"(error) column 3: variable name expected after \"%{\""}},
        {"%{a-b}", {"(error) column 4: unexpected character '-' in a variable name"}},
        {"%{join %{name}}", {"(error) column 8: a variable reference cannot hold another one"}},
    };
    for (auto &c : cases) EXPECT_EQ(words(c.text), c.want) << c.text;
    // A null text counts as empty, not as an error; an error would give one "(error)" word here.
    EXPECT_EQ(words(nullptr), std::vector<std::string>{});
}

TEST(ActionContexts, ParametersAreKeptCopiedComputedAndReplaced) {
    // Static so that the member function of the local struct can reach it; a static function has
    // no captures and converts to the plain pointer the context needs.
    static int calls = 0;
    struct Fn {
        static void *next() {
            static int value;
            // The same static int is returned each time, so its value must be read before the next
            // call changes it.
            value = ++calls;
            return &value;
        }
    };
    char borrowed[] = "borrowed";
    std::string copied = "copied";
    Action_EvalContext *c = Action_EvalContextCreate();
    // Size 0 keeps the caller's pointer as it is. The check further down therefore compares
    // addresses, not text, and the array has to outlive the context.
    ASSERT_TRUE(Action_EvalContextAddParam(c, "kept", Action_EvalContextConstantParam, 0, borrowed));
    ASSERT_TRUE(
        Action_EvalContextAddParam(c, "text", Action_EvalContextConstantParam, copied.size() + 1, copied.data()));
    ASSERT_TRUE(Action_EvalContextAddParam(c, "count", Action_EvalContextComputedParam, 0,
                                           reinterpret_cast<void *>(&Fn::next)));
    // A kind other than constant or computed is refused, and nothing is added.
    EXPECT_FALSE(Action_EvalContextAddParam(c, "bad", 7, 0, borrowed));
    // Changing the source after adding it proves that a nonzero size copied the bytes: the
    // parameter must still read "copied".
    copied = "changed";
    EXPECT_EQ(Action_EvalContextGetParam(c, "kept"), borrowed);
    EXPECT_STREQ(static_cast<char *>(Action_EvalContextGetParam(c, "text")), "copied");
    EXPECT_EQ(*static_cast<int *>(Action_EvalContextGetParam(c, "count")), 1);
    EXPECT_EQ(*static_cast<int *>(Action_EvalContextGetParam(c, "count")), 2); // computed when read

    Action_EvalContext *copy = Action_EvalContextCopy(c);
    std::string other = "other";
    // Replaces the parameter in the copy only after the copy was made, so the new value has to win
    // over the one taken from the original.
    Action_EvalContextAddParam(copy, "text", Action_EvalContextConstantParam, other.size() + 1, other.data());
    Action_EvalContextAddParam(copy, "none", Action_EvalContextConstantParam, 0, nullptr);
    Action_EvalContextDestroy(c); // the copy owns its own bytes
    EXPECT_STREQ(static_cast<char *>(Action_EvalContextGetParam(copy, "text")), "other");
    EXPECT_EQ(Action_EvalContextGetParam(copy, "kept"), borrowed);
    // The copy carries the function, not a result computed earlier: the two reads above gave 1 and
    // 2, so this one calls it again and gives 3.
    EXPECT_EQ(*static_cast<int *>(Action_EvalContextGetParam(copy, "count")), 3);
    // A parameter may exist with a null value. Get returns null both for this one and for a
    // missing one, so only HasParam tells them apart.
    EXPECT_TRUE(Action_EvalContextHasParam(copy, "none"));
    EXPECT_EQ(Action_EvalContextGetParam(copy, "none"), nullptr);
    EXPECT_FALSE(Action_EvalContextHasParam(copy, "missing"));
    EXPECT_EQ(Action_EvalContextGetParam(nullptr, "kept"), nullptr);
    Action_EvalContextDestroy(copy);
}

// A second registration under a known name fails and leaves the first in place, which is why
// %{name} still gives a.c and not b.c. Names that start with a digit or contain a space are
// refused as well.
TEST(ActionTool, FirstRegistrationStaysAndCommandsRun) {
    Tool t;
    EXPECT_FALSE(Action_ToolContextAddVariable(t.tool, "name", constant, const_cast<char *>("b.c")));
    EXPECT_FALSE(Action_ToolContextAddCommand(t.tool, "RUN", record));
    EXPECT_FALSE(Action_ToolContextAddCommand(t.tool, "9lives", record));
    EXPECT_FALSE(Action_ToolContextAddVariable(t.tool, "with space", constant, nullptr));
    EXPECT_EQ(take(Action_ToolContextDecodeVariables(t.tool, t.ctx, "%{name}")), "a.c");
    ran.clear();
    EXPECT_EQ(Action_ToolContextRunCommand(t.tool, t.ctx, "RUN", "x y"), 0);
    // An unknown command gives -1, which differs both from the 0 that record returns and from the
    // 1 of a command that throws.
    EXPECT_EQ(Action_ToolContextRunCommand(t.tool, t.ctx, "NOPE", "x"), -1);
    // Exactly one entry shows that the failed call ran nothing and that "x y" arrived as one
    // unsplit string.
    EXPECT_EQ(ran, std::vector<std::string>{"x y"});
}

// A command or computed parameter that throws ends its call with the call's
// failure, and the reason is the host's to read: nothing escapes into C.
namespace {
int throwingCommand(const char *, Action_EvalContext *) { throw std::runtime_error("the command broke"); }
void *throwingParam() { throw std::runtime_error("the parameter broke"); }
} // namespace

TEST(ActionTool, ThrowingCallbacksFailTheirCallWithTheReason) {
    Tool t;
    ASSERT_TRUE(Action_ToolContextAddCommand(t.tool, "BREAK", throwingCommand));
    ASSERT_TRUE(Action_EvalContextAddParam(t.ctx, "broken", Action_EvalContextComputedParam, 0,
                                           reinterpret_cast<void *>(throwingParam)));
    // The two calls signal failure differently, 1 for the command and null for the parameter, so
    // each case brings its own check as a function.
    struct Case {
        const char *name;
        std::function<bool()> failed;
        const char *reason;
    } cases[] = {
        {"command", [&] { return Action_ToolContextRunCommand(t.tool, t.ctx, "BREAK", "") == 1; },
         "the command broke"},
        {"parameter", [&] { return Action_EvalContextGetParam(t.ctx, "broken") == nullptr; }, "the parameter broke"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The call happens here and must come before the error checks. The reason must also
        // replace the one left by the previous case, as both go through the same last-error state.
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(Query_LastErrorCode(), EX_INTERNAL);
        EXPECT_STREQ(Query_LastErrorText(), c.reason);
        EXPECT_STREQ(Action_LastError(), c.reason);
    }
}

TEST(ActionExpand, ReplacesReferencesOnceAndFailsOnBadOnes) {
    Tool t;
    // The value looks like both a reference and a shell substitution, so expanding the result a
    // second time would show at once.
    t.set("%{name} $(touch x)");
    // In the texts %% gives one %, and a % that starts neither %% nor a reference stays, so "100%%
    // of %{name}%" becomes "100% of a.c%". A bad reference fails the whole text with null rather
    // than leaving a gap in it.
    struct Case {
        const char *text, *want;
    } cases[] = {
        {"file %{name}, %{ join  a \"b c\" 'd' }!", "file a.c, [a|b c|d]!"},
        {"100%% of %{name}%", "100% of a.c%"},
        {"v=%{value}", "v=%{name} $(touch x)"}, // a value is never expanded again
        {"%{join}", "[]"},
        {"%{missing}", "(null)"},
        {"%{name", "(null)"},
    };
    for (auto &c : cases)
        EXPECT_EQ(take(Action_ToolContextDecodeVariables(t.tool, t.ctx, c.text)), c.want) << c.text;
    EXPECT_EQ(take(Action_ToolContextDecodeVariables(t.tool, t.ctx, "x %{missing} y")), "(null)");
    // Read straight after the failing call, since later calls may replace the message. The column
    // counts from 1 in the whole text: "x " takes two, so the reference starts at 3.
    EXPECT_STREQ(Action_LastError(), "column 3: unknown variable \"missing\"");
    // A single quote cannot be escaped inside single quotes, so the result closes the quote, adds
    // \' and opens it again.
    EXPECT_EQ(take(Action_ShellQuote("it's")), "'it'\\''s'");
    // Words keep what a later expansion needs to give the text as written.
    Action_StringList *w = Action_CommandStringListParse("a%'{name}' '%'%{name} 50%");
    // The three words are a%%{name}, %%%{name} and 50%. Expanded one by one they give a%{name},
    // %a.c and 50%: only the reference that stood outside the quotes is replaced.
    ASSERT_NE(w, nullptr);
    std::string expanded;
    for (int i = 0; i < w->count; ++i)
        expanded += take(Action_ToolContextDecodeVariables(t.tool, t.ctx, w->words[i])) + " ";
    Action_CommandStringListDestroy(w);
    EXPECT_EQ(expanded, "a%{name} %a.c 50% ");
}

// Every way a value could break out of its quotes, run by /bin/sh: in each
// place a reference can stand it must reach the command as exactly the text
// it is, and nothing else may run.
TEST(ActionShell, ValuesReachTheCommandAsOneArgumentAndRunNothing) {
    TempDir dir;
    // The hostile values try to create this file, so its existence after a command means that part
    // of a value was run as shell code.
    const std::string marker = (dir.path / "marker").string();
    const std::string hostile[] = {
        "a b.c",
        "",
        "it's \"quoted\"",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x; touch " + marker,
        "x' ; touch " + marker + " ; '",
        "x\" ; touch " + marker + " ; \"",
        "\\'\\\" $HOME %{name} *",
        "line\nbreak & touch " + marker,
        "x\ntouch " + marker + " #", // after a backslash: the opening quote would be escaped
        "x\ntouch " + marker + " '",
        "x\ntouch " + marker + " \"",
        "'\ntouch " + marker + "\n'",
        "\\",       // one backslash, at the end of the value
        "a\\\nb\\", // backslash newline: no line continuation
        "\\$(touch " + marker + ")",
        "${HOME:+$(touch " + marker + ")}",
        "-n",
        "*",
    };
    // The author's text puts the reference outside quotes, in "...", in
    // '...', inside a word, and after a backslash outside and inside "...".
    const std::string out = (dir.path / "out").string();
    // Each command prints its arguments with a bar after each one. With the value "a b.c",
    // pre%{value}post must give "prea b.cpost|"; if the shell split it, the output would be
    // "prea|b.cpost|". An empty value must still give one bar. The before and after fields hold
    // the fixed text expected around the value.
    struct Command {
        std::string text, before, after;
    } commands[] = {
        {"printf '%s|' %{value} > " + out, "", ""},
        {"printf '%s|' \"%{value}\" > " + out, "", ""},
        {"printf '%s|' '%{value}' > " + out, "", ""},
        {"printf '%s|' pre%{value}post > " + out, "pre", "post"},
        {"printf '%s|' \"a'%{value}'b\" '\"%{value}\"' > " + out, "a'", "'b|\"%s\""},
        {"printf '%s|' \\%{value} > " + out, "", ""},
        {"printf '%s|' \"\\%{value}\" > " + out, "", ""},
        {"printf '%s|' x\\%{value}\\y > " + out, "x", "y"},
    };
    Tool t;
    for (const auto &value : hostile) {
        t.set(value);
        for (const Command &c : commands) {
            std::string after = c.after;
            // Only the command with two references has a %s in its after text, which stands for
            // the second copy of the value. The replacement works on a local copy because the
            // table entry is used again for the next value.
            if (size_t at = after.find("%s"); at != std::string::npos) after.replace(at, 2, value);
            const std::string want = c.before + value + after + "|";
            // Removes the previous output, so a command that writes nothing cannot pass on an old
            // result.
            fs::remove(out);
            EXPECT_EQ(Action_ShellCommand(t.tool, t.ctx, c.text.c_str()), 0) << c.text << " with " << value;
            EXPECT_EQ(dir.read("out"), want) << c.text << " with " << value;
            EXPECT_FALSE(fs::exists(marker)) << c.text << " with " << value;
            // Clears the marker after each run, so that one failure is not reported again for the
            // cases that follow.
            fs::remove(marker);
        }
    }
    // Where the shell reads the value again of its own accord (inside a
    // command substitution or arithmetic, a here-document, a loop's word
    // list, a comment) it may split it or refuse it, but it never runs it.
    const std::string places[] = {
        "echo \"$(printf '%s|' %{value})\"",
        "echo `printf '%s|' %{value}`",
        "echo \"`echo %{value}`\"",
        "echo $((%{value}))",
        "for w in %{value}; do echo \"$w\"; done",
        "cat <<END\n%{value}\nEND",
        ": # %{value}",
        "case %{value} in *) echo \"%{value}\";; esac",
        "x=%{value}; echo \"$x\"",
        "echo ${HOME:+%{value}} \"${HOME:+%{value}}\"",
    };
    for (const auto &value : hostile) {
        t.set(value);
        for (const std::string &place : places) {
            // The newline before the closing brace is needed: it ends the case that is a comment,
            // which would otherwise swallow the brace, and it leaves the END of the here-document
            // alone on its line.
            const std::string text = "{ " + place + "\n} >/dev/null 2>&1";
            // The exit status is ignored on purpose, since the shell may reject some values here,
            // for example as arithmetic. Only the marker counts.
            Action_ShellCommand(t.tool, t.ctx, text.c_str());
            EXPECT_FALSE(fs::exists(marker)) << place << " with " << value;
            fs::remove(marker);
        }
    }
    // Shows how values stay out of the script: each reference becomes a positional parameter, and
    // the values follow as separate arguments after "sh", which fills $0. The repeated %{name}
    // gets its own number, so it appears as both ${1} and ${3}. Inside single quotes the text
    // closes the quote, places "${2}" in double quotes and opens the quote again.
    Action_StringList *args = Action_ShellCommandArgs(t.tool, t.ctx, "echo %{name} '%{join a}' \"%{name}\"");
    ASSERT_NE(args, nullptr);
    std::vector<std::string> got(args->words, args->words + args->count);
    Action_CommandStringListDestroy(args);
    EXPECT_EQ(got, (std::vector<std::string>{"/bin/sh", "-c", "echo \"${1}\" ''\"${2}\"'' \"${3}\"", "sh", "a.c",
                                             "[a]", "a.c"}));
    // A failing command gives 1 whatever its own status was; the real status, 3, is found only in
    // the message. An unknown variable below gives the same 1.
    EXPECT_EQ(Action_ShellCommand(t.tool, t.ctx, "exit 3"), 1);
    EXPECT_STREQ(Action_LastError(), "the command exited with status 3");
    EXPECT_EQ(Action_ShellCommand(t.tool, t.ctx, "echo %{missing}"), 1);
}

// Arguments are kept as written: quotes, pipes and references stay unexpanded, and only the blanks
// and the carriage return at the end of a line are dropped. Comments and blank lines leave no item
// behind, and a submenu takes its place among the entries in file order.
TEST(ActionFiles, MenusNestWithSeparatorsKeysAndComments) {
    Loaded l(
        "# analysis menus\n"
        "\n"
        "MENU Analysis KEY analysis\n"
        "  ENTRY \"Callers of %\" KEY callers RUN FILE callers.cql name=%{value}\n"
        "  # a comment inside\n"
        "  SEPARATOR\n"
        "  MENU \"More tools\"\n"
        "    ENTRY Hello SHELL echo 'hi there' | tr a-z A-Z &\n"
        "    MENU Deeper\n"
        "      ENTRY Empty RUN\n"
        "    END\n"
        "  END\n"
        "  ENTRY Last RUN %{join x \"y z\"}   \r\n"
        "END\n"
        "MENU Second\n"
        "END\n");
    EXPECT_EQ(l.ok, 1);
    EXPECT_TRUE(problems.empty());
    // Asserted, not just expected, because the lines below follow the pointers of both menus.
    ASSERT_EQ(Action_MenuBarCount(l.bar), 2);
    EXPECT_EQ(describe(Action_MenuBarGet(l.bar, 0)),
              "Analysis[analysis]{Callers of %[callers] RUN <FILE callers.cql name=%{value}>; -; "
              "More tools{Hello SHELL <echo 'hi there' | tr a-z A-Z &>; Deeper{Empty RUN <>}}; "
              "Last RUN <%{join x \"y z\"}>}");
    EXPECT_EQ(describe(Action_MenuBarGet(l.bar, 1)), "Second{}");
    const Action_Menu *m = Action_MenuBarGet(l.bar, 0);
    EXPECT_EQ(m->line, 3);
    EXPECT_EQ(m->items[0].line, 4);
    EXPECT_EQ(m->items[0].column, 3);
    EXPECT_EQ(Action_MenuBarGet(l.bar, 2), nullptr);
}

TEST(ActionFiles, ProblemsAreLocatedAndTheRestStillLoads) {
    // The position names the faulty word, or the place just past the end when something is
    // missing: in "  ENTRY A NOPE x" the command starts at 11, while "  ENTRY A" is nine
    // characters long and reports 10. The text is a std::string because one case contains a zero
    // byte and needs its length of 28 given explicitly.
    struct Case {
        std::string text;
        int line, column;
        std::string message;
    } cases[] = {
        {"MENU M\n  ENTRY A NOPE x\nEND\n", 2, 11, "unknown command \"NOPE\""},
        {"MENU M\n  ENTRY A RUN say %{nothing}\nEND\n", 2, 19, "unknown variable \"nothing\""},
        {"MENU M\n  ENTRY A RUN \"open\nEND\n", 2, 15, "quote \" is not closed"},
        {"MENU M\n  ENTRY A RUN \\%{nothing}\nEND\n", 2, 16, "unknown variable \"nothing\""},
        {"MENU M\n  ENTRY A RUN %{value\nEND\n", 2, 15, "variable reference \"%{\" is not closed with \"}\""},
        {"MENU M\n  ENTRY \"A RUN\nEND\n", 2, 9, "quote \" is not closed"},
        {"MENU M\n  ENTRY A\nEND\n", 2, 10, "a command is expected after the title"},
        {"MENU M\n  ENTRY\nEND\n", 2, 8, "a title is expected"},
        {"MENU M\n  ENTRY A KEY\nEND\n", 2, 14, "a key name is expected after KEY"},
        {"MENU M\n  SEPARATOR x\nEND\n", 2, 13, "unexpected text after SEPARATOR"},
        {"MENU M\n  ITEM A RUN\nEND\n", 2, 3,
         "\"ITEM\" is not a menu line (expected ENTRY, SEPARATOR, MENU or END)"},
        {"MENU\nEND\n", 1, 5, "a title is expected"},
        {"MENU M extra\nEND\n", 1, 8, "unexpected text after the menu's title and key"},
        {"MENU M\n  ENTRY A RUN \x01x\nEND\n", 2, 15, "byte 0x01 is not text: the line is left out"},
        {std::string("MENU M\n  ENTRY A RUN \0x\nEND\n", 28), 2, 15, "byte 0x00 is not text: the line is left out"},
        {"TOOLBAR x\n", 1, 1, "\"TOOLBAR\" does not start a section (expected a section keyword: MENU)"},
        {"  END\n", 1, 3, "END without a section to close"},
        {"MENU M\nEND now\n", 2, 5, "text after END is left out"},
    };
    for (auto &c : cases) {
        // The bad text comes first; a good menu after it must still load.
        Loaded l(c.text + "MENU Good\n ENTRY G RUN g\nEND\n");
        EXPECT_EQ(l.ok, 0) << c.text;
        // Exactly one problem also means no follow-up errors. A MENU line without a title, for
        // instance, must still use up its END, or that END would be reported as having no section
        // to close.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].line, c.line) << c.text;
        EXPECT_EQ(problems[0].column, c.column) << c.text;
        EXPECT_EQ(problems[0].message, c.message) << c.text;
        ASSERT_GE(Action_MenuBarCount(l.bar), 1) << c.text;
        // Looks at the last menu because a faulty section may still add a menu of its own before
        // the good one.
        EXPECT_EQ(describe(Action_MenuBarGet(l.bar, Action_MenuBarCount(l.bar) - 1)), "Good{G RUN <g>}") << c.text;
    }
    // A section without END runs to the end of the file; the menus before it load.
    Loaded open("MENU Good\n ENTRY G RUN g\nEND\nMENU M\n  ENTRY A RUN\n");
    ASSERT_EQ(problems.size(), 1u);
    // The problem is placed at the MENU line that was never closed, not at the end of the file
    // where the loader noticed it.
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_EQ(problems[0].message, "the MENU section that starts here has no END: it is left out");
    // The unclosed menu is dropped whole, even though the entry inside it was valid.
    EXPECT_EQ(Action_MenuBarCount(open.bar), 1);
    // A bad line is left out; the lines around it stay in their menu.
    Loaded l("MENU M\n ENTRY A RUN a\n ENTRY B NOPE\n ENTRY C RUN c\nEND\n");
    EXPECT_EQ(describe(Action_MenuBarGet(l.bar, 0)), "M{A RUN <a>; C RUN <c>}");
}

TEST(ActionFiles, ManyProblemsStopAfterTheLimitAndBigFilesLoadFast) {
    std::string junk;
    for (int i = 0; i < 100000; ++i) junk += "garbage line\n";
    Loaded bad(junk);
    // The limit counts ordinary problems; the closing message comes on top of it, hence the one
    // extra. Each junk line causes one problem, so that message falls on line ACTION_MAX_ERRORS +
    // 1.
    ASSERT_EQ(problems.size(), static_cast<size_t>(ACTION_MAX_ERRORS) + 1);
    EXPECT_EQ(problems.back().message, "too many problems: the rest of the file is skipped");
    EXPECT_EQ(problems.back().line, ACTION_MAX_ERRORS + 1);

    // 10 MB of entries in nested menus.
    std::string big = "MENU Big\n";
    // Runs on across all submenus, 50 entries to each, so the submenu titles are Sub0, Sub50,
    // Sub100 and so on, and entries / 50 is the number of submenus.
    int entries = 0;
    while (big.size() < 10u * 1024 * 1024) {
        big += " MENU Sub" + std::to_string(entries) + "\n";
        for (int i = 0; i < 50; ++i, ++entries)
            big += "  ENTRY \"Entry " + std::to_string(entries) +
                   "\" RUN FILE q.cql name=%{value} n=" + std::to_string(i) + "\n";
        big += " END\n";
    }
    big += "END\n";
    auto start = std::chrono::steady_clock::now();
    Loaded l(big);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(l.ok, 1);
    ASSERT_EQ(Action_MenuBarCount(l.bar), 1);
    const Action_Menu *m = Action_MenuBarGet(l.bar, 0);
    EXPECT_EQ(m->count, entries / 50);
    // The last entry of the last submenu has index 49 and the number entries - 1; finding it there
    // shows that nothing was lost or moved on the way.
    EXPECT_STREQ(m->items[m->count - 1].submenu->items[49].title, ("Entry " + std::to_string(entries - 1)).c_str());
    EXPECT_LT(seconds, 60.0); // no hang: reading is linear in the size of the file

    // Menus nested past the limit are left out, with one message.
    std::string deep = "MENU Top\n";
    for (int i = 0; i < 40; ++i) deep += "MENU D\n";
    for (int i = 0; i < 40; ++i) deep += "END\n";
    Loaded d(deep + "END\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 33);
}

namespace {
// The first ``` block after `heading` in a file of the source tree.
std::string example(const char *file, const std::string &heading) {
    // QUERY_SOURCE_DIR must be set to the root of the source tree before these tests run; the file
    // name is relative to it.
    std::ifstream in(fs::path(std::getenv("QUERY_SOURCE_DIR")) / file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    size_t at = text.find(heading);
    // An empty result stands for a missing heading; the caller catches it by looking for "MENU" in
    // the text.
    if (at == std::string::npos) return "";
    // The opening fence must have nothing after its three backticks. The 4 used below is the
    // length of this pattern with its newline: a fence at 10 and a closing one at 50 give 36
    // characters starting at 14.
    size_t open = text.find("```\n", at);
    size_t close = text.find("```", open + 4);
    return text.substr(open + 4, close - open - 4);
}
} // namespace

TEST(ActionFiles, TheDocumentedExamplesLoadCleanly) {
    for (auto [file, heading] : {std::pair{"data/query/docs/actions.md", "## Example"},
                                 std::pair{"README.md", "### Action files and menus"}}) {
        std::string text = example(file, heading);
        // An empty text could load without a single problem, so this makes sure an example was
        // really found. It stands before anything is created, so leaving the test here leaks
        // nothing.
        ASSERT_NE(text.find("MENU"), std::string::npos) << file;
        // Needed here because this test loads without the Loaded helper, which otherwise does the
        // clearing.
        problems.clear();
        Action_ToolContext *tool = Action_ToolContextCreate();
        // The loader reports unknown commands and variables, so the names the examples may use
        // have to be registered first. What they do is irrelevant, as no entry is run.
        for (const char *c : {"CQLEVAL", "SHELL", "MESSAGE", "HELP"}) Action_ToolContextAddCommand(tool, c, record);
        for (const char *v : {"selection", "selectionType", "selectionURL", "selectionModule", "selectionStart",
                              "selectionStop", "CQLVariable", "CQLFunction", "dataDirectory", "menuDirectory"})
            Action_ToolContextAddVariable(tool, v, constant, const_cast<char *>("x"));
        Action_MenuBar *bar = Action_MenuBarCreate();
        Action_ParserList *list = Action_ParserListCreate();
        Action_ParserListAddActionData(list, "MENU", Action_MenuBarParse, bar);
        CIO_Input *in = StringInput_Create(text.c_str(), file);
        // Loading has to work without an evaluation context, since the arguments are stored with
        // their references unexpanded.
        EXPECT_EQ(Action_LoadActions(tool, nullptr, list, in, onError), 1) << file;
        // Lists each problem as a failure of its own. The line counts from the start of the
        // example block, not from the top of the document.
        for (auto &p : problems) ADD_FAILURE() << file << ":" << p.line << ":" << p.column << ": " << p.message;
        EXPECT_EQ(Action_MenuBarCount(bar), 1);
        CIO_InputDestroy(in);
        Action_ParserListDestroy(list);
        Action_MenuBarDestroy(bar);
        Action_ToolContextDestroy(tool);
    }
}
