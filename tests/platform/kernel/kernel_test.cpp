// Tests of the kernel layer: dictionary, options, installation directory,
// paths, inputs and exception frames.
#include "platform/kernel.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <filesystem>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using query::kernel::Exception;
using query::kernel::Frame;

namespace {
// Takes over a malloc'd string returned by the kernel calls: copies it, then frees it. A null
// result becomes "(null)", so a failed call shows up as a readable mismatch instead of
// constructing a std::string from null, and free(nullptr) does nothing.
std::string take(char *s) {
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

using testsupport::TempDir;

// Points QUERY_DICTIONARY at a test file for one scope. The destructor removes the host value
// rather than putting back an earlier one, so overrides must not be nested. Declare it after the
// TempDir that holds the file: locals are destroyed in reverse order, so the option is cleared
// before the directory object goes.
struct DictionaryOverride {
    explicit DictionaryOverride(const std::string &path) { Fast_SetStringOption("QUERY_DICTIONARY", path.c_str()); }
    ~DictionaryOverride() { Fast_SetStringOption("QUERY_DICTIONARY", nullptr); }
};
} // namespace

TEST(Dictionary, FormatsArgumentsPercentAndLineEnds) {
    TempDir dir;
    // Each entry is a key, a tab and a text. The doubled backslash puts a backslash and an n into
    // the file, which the loader must turn into a line end, while the real \r\n after Hello must
    // leave no \r in the value.
    DictionaryOverride use(dir.file(
        "d.dic", "# comment\n\nk:one\t%2 then %1, 100%% done\\nnext\nk:word\tHello\r\nbroken line\nk:nine\t%9%1\n"));
    const char *args[] = {"a", "b"};
    // The placeholders are numbered from 1 and may come in any order: %2 takes "b", %1 takes "a",
    // and %% gives one percent sign.
    EXPECT_STREQ(Msg_Get(nullptr, "k:one", args, 2), "b then a, 100% done\nnext");
    EXPECT_STREQ(Dic_Get(nullptr, "k:word"), "Hello");
    // An argument the caller did not give is empty, not garbage.
    EXPECT_STREQ(Msg_Get(nullptr, "k:nine", args, 1), "a");
    // A line without a tab defines no key, and it does not stop the line after it from loading, as
    // k:nine above shows.
    EXPECT_FALSE(Dic_Has("broken line"));
}

TEST(Dictionary, MissingKeyOrFileFallsBackToKeyAndArguments) {
    const char *args[] = {"CQL", "col"};
    {
        DictionaryOverride use("/nonexistent/query.dic");
        EXPECT_EQ(Msg_MessagesLoad(nullptr, "query"), 0);
        // The fallback is the key followed by the arguments, separated by spaces, so a message
        // stays useful without a dictionary. Dic_Get has no arguments to add and returns the key
        // alone.
        EXPECT_STREQ(Msg_Get(nullptr, "query:CqlBadCol", args, 2), "query:CqlBadCol CQL col");
        EXPECT_STREQ(Dic_Get(nullptr, "query:cql_error"), "query:cql_error");
    }
    TempDir dir;
    // The explicit length is needed because the content starts with a NUL byte: built from the
    // literal alone, the string would be empty and the test would load an empty file instead of a
    // binary one.
    DictionaryOverride use(dir.file("bin.dic", std::string("\x00\x01\xff\tzz\n\t\t\n", 8)));
    // Only the count limits what is appended: args holds two strings, but with a count of 1 "col"
    // is left out.
    EXPECT_STREQ(Msg_Get(nullptr, "query:Nope", args, 1), "query:Nope CQL");
}

// A dictionary that is a device, a pipe or a directory is refused without
// reading it (/dev/zero would be read forever, a FIFO would block), and the
// user who chose it is warned once (for each name) on the standard error
// stream.
TEST(Dictionary, OnlyRegularFilesAreReadAndAnUnreadableChoiceIsWarnedOnce) {
    alarm(30); // a reader that blocks or never ends fails the test
    TempDir dir;
    const fs::path fifo = dir.path / "fifo.dic";
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // until the alarm.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const char *args[] = {"CQL"};
    testing::internal::CaptureStderr();
    const std::string zero = "/dev/zero";
    // /dev/zero comes twice, first and last, so that the check for a single warning also covers a
    // name met again after other names.
    for (const std::string &path : {zero, fifo.string(), dir.path.string(), zero}) {
        DictionaryOverride use(path);
        EXPECT_EQ(Msg_MessagesLoad(nullptr, "query"), 0) << path;
        EXPECT_STREQ(Msg_Get(nullptr, "query:CqlBadCol", args, 1), "query:CqlBadCol CQL") << path;
        // Unloading between the passes gives each path a load of its own. The record of names
        // already warned about has to survive it, or the second /dev/zero would be reported again.
        Msg_Unload();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error: the message dictionary \"/dev/zero\" (QUERY_DICTIONARY) is not read: it is "
                       "not a regular file; messages show their keys."),
              std::string::npos)
        << err;
    // Counts the warnings for each name by searching again just past the first hit. If there was
    // no hit, first + 1 wraps to 0 and the second search also finds nothing, so only the first
    // expectation fails.
    for (const std::string &path : {zero, fifo.string(), dir.path.string()}) {
        const std::string said = "\"" + path + "\" (QUERY_DICTIONARY)";
        const size_t first = err.find(said);
        EXPECT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(said, first + 1), std::string::npos) << "warned more than once: " << err;
    }
    // Cancels the pending alarm, which would otherwise kill the process during a later test.
    alarm(0);
}

