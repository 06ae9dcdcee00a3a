// The outputs of a report with every drawable kind (paragraph texts,
// portrait and landscape tables, histograms, a pie chart, a Kiviat diagram)
// kept byte for byte: the PostScript report, the HTML report with its pages
// and EPS pictures, and the MIF and RTF reports, against the files in
// tests/report/golden/; and a graph between paragraphs in all four formats. Only the
// creation date and the user's name (%%For) may differ.
//
// After a deliberate change of the output, QUERY_UPDATE_GOLDEN=1 writes the
// new files into the source tree; look at them (render the PostScript) before
// committing them.
#include "ps_check.h"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::TempDir;

fs::path goldenDir() {
    const char *source = std::getenv("QUERY_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "report" / "golden";
}

// The lines that depend on when and by whom the file was written.
std::string masked(const std::string &text) {
    std::string out;
    for (const std::string &line : pscheck::lines(text)) {
        if (line.rfind("%%CreationDate:", 0) == 0) out += "%%CreationDate: (masked)\n";
        else if (line.rfind("%%For:", 0) == 0)
            out += "%%For: (masked)\n";
        else
            out += line + "\n";
    }
    return out;
}

// Runs cql in `dir` on the golden report text `script` with `args`; its
// exit status.
int runReport(const fs::path &dir, const std::string &args, const char *script = "kinds.cql") {
    const char *cql = std::getenv("QUERY_CQL");
    const fs::path golden = goldenDir();
    const std::string cmd = "cd " + pscheck::shellQuote(dir.string()) +
                            " && QUERY_EPS_TO_HTML= " + pscheck::shellQuote(cql ? cql : "cql") + " --data-dir " +
                            pscheck::shellQuote(golden.string()) + " " +
                            pscheck::shellQuote((golden / script).string()) + " " + args + " >cql.out 2>cql.err";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expectSameAsGolden(const fs::path &written) {
    const fs::path golden = goldenDir() / written.filename();
    const std::string got = pscheck::readFile(written.string());
    ASSERT_FALSE(got.empty()) << written;
    if (std::getenv("QUERY_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << got;
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing (QUERY_UPDATE_GOLDEN=1 writes it)";
    const std::vector<std::string> want = pscheck::lines(masked(pscheck::readFile(golden.string())));
    const std::vector<std::string> have = pscheck::lines(masked(got));
    // The first differing line says more than a whole-file mismatch.
    for (size_t i = 0; i < want.size() && i < have.size(); ++i)
        ASSERT_EQ(have[i], want[i]) << written.filename() << " line " << i + 1;
    EXPECT_EQ(have.size(), want.size()) << written.filename();
}

} // namespace

TEST(GoldenReport, PostScriptOfEveryDrawableKindStaysTheSame) {
    TempDir dir;
    ASSERT_EQ(runReport(dir.path, "out=kinds"), 0) << pscheck::readFile((dir.path / "cql.err").string());
    expectSameAsGolden(dir.path / "kinds.ps");
    pscheck::expectRenders((dir.path / "kinds.ps").string());
}

TEST(GoldenReport, HtmlPagesAndPicturesOfEveryDrawableKindStayTheSame) {
    TempDir dir;
    ASSERT_EQ(runReport(dir.path, "out=kinds format=html"), 0) << pscheck::readFile((dir.path / "cql.err").string());
    std::vector<fs::path> written;
    for (const auto &e : fs::directory_iterator(dir.path))
        if (e.path().extension() == ".html" || e.path().extension() == ".eps") written.push_back(e.path());
    // The contents file, one page, and a picture for each chart.
    EXPECT_EQ(written.size(), 2u + 4u);
    for (const fs::path &f : written) expectSameAsGolden(f);
    for (const fs::path &f : written)
        if (f.extension() == ".eps") pscheck::expectRenders(f.string());
}

// The formats that write one file: the report of every kind, and the graph
// report, in each.
TEST(GoldenReport, MifRtfAndGraphReportsStayTheSame) {
    struct Case {
        const char *script, *args, *file;
    };
    const Case cases[] = {
        {"kinds.cql", "out=kinds format=mif", "kinds.mif"},
        {"kinds.cql", "out=kinds format=rtf", "kinds.rtf"},
        {"graph.cql", "out=graph", "graph.ps"},
        {"graph.cql", "out=graph format=mif", "graph.mif"},
        {"graph.cql", "out=graph format=rtf", "graph.rtf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        ASSERT_EQ(runReport(dir.path, c.args, c.script), 0) << pscheck::readFile((dir.path / "cql.err").string());
        expectSameAsGolden(dir.path / c.file);
    }
}

TEST(GoldenReport, HtmlPageAndPictureOfAGraphStayTheSame) {
    TempDir dir;
    ASSERT_EQ(runReport(dir.path, "out=graph format=html", "graph.cql"), 0)
        << pscheck::readFile((dir.path / "cql.err").string());
    for (const char *f : {"graph.html", "graph_1.html", "graph_1_1.eps"}) expectSameAsGolden(dir.path / f);
    pscheck::expectRenders((dir.path / "graph_1_1.eps").string());
}
