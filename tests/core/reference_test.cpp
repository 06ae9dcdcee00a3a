// reference_test.cpp - the reference page docs/reference.md against what
// cql declares: every declared function (the library's built-ins, the file
// position functions, the engine's own) has its name's entry with each of its
// declarations, nothing documented is undeclared, the message keys it names
// exist; and every example of the page runs through cql with the status it
// documents; and the links between the manual's pages lead somewhere.
#include "core/builtins.h"
#include "platform/cql.h"
#include "platform/cql/nodes.hpp"
#include "platform/kernel.h"
#include "support/temp_dir.hpp"
#include "tools/cql/reference.hpp"
#include "views/filepos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string sourceDir() {
    // The paths under docs/ and data/ are joined to this directory. With the variable unset they
    // are relative to the working directory.
    const char *s = std::getenv("QUERY_SOURCE_DIR");
    return s ? s : ".";
}

// A file that cannot be opened gives an empty text and no failure here, which is why tests that
// scan a page also ask for a minimum number of finds.
std::string readFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::vector<cqlref::Entry> &entries() {
    // Parsed on the first call and kept for the whole process, so the pointers to entries that the
    // tests below hold stay valid. The list of parameterised tests is built from it too, before
    // the first test runs.
    static const std::vector<cqlref::Entry> e = cqlref::parse(readFile(fs::path(sourceDir()) / "docs/reference.md"));
    return e;
}