TEST(Files, RegularFilesAreReadWholeUpToTheirLimit) {
    using query::kernel::ReadResult;
    TempDir dir;
    std::string text;
    // The limit is inclusive: three bytes pass with a limit of 3, four are too large.
    EXPECT_EQ(query::kernel::readRegularFile(dir.file("a", "abc").c_str(), 3, text), ReadResult::ok);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(query::kernel::readRegularFile(dir.file("b", "abcd").c_str(), 3, text), ReadResult::tooLarge);
    // A refused read empties the caller's string; the "abc" of the previous call must not remain.
    EXPECT_EQ(text, "");
    EXPECT_EQ(query::kernel::readRegularFile((dir.path / "none").c_str(), 3, text), ReadResult::missing);
    EXPECT_EQ(query::kernel::readRegularFile("/dev/null", 3, text), ReadResult::notRegular);
    EXPECT_EQ(query::kernel::readRegularFile(dir.path.c_str(), 3, text), ReadResult::notRegular);
}

// Inputs a user names: regular files up to the limit, pipes and terminals up
// to it while they are read; other devices, directories and missing names
// are refused without reading.
TEST(Files, UserInputsArePipesOrFilesUpToALimitAndNeverDevices) {
    using query::kernel::ReadResult;
    TempDir dir;
    const std::string fifo = (dir.path / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One input and its expected outcome. The limit below is 4, so "wxyz" just fits and "vwxyz" is
    // one byte over, which for a FIFO can be found only while reading, since it has no size
    // beforehand.
    struct Case {
        std::string path;
        std::string written; // into the FIFO by a child, when a FIFO
        ReadResult expected;
        std::string text;
    } cases[] = {
        {dir.file("small", "abc"), "", ReadResult::ok, "abc"},
        {dir.file("large", "abcde"), "", ReadResult::tooLarge, ""},
        {"/dev/zero", "", ReadResult::device, ""},
        {"/dev/null", "", ReadResult::device, ""},
        {dir.path.string(), "", ReadResult::notRegular, ""},
        {(dir.path / "none").string(), "", ReadResult::missing, ""},
        {fifo, "wxyz", ReadResult::ok, "wxyz"},
        {fifo, "vwxyz", ReadResult::tooLarge, ""},
    };
    for (const Case &c : cases) {
        pid_t writer = -1;
        if (c.path == fifo) {
            // The writer must be another process: opening a FIFO blocks until its other end is
            // opened too, so one thread doing both in turn would hang.
            writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                const int fd = ::open(fifo.c_str(), O_WRONLY);
                const bool ok = fd >= 0 && ::write(fd, c.written.data(), c.written.size()) ==
                                               static_cast<ssize_t>(c.written.size());
                ::_exit(ok ? 0 : 1);
            }
        }
        // Starts with a leftover value to show that every outcome replaces it, failures with an
        // empty string.
        std::string text = "old";
        EXPECT_EQ(query::kernel::readUserFile(c.path.c_str(), 4, text), c.expected) << c.path << " " << c.written;
        EXPECT_EQ(text, c.text) << c.path;
        // Waits for the child before the next case, so that two writers never share the FIFO and
        // no finished child is left unreaped.
        if (writer > 0) {
            int status = 0;
            ::waitpid(writer, &status, 0);
        }
    }
    // Installed data is never a pipe.
    std::string text;
    // No writer is left by now, so getting an answer at all shows that the FIFO is refused without
    // waiting for one.
    EXPECT_EQ(query::kernel::readRegularFile(fifo.c_str(), 4, text), ReadResult::notRegular);
}

