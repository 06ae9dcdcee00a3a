// Tests of the AFM reader and the print fonts: glyph-name mapping through
// ISOLatin1Encoding, vertical metrics, malformed and missing files, and the
// built-in metrics used when a file is missing.
#include "ps_check.h"

#include "platform/kernel.h"
#include "report/afm.h"
#include "report/postscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An installation directory holding the given AFM files, used for the life
// of the object.
struct FontHome {
    fs::path dir;
    std::string saved;
    bool had;
    FontHome() {
        char tmpl[] = "/tmp/queryafmXXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directories(dir / "data/query/psfonts");
        const char *old = std::getenv("QUERY_HOME");
        had = old != nullptr;
        if (had) saved = old;
        setenv("QUERY_HOME", dir.c_str(), 1);
        Msg_Unload();
    }
    ~FontHome() {
        if (had) setenv("QUERY_HOME", saved.c_str(), 1);
        else
            unsetenv("QUERY_HOME");
        Msg_Unload();
        fs::remove_all(dir);
    }
    void font(const std::string &name, const std::string &text) {
        std::ofstream(dir / "data/query/psfonts" / (name + ".afm"), std::ios::binary) << text;
    }
};

} // namespace

TEST(Afm, WidthsGoToEveryCodeOfTheGlyphName) {
    FontHome home;
    home.font("Test",
              "StartFontMetrics 4.1\nComment C 65 ; WX 9999 ; N A ;\nXHeight 400\nAscender 700\n"
              "Descender -217\nStartCharMetrics 4\n"
              "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;\n"
              "C 45 ; WX 333 ; N hyphen ; B 0 0 0 0 ;\n"
              "C 99 ; WX 444 ; N A ; B 0 0 0 0 ;\n" // the name decides, not the code
              "C -1 ; WX 1000 ; N fi ; B 0 0 0 0 ;\n"
              "KPX A V -80\nEndFontMetrics\n");
    QueryAfmMetrics m{};
    ASSERT_EQ(Query_ReadAfmMetrics("Test", &m), 0);
    EXPECT_EQ(m.widths[0], 250);
    EXPECT_EQ(m.widths[32], 250);
    EXPECT_EQ(m.widths[160], 250);
    EXPECT_EQ(m.widths[static_cast<unsigned char>('A')], 444);
    EXPECT_EQ(m.widths[99], 0);
    EXPECT_EQ(m.widths[173], 333); // "hyphen" is 173 in ISOLatin1Encoding
    EXPECT_EQ(m.widths[45], 333);  // and 45 in the report encoding, where "-" is a hyphen
    EXPECT_EQ(m.maxWidth, 1000);
    EXPECT_EQ(m.xHeight, 400);
    EXPECT_EQ(m.ascender, 700);
    EXPECT_EQ(m.descender, 217);
}

TEST(Afm, MalformedFilesAreReadAsFarAsTheyGoAndMissingKeywordsGetDefaults) {
    FontHome home;
    home.font("Courier-Bad", "C 32 ; WX\nC 33 ; WX 600 ; N exclam\nC 34 ; WX 700\nC 35 ; N numbersign ; WX 5");
    QueryAfmMetrics m{};
    m.xHeight = m.ascender = m.descender = -12345;
    ASSERT_EQ(Query_ReadAfmMetrics("Courier-Bad", &m), 0);
    EXPECT_EQ(m.widths[static_cast<unsigned char>('!')], 600);
    EXPECT_EQ(m.widths[static_cast<unsigned char>('"')], 0);
    EXPECT_EQ(m.widths[static_cast<unsigned char>(' ')], 0);
    EXPECT_EQ(m.maxWidth, 700);
    EXPECT_EQ(m.ascender, 629); // Courier's own values
    EXPECT_EQ(m.descender, 157);
    EXPECT_EQ(m.xHeight, 426);
}

// Numbers too large for the metrics are clamped, and scaled by a point size
// in 64 bits: the print font stays inside an int, and a long line of the
// widest glyph can still be summed.
TEST(Afm, HugeNumbersAreClampedAndScaledWithoutOverflow) {
    FontHome home;
    home.font("Huge",
              "C 65 ; WX 999999999 ; N A ;\nC 66 ; WX -999999999999 ; N B ;\n"
              "Ascender 99999999999999999999\nDescender -999999999\nXHeight -99999999999\n");
    QueryAfmMetrics m{};
    ASSERT_EQ(Query_ReadAfmMetrics("Huge", &m), 0);
    EXPECT_EQ(m.widths[static_cast<unsigned char>('A')], QUERY_AFM_MAX_VALUE);
    EXPECT_EQ(m.widths[static_cast<unsigned char>('B')], 0); // an advance is never negative
    EXPECT_EQ(m.maxWidth, QUERY_AFM_MAX_VALUE);
    EXPECT_EQ(m.ascender, QUERY_AFM_MAX_VALUE);
    EXPECT_EQ(m.descender, QUERY_AFM_MAX_VALUE);
    EXPECT_EQ(m.xHeight, -QUERY_AFM_MAX_VALUE);
    QueryFontMetrics f{};
    query::ps::fontFromMetrics("Huge", 16, m, f);
    EXPECT_EQ(f.widths[static_cast<unsigned char>('A')], QUERY_AFM_MAX_VALUE * 16);
    EXPECT_EQ(f.ascent, (QUERY_AFM_MAX_VALUE * 16 + 999) / 1000);
    EXPECT_EQ(f.charWidth, (QUERY_AFM_MAX_VALUE * 16 + 999) / 1000);
    // Metrics not read from a file are scaled in 64 bits too.
    QueryAfmMetrics raw{};
    raw.widths[static_cast<unsigned char>('A')] = 999999999;
    raw.ascender = 999999999;
    query::ps::fontFromMetrics("Raw", 16, raw, f);
    EXPECT_EQ(f.widths[static_cast<unsigned char>('A')], 2147483647);
    EXPECT_EQ(f.ascent, 16000000);
}