// Strips blanks only, at both ends; tabs and other white space stay.
std::string trim(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// "name(a: T, b: U): R" as "name(T,U):R", the form the declarations are
// compared in.
std::string normalised(const std::string &signature) {
    // The closing parenthesis is searched from the end. "F(): R" gives "F():R", because reading
    // from an empty parameter list yields no parameter at all.
    auto open = signature.find('('), close = signature.rfind(')');
    // The leading "?" keeps a malformed signature from passing as a declaration: its name part no
    // longer equals the entry's name, so the comparison fails and shows the text.
    if (open == std::string::npos || close == std::string::npos || close < open) return "?" + signature;
    std::string out = trim(signature.substr(0, open)) + "(";
    std::string params = signature.substr(open + 1, close - open - 1);
    std::stringstream ss(params);
    std::string param;
    bool first = true;
    // Each comma separates two parameters, so a type name must not contain one. A parameter
    // without a colon becomes "?": "F(a): R" turns into "F(?):R", which matches no declared type.
    while (std::getline(ss, param, ',')) {
        auto colon = param.find(':');
        out += (first ? "" : ",") + trim(colon == std::string::npos ? "?" : param.substr(colon + 1));
        first = false;
    }
    std::string rest = signature.substr(close + 1);
    auto colon = rest.find(':');
    return out + "):" + trim(colon == std::string::npos ? "?" : rest.substr(colon + 1));
}

// Builds the same form as normalised(), without blanks and without parameter names, so that both
// sides can be compared as plain strings.
std::string declaredSignature(const cql::Declared &d) {
    std::string out = d.name + "(";
    for (size_t i = 0; i < d.params.size(); ++i) out += (i ? "," : "") + std::string(d.params[i]->name);
    return out + "):" + d.result->name;
}

std::string builtinSignature(const cql::Builtin &b) {
    std::string out = std::string(b.name) + "(";
    for (size_t i = 0; i < b.params.size(); ++i) out += (i ? "," : "") + std::string(b.params[i]->name);
    return out + "):" + b.result->name;
}

// Everything an interactive cql run declares (Open only with its option),
// and apart the library's own built-ins, declared first. Made once per
// process: the library declares its built-ins once.
struct Declarations {
    // Multisets, so that a declaration made twice is counted twice and fails the test for exactly
    // one instead of vanishing.
    std::multiset<std::string> library, all;
};

const Declarations &declared() {
    static const Declarations d = [] {
        Declarations out;
        CQL_Init();
        query::declareBuiltins(1);
        // This copy has to be taken before the file position functions are declared: the list
        // holds everything declared so far, and later the library's share could not be told apart.
        for (const cql::Declared *f : cql::allDeclaredFunctions()) out.library.insert(declaredSignature(*f));
        // The option must be set before the call that declares the file position functions, or
        // Open would be missing from the set.
        Fast_SetStringOption("QUERY_OPEN_FILEPOS", "true");
        Query_DeclareFilePosition();
        for (const cql::Declared *f : cql::allDeclaredFunctions()) out.all.insert(declaredSignature(*f));
        // The engine's own functions come from a separate table, so they are added to the full set
        // only and do not count as the library's.
        for (const cql::Builtin &b : cql::builtins()) out.all.insert(builtinSignature(b));
        return out;
    }();
    return d;
}

TEST(Reference, EveryDeclaredFunctionHasItsEntryWithEachDeclaration) {
    const std::multiset<std::string> &all = declared().all;
    // Guards the loops below, which would pass without checking anything if the set were empty.
    ASSERT_GT(all.size(), 80u);
    std::map<std::string, const cqlref::Entry *> byName;
    for (const cqlref::Entry &e : entries()) {
        // The insertion reports false when the name is already there, which is how a second entry
        // for one function is noticed.
        EXPECT_TRUE(byName.emplace(e.name, &e).second) << "two entries for " << e.name;
        EXPECT_FALSE(e.signatures.empty()) << e.name << " (line " << e.line << ") has no signatures block";
        EXPECT_FALSE(e.examples.empty()) << e.name << " (line " << e.line << ") has no example";
    }
    std::multiset<std::string> documented;
    for (const cqlref::Entry &e : entries())
        for (const std::string &s : e.signatures) {
            std::string n = normalised(s);
            // Compares the part before the parenthesis, so a signature pasted under the wrong
            // heading is caught even if that function does exist.
            EXPECT_EQ(n.substr(0, n.find('(')), e.name) << "the entry " << e.name << " lists " << s;
            documented.insert(n);
        }
    std::set<std::string> names;
    for (const std::string &s : all) {
        std::string name = s.substr(0, s.find('('));
        names.insert(name);
        EXPECT_TRUE(byName.count(name)) << "no reference entry for the declared function " << name;
        // Exactly one: zero means the declaration is not documented, two that the page lists it
        // twice.
        EXPECT_EQ(documented.count(s), 1u) << "the declaration " << s << " is not in the entry of " << name;
    }
    // The opposite direction: a signature left on the page after its function was removed or
    // changed is found here.
    for (const std::string &s : documented) EXPECT_EQ(all.count(s), 1u) << "documented but not declared: " << s;
    // Overloads share one name, so names are compared with entries, not declarations with entries.
    EXPECT_EQ(names.size(), byName.size());
}

TEST(Reference, TheLibraryDeclaresTwentyNineNamesInFortyOneDeclarations) {
    // The library's own table, whose every name the page must cover.
    const std::multiset<std::string> &library = declared().library;
    std::set<std::string> names;
    for (const std::string &s : library) names.insert(s.substr(0, s.find('(')));
    // The multiset counts every overload, the set of names each function once. Both numbers have
    // to be changed together with the library's table and the page.
    EXPECT_EQ(library.size(), 41u);
    EXPECT_EQ(names.size(), 29u);
}

TEST(Reference, TheMessageKeysItNamesAreInTheDictionary) {
    const std::string dictionary = readFile(fs::path(sourceDir()) / "data/query/messages/query.dic");
    const std::string page = readFile(fs::path(sourceDir()) / "docs/reference.md");
    size_t pos = 0, found = 0;
    while ((pos = page.find("`query:", pos)) != std::string::npos) {
        size_t end = page.find('`', pos + 1);
        // For a key whose opening quote is at 10 and closing quote at 18, this takes the 7
        // characters from 11 to 17. The search then goes on from the closing quote.
        std::string key = page.substr(pos + 1, end - pos - 1);
        // The line end before and the tab after make this a match of the whole key at the start of
        // a line; a key that is only the beginning of a longer one is not accepted.
        EXPECT_NE(dictionary.find("\n" + key + "\t"), std::string::npos) << "unknown message key " << key;
        pos = end;
        ++found;
    }
    EXPECT_GT(found, 20u);
}

TEST(Reference, HelpFindsEntriesAndNearestNames) {
    const cqlref::Entry *table = nullptr;
    for (const cqlref::Entry &e : entries())
        if (e.name == "TableReport") table = &e;
    ASSERT_NE(table, nullptr);
    std::string text = cqlref::plainText(*table);
    EXPECT_NE(text.find("TableReport(report: integer, table: table"), std::string::npos) << text;
    EXPECT_EQ(text.find("```"), std::string::npos);
    EXPECT_EQ(cqlref::nearest(entries(), "Paragraf").front(), "Paragraph");
    EXPECT_EQ(cqlref::nearest(entries(), "tablerep").front(), "TableReport");
    // Three edits: k becomes s, e becomes i, and a g is added.
    EXPECT_EQ(cqlref::distance("kitten", "sitting"), 3u);
}

// ---- The examples, each one test ----

struct Case {
    std::string name;
    cqlref::Example example;
};

// Failures name the example by its entry, not by its bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const cqlref::Entry &e : entries())
        for (size_t i = 0; i < e.examples.size(); ++i)
            out.push_back({e.name + "_" + std::to_string(i + 1), e.examples[i]});
    return out;
}