TEST(Dictionary, ShippedDictionaryHasEveryKeyTheCodeUses) {
    // Every "query:Key" literal in the sources must be in the installed dictionary.
    const char *src = std::getenv("QUERY_SOURCE_DIR");
    // Must stop the test here, because building a path from a null pointer below is undefined.
    ASSERT_NE(src, nullptr);
    ASSERT_EQ(Msg_MessagesLoad(nullptr, "query"), 1) << "installed dictionary not found";
    // Group 1 is the key without the optional "dic:" prefix, so "dic:query:Key" yields query:Key.
    // The closing quote must follow directly: a literal that goes on after the key is not matched.
    std::regex key("\"(?:dic:)?(query:[A-Za-z0-9_]+)\"");
    std::set<std::string> missing;
    int seen = 0;
    for (const char *dir : {"include", "core", "values", "drawables", "graph", "views", "report", "interaction",
                            "platform", "tools"}) {
        fs::path root = fs::path(src) / dir;
        if (!fs::exists(root)) continue;
        for (auto &entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
                // Counts every occurrence, repeats included, whereas the set lists a missing key
                // once however often it is used.
                ++seen;
                if (!Dic_Has((*it)[1].str().c_str())) missing.insert((*it)[1].str());
            }
        }
    }
    std::string list;
    for (auto &k : missing) list += k + " ";
    EXPECT_TRUE(missing.empty()) << "keys missing from query.dic: " << list;
    // The scan must really see the library's keys (a broken pattern would find none).
    EXPECT_GT(seen, 40);
}

TEST(Options, HostValueWinsOverEnvironment) {
    setenv("KTEST_OPT", "env", 1);
    EXPECT_STREQ(Fast_GetStringOption("KTEST_OPT"), "env");
    Fast_SetStringOption("KTEST_OPT", "host");
    EXPECT_STREQ(Fast_GetStringOption("KTEST_OPT"), "host");
    // Null removes the host value and uncovers the environment's again; it does not hide the
    // option.
    Fast_SetStringOption("KTEST_OPT", nullptr);
    EXPECT_STREQ(Fast_GetStringOption("KTEST_OPT"), "env");
    unsetenv("KTEST_OPT");
    EXPECT_EQ(Fast_GetStringOption("KTEST_OPT"), nullptr);
}

TEST(Options, InstallationSubdirectoryUsesSlashes) {
    Fast_SetStringOption("QUERY_HOME", "/opt/q");
    // Callers write the path with backslashes; the result uses slashes throughout, after the home
    // directory.
    EXPECT_EQ(take(Fast_GetInstalSubDir("data\\query\\pslib\\ps_start.ps")), "/opt/q/data/query/pslib/ps_start.ps");
    Fast_SetStringOption("QUERY_HOME", nullptr);
    // Without a setting, the data found beside the library (the build tree).
    std::string found = take(Fast_GetInstalSubDir("data\\query\\messages\\query.dic"));
    // The location depends on the build, so the test checks only that a regular file is there.
    EXPECT_EQ(Path_FileType(found.c_str()), PATH_TYPE_REGULAR) << found;
}