// A font file that is a device or a directory is refused without reading
// it, as a missing one is.
TEST(Afm, OnlyRegularFilesAreRead) {
    alarm(30); // a reader that never ends fails the test
    FontHome home;
    fs::create_symlink("/dev/zero", home.dir / "data/query/psfonts/Zero.afm");
    fs::create_directories(home.dir / "data/query/psfonts/Dir.afm");
    for (const char *name : {"Zero", "Dir"}) {
        QueryAfmMetrics m{};
        m.widths[65] = 77;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Query_ReadAfmMetrics(name, &m), 1) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(name) + ".afm"), std::string::npos) << err;
        EXPECT_EQ(m.widths[65], 77);
    }
    alarm(0);
}

TEST(Afm, MissingFileLeavesTheRecordAndSaysSo) {
    FontHome home;
    QueryAfmMetrics m{};
    m.widths[65] = 77;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Query_ReadAfmMetrics("Nowhere", &m), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("font"), std::string::npos);
    EXPECT_NE(err.find((home.dir / "data/query/psfonts/Nowhere.afm").string()), std::string::npos) << err;
    EXPECT_EQ(m.widths[65], 77);
}

TEST(Afm, MissingPrintFontsGetUsableBuiltinsReportedOnce) {
    FontHome home;
    QueryFontMetrics fonts[3];
    testing::internal::CaptureStderr();
    query::ps::loadPrintFonts(fonts);
    std::string err = testing::internal::GetCapturedStderr();
    for (const char *name : {"Times-Roman.afm", "Courier.afm"}) {
        size_t first = err.find(name);
        EXPECT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(name, first + 1), std::string::npos) << "twice: " << name;
    }
    for (const QueryFontMetrics &f : fonts) {
        EXPECT_GE(f.charWidth, 1);
        EXPECT_GE(f.ascent + f.descent, 1);
        EXPECT_GT(f.widths[static_cast<unsigned char>(' ')], 0);
        EXPECT_GT(f.widths[static_cast<unsigned char>('m')], 0);
    }
    EXPECT_EQ(fonts[1].widths[static_cast<unsigned char>('i')], 600 * 12);
}

// The built-in Times-Roman table agrees with the installed file, and the
// installed print fonts have the documented sizes and rounded metrics.
TEST(Afm, InstalledFontsAndBuiltinsAgree) {
    QueryAfmMetrics file{}, builtin{};
    ASSERT_EQ(Query_ReadAfmMetrics("Times-Roman", &file), 0);
    QueryAfm_Builtin("Times-Roman", &builtin);
    for (int c = 32; c < 127; ++c) EXPECT_EQ(builtin.widths[c], file.widths[c]) << c;
    EXPECT_EQ(file.ascender, builtin.ascender);
    EXPECT_EQ(file.descender, builtin.descender);
    Query_PSInitFonts();
    struct Case {
        const char *name;
        int size, ascent, descent;
    } cases[] = {{"Times-Roman", 16, 11, 4}, {"Courier", 12, 8, 2}, {"Times-Roman", 12, 9, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(query_print_fonts[i].name, cases[i].name);
        EXPECT_EQ(query_print_fonts[i].size, cases[i].size);
        EXPECT_EQ(query_print_fonts[i].ascent, cases[i].ascent) << i;
        EXPECT_EQ(query_print_fonts[i].descent, cases[i].descent) << i;
    }
    EXPECT_EQ(query_print_fonts[2].widths[static_cast<unsigned char>('A')], 722 * 12);
    EXPECT_EQ(query_print_fonts[1].charWidth, 8); // ceil(600 * 12 / 1000)
}

// Our encoding table is the interpreter's ISOLatin1Encoding (code 0 aside)
// with the one change the prologs make: "hyphen" at 45 instead of "minus".
TEST(Afm, EncodingMatchesGhostscript) {
    FILE *p = popen(
        "gs -q -dNODISPLAY -dSAFER -dBATCH -c "
        "\"0 1 255 { ISOLatin1Encoding exch get 100 string cvs print (\\n) print } for\"",
        "r");
    ASSERT_TRUE(p);
    std::string all;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) all.append(buffer, n);
    ASSERT_EQ(pclose(p), 0);
    auto names = pscheck::lines(all);
    ASSERT_EQ(names.size(), 256u);
    for (int c = 1; c < 256; ++c) {
        const char *ours = QueryAfm_GlyphName(c);
        EXPECT_EQ(ours ? std::string(ours) : ".notdef", c == 45 ? "hyphen" : names[c]) << c;
    }
    EXPECT_EQ(names[45], "minus");
    EXPECT_STREQ(QueryAfm_GlyphName(0), "space");
}