std::string quoted(const std::string &s) {
    std::string q = "'";
    // Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
    // quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What an example says it prints: the comments after its print calls
// ("print(x);  -- 3 (a remark)" prints 3), or nothing to compare when a
// print has no such comment or may print more than one line.
bool expectedOutput(const std::string &code, std::vector<std::string> &out) {
    std::stringstream ss(code);
    std::string line;
    while (std::getline(ss, line)) {
        // A loop may print a line any number of times, so the whole example is left uncompared.
        // After a false result the caller ignores what was collected so far.
        if (line.find("for ") != std::string::npos || line.find("while") != std::string::npos) return false;
        if (line.find("print(") == std::string::npos) continue;
        size_t comment = line.find("-- ");
        if (comment == std::string::npos) return false;
        std::string text = line.substr(comment + 3);
        // A parenthesis starts a remark only at the beginning or after a blank. "3 (a remark)" is
        // cut to "3 " and trimmed to "3", while "f(2)" stays whole.
        if (size_t remark = text.find("("); remark != std::string::npos && (remark == 0 || text[remark - 1] == ' '))
            text = text.substr(0, remark);
        text = trim(text);
        if (text.empty()) continue; // a remark only: the print is not reached
        out.push_back(text);
    }
    return !out.empty();
}

class ReferenceExample : public testing::TestWithParam<Case> {};

TEST_P(ReferenceExample, RunsWithItsStatus) {
    const Case &c = GetParam();
    testsupport::TempDir dir;
    fs::path file = dir.path / "example.cql";
    // The unnamed stream is closed at the end of this statement, so the code is on disk before the
    // command reads it.
    std::ofstream(file) << c.example.code;
    // QUERY_CQL must name the cql program; there is no fallback. Changing the directory first puts
    // the output files, and whatever the example writes under a relative name, into the temporary
    // directory.
    std::string command = "cd " + quoted(dir.path.string()) + " && " + quoted(std::getenv("QUERY_CQL")) +
                          " --data-dir " + quoted(sourceDir() + "/examples/data");
    for (const std::string &o : c.example.options) command += " --option " + quoted(o);
    if (c.example.interactive) {
        fs::create_directories(dir.path / "snap");
        command += " --interactive --snapshot snap";
    }
    command += " example.cql >out.txt 2>err.txt";
    int raw = std::system(command.c_str());
    // The result is a wait status, not an exit code; the exit code can be taken from it only if
    // the shell ended normally.
    ASSERT_TRUE(WIFEXITED(raw));
    std::string err = readFile(dir.path / "err.txt");
    EXPECT_EQ(WEXITSTATUS(raw), c.example.status)
        << "the example at line " << c.example.line << " of docs/reference.md:\n"
        << c.example.code << "printed:\n"
        << readFile(dir.path / "out.txt") << "said:\n"
        << err;
    std::vector<std::string> expected;
    if (!c.example.interactive && expectedOutput(c.example.code, expected)) {
        std::stringstream printed(readFile(dir.path / "out.txt"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(printed, l);) lines.push_back(trim(l));
        // Compares whole lists, so a line too many or too few fails as well as a wrong text.
        EXPECT_EQ(lines, expected) << "line " << c.example.line << ": what the comments say it prints";
    }
    // An example documented as successful must also be quiet. The search runs on a lower-case
    // copy, and the failure shows the original text.
    if (c.example.status == 0) {
        std::string lower = err;
        for (char &ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(lower.find("warning"), std::string::npos) << "line " << c.example.line << ": " << err;
        EXPECT_EQ(lower.find("error"), std::string::npos) << "line " << c.example.line << ": " << err;
    }
    if (c.example.interactive) {
        EXPECT_TRUE(fs::exists(dir.path / "snap/cqlView.png")) << err;
        // An input dialog is pictured and closed: the snapshot waits for nobody.
        if (c.example.code.find("input") != std::string::npos) {
            EXPECT_TRUE(fs::exists(dir.path / "snap/inputValues.png")) << err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Page, ReferenceExample, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case> &info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite.
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace

namespace {

// The anchor a heading gets: lower case, punctuation but '-' and '_' left
// out, blanks as '-'.
std::string anchorOf(const std::string &heading) {
    // "Files & paths" becomes "files--paths": the "&" is dropped, but the blanks on both sides of
    // it each leave a "-".
    std::string a;
    for (char ch : heading) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (std::isalnum(u) || ch == '-' || ch == '_') a += static_cast<char>(std::tolower(u));
        else if (ch == ' ')
            a += '-';
    }
    return a;
}

std::set<std::string> anchorsOf(const std::string &page) {
    std::set<std::string> out;
    std::stringstream ss(page);
    std::string line;
    bool fence = false;
    while (std::getline(ss, line)) {
        // Inside a fenced block a line starting with "#" is a comment of the example, not a
        // heading.
        if (line.rfind("```", 0) == 0) fence = !fence;
        if (fence || line.empty() || line[0] != '#') continue;
        size_t start = line.find_first_not_of('#');
        out.insert(anchorOf(trim(line.substr(start))));
    }
    return out;
}

TEST(Manual, EveryLinkOfTheManualLeadsToAPageAndHeading) {
    const fs::path docs = fs::path(sourceDir()) / "docs";
    size_t links = 0;
    for (const auto &item : fs::directory_iterator(docs)) {
        if (item.path().extension() != ".md") continue;
        const std::string page = readFile(item.path());
        size_t pos = 0;
        while ((pos = page.find("](", pos)) != std::string::npos) {
            size_t end = page.find(')', pos);
            std::string target = page.substr(pos + 2, end - pos - 2);
            pos = end;
            // Only links within the manual are checked. A target with a blank in it is taken for
            // ordinary text or code that happens to contain the same characters.
            if (target.rfind("http", 0) == 0 || target.find(' ') != std::string::npos) continue;
            std::string file = target.substr(0, target.find('#'));
            std::string anchor = target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
            // "b.md#top" splits into the file "b.md" and the anchor "top"; "#top" has no file and
            // refers to the page it stands on.
            fs::path to = file.empty() ? item.path() : docs / file;
            ++links;
            // Stops the test here, since a missing page would read as empty and only seem to lack
            // the heading.
            ASSERT_TRUE(fs::exists(to)) << item.path().filename() << " links to " << target;
            if (!anchor.empty()) {
                EXPECT_TRUE(anchorsOf(readFile(to)).count(anchor))
                    << item.path().filename() << " links to " << target << ", a heading it does not have";
            }
        }
    }
    EXPECT_GT(links, 50u);
}

TEST(Manual, TheIndexLinksEveryPage) {
    const fs::path docs = fs::path(sourceDir()) / "docs";
    const std::string index = readFile(docs / "README.md");
    for (const auto &item : fs::directory_iterator(docs)) {
        std::string name = item.path().filename().string();
        if (name == "README.md" || !(item.path().extension() == ".md" || item.path().extension() == ".1")) continue;
        // The closing parenthesis is left out of the search, so a link to a heading of the page
        // counts too.
        EXPECT_NE(index.find("](" + name), std::string::npos)
            << "docs/" << name << " is not linked from docs/README.md, the index";
    }
}

} // namespace