TEST(Paths, JoinSplitAndClassify) {
    EXPECT_EQ(take(Path_Append("/a/b", "c.cql")), "/a/b/c.cql");
    EXPECT_EQ(take(Path_Append("/a/b/", "c")), "/a/b/c");
    // An absolute second part replaces the first instead of being joined to it.
    EXPECT_EQ(take(Path_Append("/a", "/abs")), "/abs");
    EXPECT_EQ(Path_Append(nullptr, "c"), nullptr);
    // The "." is dropped and ".." removes the "y" before it.
    EXPECT_EQ(take(Path_Fullname("/x/./y/../z")), "/x/z");
    EXPECT_EQ(Path_Fullname(""), nullptr);
    // The full result depends on the working directory, so only its leading slash is checked.
    EXPECT_EQ(take(Path_Fullname("rel")).front(), '/');
    EXPECT_STREQ(Path_Lastname("a.dir/rep"), "rep");
    EXPECT_STREQ(Path_Lastname("rep"), "rep");
    EXPECT_EQ(take(Path_Parent("/a/b/c")), "/a/b");
    EXPECT_EQ(take(Path_Parent("c")), ".");
    TempDir dir;
    // The files are made in reverse order of name, so the expected "a.txt;b.txt;" shows that the
    // walk sorts them rather than following creation order.
    std::string f = dir.file("b.txt", "x");
    dir.file("a.txt", "y");
    EXPECT_EQ(Path_FileType(f.c_str()), PATH_TYPE_REGULAR);
    EXPECT_EQ(Path_FileType(dir.path.c_str()), PATH_TYPE_DIRECTORY);
    EXPECT_EQ(Path_FileType((dir.path / "none").c_str()), 0);
    Path_ChildWalk *walk = nullptr;
    std::string names;
    // Path_Child_First sets the walk that Path_Child_Next advances. A null name ends the loop, and
    // Path_Child_End must follow to finish the walk.
    for (const char *n = Path_Child_First(dir.path.c_str(), &walk); n; n = Path_Child_Next(walk))
        names += std::string(n) + ";";
    Path_Child_End(walk);
    EXPECT_EQ(names, "a.txt;b.txt;");
}

TEST(Inputs, TrackNameLineAndColumn) {
    CIO_Input *in = StringInput_Create("ab\nc", nullptr);
    // An input created with a null name calls itself "string".
    EXPECT_STREQ(CIO_InputName(in), "string");
    EXPECT_EQ(CIO_GetChar(in), 'a');
    EXPECT_EQ(CIO_GetChar(in), 'b');
    EXPECT_EQ(CIO_InputColumn(in), 3);
    EXPECT_EQ(CIO_GetChar(in), '\n');
    EXPECT_EQ(CIO_InputLine(in), 2);
    EXPECT_EQ(CIO_InputColumn(in), 1);
    EXPECT_EQ(CIO_GetChar(in), 'c');
    EXPECT_EQ(CIO_GetChar(in), -1);
    CIO_InputDestroy(in);

    TempDir dir;
    CIO_Input *t = TextFileInput_Open(dir.file("crlf.txt", "x\r\ny").c_str());
    size_t n;
    // The text input turns \r\n into \n, so the four bytes of the file are read as three.
    EXPECT_EQ(std::string(CIO_InputText(t, &n)), "x\ny");
    FileInput_Close(t);
}

TEST(Inputs, UnreadableFileRaisesCioWithItsName) {
    try {
        FileInput_Open("/nonexistent/file.cql");
        // FAIL returns from the test instead of throwing, so the handler below does not take it
        // for the expected exception.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.id(), EX_CIO);
        EXPECT_NE(e.text().find("/nonexistent/file.cql"), std::string::npos);
    }
}

TEST(Exceptions, FramesRestoreTheVariablesAndNest) {
    int marker = 0;
    // Gives the three globals recognisable values, so that a frame restoring them can be told from
    // one that merely resets them to zero.
    _exception_CurLock = &marker;
    _exception_Raised = 7;
    _exception_Value = &marker;
    {
        Frame outer;
        EXPECT_EQ(_exception_CurLock, &outer);
        EXPECT_EQ(_exception_Raised, 0);
        try {
            // Unwinding destroys this frame before the handler runs, so the outer frame is the
            // current one again when it is given the exception.
            Frame inner;
            query::kernel::raise(EX_CIO, "no file");
        } catch (const Exception &e) {
            outer.caught(e);
        }
        EXPECT_EQ(_Exception_Raised(EX_CIO), 1);
        EXPECT_EQ(_Exception_Raised(EX_PARSER), 0);
        Exception_TextHandler h = _Exception_GetHandler(EX_CIO, EX_HANDLER_STRING(EX_CIO, 0));
        // A null handler must end the test here, since the next line calls it.
        ASSERT_NE(h, nullptr);
        EXPECT_STREQ(h(), "no file");
        EXPECT_EQ(_Exception_GetHandler(EX_MEMORY, 1), nullptr);
    }
    EXPECT_EQ(_exception_CurLock, &marker);
    EXPECT_EQ(_exception_Raised, 7);
    EXPECT_EQ(_exception_Value, &marker);
    // marker is a local variable: without this reset the globals would keep its address after the
    // test returns.
    _exception_CurLock = nullptr;
    _exception_Raised = 0;
    _exception_Value = nullptr;
}

TEST(Exceptions, ParserRecordCarriesLineColumnOffsetAndReason) {
    Frame frame;
    try {
        query::kernel::raiseParser(3, 7, 42, "unterminated string", "t.cql");
    } catch (const Exception &e) {
        frame.caught(e);
        // The record is read inside the handler, while both the exception and the frame that
        // caught it are alive.
        auto *r = static_cast<const ParserErrorRecord *>(_exception_Value);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->line, 3);
        EXPECT_EQ(r->column, 7);
        EXPECT_EQ(r->offset, 42);
        EXPECT_STREQ(r->reason, "unterminated string");
        EXPECT_STREQ(r->source, "t.cql");
    }
}

// %wN shows the place word of argument N (the argument itself without one);
// %[...] is kept only when every argument it names is given and not empty.
TEST(Dictionary, PlaceWordsAndOptionalParts) {
    TempDir dir;
    DictionaryOverride use(dir.file("d.dic",
                                    "k:file\t%[%w1: ]cannot open \"%2\"%[: %3].\n"
                                    "query:place:view\tthe view\nquery:place:none\t\n"));
    // Each case drops different optional parts. With {"view", "f"} argument 3 is missing, so "%[:
    // %3]" disappears; with "none" the place word is empty, so "%[%w1: ]" goes; "other" has no
    // place word and stands for itself.
    struct Case {
        std::vector<const char *> args;
        const char *expected;
    } cases[] = {
        {{"view", "f", "gone"}, "the view: cannot open \"f\": gone."},
        {{"view", "f"}, "the view: cannot open \"f\"."},
        {{"view", "f", ""}, "the view: cannot open \"f\"."},
        {{"none", "f", "gone"}, "cannot open \"f\": gone."},
        {{"other", "f"}, "other: cannot open \"f\"."},
        {{"", "f"}, "cannot open \"f\"."},
    };
    // The vector's size is passed as the count, so a missing third argument and an empty one are
    // separate cases with the same expected text.
    for (const Case &c : cases)
        EXPECT_STREQ(Msg_Get(nullptr, "k:file", const_cast<const char **>(c.args.data()),
                             static_cast<int>(c.args.size())),
                     c.expected)
            << c.expected;
}
