// Tests of node shapes: the shapes file reader (good files, every kind of bad
// input with its location), the slot rule, copy, resize and the PostScript
// and device forms.
#include "graph/shapes.h"

#include "platform/kernel.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds small texts to the shapes reader and checks the resulting set, or the place and reason of
// the refusal; the remaining tests build sets in memory and check slots, copying, scaling and
// PostScript output. Reader tests go through `parse`, which clears the shared `located` record,
// reads the text with `onError` as the callback and hands back an owning pointer. `onError` counts
// its calls, so a test can demand exactly one report or none. Tests that call the reader directly
// must clear `located` themselves before they look at it.
struct Located {
    int calls = 0;
    int line = 0, column = 0;
    std::string reason;
};
Located located;

void onError(const char *, int line, int column, const char *reason) {
    ++located.calls;
    located.line = line;
    located.column = column;
    located.reason = reason ? reason : "";
}

using ShapesPtr = std::unique_ptr<QueryShapes, void (*)(QueryShapes *)>;

// The record is cleared first, so the count and location belong to this text alone. The input is
// destroyed before the set is returned, so the checks that follow read the set without its source.
// A refused text gives an empty pointer, for which `unique_ptr` does not call the deleter.
ShapesPtr parse(const std::string &text) {
    located = Located{};
    CIO_Input *in = StringInput_Create(text.c_str(), "test.shapes");
    QueryShapes *s = QueryShapes_Parse(in, onError);
    CIO_InputDestroy(in);
    return ShapesPtr(s, QueryShapes_Destroy);
}

// The stream is closed before the buffer is read, because `open_memstream` guarantees pointer and
// size only after a flush or close. The buffer belongs to the caller, hence the `free` once its
// bytes are copied into the string.
std::string printed(QueryShapes *s, int index, int x, int y, float grey) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryShapes_PrintShape(s, index, f, x, y, grey);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

const char *kHeader = "QUERY_ICONS VERSION 1\nNAME = set\nBOX = (10, 10)\nMARGIN = (1, 2, 3, 4)\n";

TEST(ShapesFile, ReadsHeaderIconsAndElements) {
    auto s = parse(std::string(kHeader) +
                   "-- a comment\n"
                   "ICON 0 NAME = box\n  LINE FILLED ({-50, 33}, {100, 0})\nEND ICON\n"
                   "ICON 1\n  ARC (0, 0, 100, 100, 0, 90)\nEND ICON\n"
                   "ICON 1\n  LINE ({0, 0}, {10, 10})\nEND ICON\n"
                   "something ignored between icons\n"
                   "END\n");
    ASSERT_TRUE(s) << located.reason;
    EXPECT_STREQ(s->name, "set");
    EXPECT_EQ(s->boxWidth, 10);
    EXPECT_EQ(s->marginLeft, 1);
    EXPECT_EQ(s->marginTop, 4);
    // The first two margins widen the set and the last two heighten it: 1 + 2 + 10 = 13 across and
    // 3 + 4 + 10 = 17 down.
    EXPECT_EQ(s->width, 1 + 2 + 10);
    EXPECT_EQ(s->height, 3 + 4 + 10);
    // Three ICON blocks give two icons, since number 1 occurs twice and its second block adds to
    // the first. An icon without a NAME clause is named by its number.
    ASSERT_EQ(s->iconCount, 2);
    EXPECT_STREQ(s->iconNames[0], "box");
    EXPECT_STREQ(s->iconNames[1], "1");
    EXPECT_EQ(QueryShapes_ElementCount(s.get(), 1), 2); // appended to the same icon
    auto *l = static_cast<const ShapeLines *>(QueryShapes_Element(s.get(), 0, 0));
    ASSERT_EQ(l->kind, QUERY_SHAPE_LINES);
    // -50 % of 10 is -5 (toward zero), 33 % is 3; the margins shift the first point
    EXPECT_EQ(l->points[0], -5 + 1);
    EXPECT_EQ(l->points[1], 3 + 4);
    // 100 % of 10 with no margin added: later points are offsets from the point before, so
    // shifting the first one moves the whole line.
    EXPECT_EQ(l->points[2], 10);
    auto *a = static_cast<const ShapeArc *>(QueryShapes_Element(s.get(), 1, 0));
    ASSERT_EQ(a->kind, QUERY_SHAPE_ARC);
    EXPECT_EQ(a->start, 0);
    // Angles are held in 1/64 degree: 90 * 64 = 5760.
    EXPECT_EQ(a->extent, 5760);
    EXPECT_EQ(located.calls, 0);
}

TEST(ShapesFile, SixteenPointsAreAcceptedSeventeenRejected) {
    // Builds one LINE element with `n` equal points; the separator goes before every point but the
    // first, which keeps the column arithmetic below simple.
    auto line = [](int n) {
        std::string s = "LINE (";
        for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "{1, 1}";
        return s + ")\n";
    };
    auto ok = parse(std::string(kHeader) + "ICON 0\n" + line(16) + "END ICON\nEND\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(static_cast<const ShapeLines *>(QueryShapes_Element(ok.get(), 0, 0))->count, 16);
    auto bad = parse(std::string(kHeader) + "ICON 0\n" + line(17) + "END ICON\nEND\n");
    EXPECT_FALSE(bad);
    EXPECT_EQ(located.calls, 1);
    EXPECT_EQ(located.line, 6);
    // `LINE (` takes six columns, so the first brace is in column 7, and each `{1, 1}, ` takes
    // eight more. The 17th brace is therefore at 7 + 128 = 135.
    EXPECT_EQ(located.column, 7 + 16 * 8); // the 17th "{"
}

// Every bad input: NULL, one callback with a location inside the input.
TEST(ShapesFile, BadInputsGiveNullAndALocation) {
    const std::string h = kHeader;
    struct Case {
        const char *what;
        std::string text;
        // Both count from 1. Input that stops too early is located just past its last character:
        // `BOX = (10,` has ten characters, so the report says column 11. A bad value is located at
        // its own first character, as with the version number 2 in column 21.
        int line, column;
    } cases[] = {
        {"empty", "", 1, 1},
        {"only blanks", "  \n\n", 3, 1},
        {"wrong first keyword", "QUERY_SHAPES VERSION 1\nEND\n", 1, 1},
        {"wrong version", "QUERY_ICONS VERSION 2\nEND\n", 1, 21},
        {"unknown header clause", "QUERY_ICONS VERSION 1\nCOLOUR = red\nEND\n", 2, 1},
        {"truncated in the header", "QUERY_ICONS VERSION 1\nBOX = (10,", 2, 11},
        {"truncated in an icon", h + "ICON 0\nLINE ({0, 0}", 6, 13},
        {"no END", h + "ICON 0\nLINE ({0, 0})\nEND ICON\n", 8, 1},
        {"END not followed by ICON", h + "ICON 0\nLINE ({0, 0})\nEND LINE\n", 7, 5},
        {"unknown element", h + "ICON 0\nCIRCLE (1)\nEND ICON\nEND\n", 6, 1},
        {"icon number too large", h + "ICON 65535\nEND ICON\nEND\n", 5, 6},
        {"negative icon number", h + "ICON -1\nEND ICON\nEND\n", 5, 6},
        {"huge number", h + "ICON 0\nLINE ({99999999999999999999, 0})\nEND ICON\nEND\n", 6, 8},
        {"coordinate out of range", h + "ICON 0\nLINE ({20000, 0})\nEND ICON\nEND\n", 6, 8},
        {"float coordinate", h + "ICON 0\nLINE ({1.5, 0})\nEND ICON\nEND\n", 6, 8},
        {"missing comma", h + "ICON 0\nARC (0, 0, 100 100, 0, 90)\nEND ICON\nEND\n", 6, 16},
        {"binary bytes", h + std::string("ICON 0\n\x01\xff\x00\x7f", 11) + "\nEND ICON\nEND\n", 6, 1},
        {"unclosed string", h + "ICON 0\n\"abc\nEND ICON\nEND\n", 6, 1},
        {"zero box", "QUERY_ICONS VERSION 1\nBOX = (0, 10)\nEND\n", 2, 8},
    };
    for (const Case &c : cases) {
        auto s = parse(c.text);
        EXPECT_FALSE(s) << c.what;
        // `parse` clears the count for each case, so this demands a single report per text: the
        // reader must stop at the first error and not add follow-up reports.
        EXPECT_EQ(located.calls, 1) << c.what;
        EXPECT_EQ(located.line, c.line) << c.what << ": " << located.reason;
        EXPECT_EQ(located.column, c.column) << c.what << ": " << located.reason;
        EXPECT_FALSE(located.reason.empty()) << c.what;
    }
}

TEST(ShapesFile, NoSourceGivesNullWithoutCallback) {
    // `parse` is not used here because it would supply an input; the record is therefore cleared
    // by hand, or a count left by an earlier test would show up below.
    located = Located{};
    EXPECT_EQ(QueryShapes_Parse(nullptr, onError), nullptr);
    EXPECT_EQ(located.calls, 0);
}

TEST(Shapes, SlotRuleNamesAndCopies) {
    ShapesPtr s(QueryShapes_Create(0, 0, 10, 10, 10, 10), QueryShapes_Destroy);
    const int pts[] = {0, 0, 5, 5};
    // Using icon 3 in an empty set makes slots 0 to 3, so the count becomes 4. Slots 0 to 2 are
    // fillers with a NULL name, while the icon that received the element is named by its number.
    ASSERT_EQ(QueryShapes_LinesAdd(s.get(), 3, 0, 2, pts), 1);
    ASSERT_EQ(s->iconCount, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->iconNames[i], nullptr);
    EXPECT_STREQ(s->iconNames[3], "3");
    ShapesPtr c(QueryShapes_Copy(s.get()), QueryShapes_Destroy);
    ASSERT_EQ(c->iconCount, 4);
    // The copy names every slot by its number, including those whose name is NULL in the source;
    // names are not carried over.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(c->iconNames[i]), std::to_string(i));
    EXPECT_EQ(QueryShapes_ElementCount(c.get(), 3), 1);
    EXPECT_EQ(c->name, nullptr);
    // names: a copy of each, NULL kept; out of range refused
    QueryShapeNames *names = QueryShapes_GetNames(s.get());
    ASSERT_EQ(names->count, 4);
    EXPECT_EQ(names->names[0], nullptr);
    EXPECT_STREQ(names->names[3], "3");
    QueryShapes_FreeNames(names);
    // The highest icon number allowed is 65534, so 65535 is the first one refused. A NULL name, in
    // contrast, is accepted and clears the slot's name without changing the number of icons.
    EXPECT_EQ(QueryShapes_SetName(s.get(), 65535, "x"), 0);
    EXPECT_EQ(QueryShapes_SetName(s.get(), -1, "x"), 0);
    EXPECT_EQ(QueryShapes_SetName(s.get(), 1, nullptr), 1);
    EXPECT_EQ(s->iconNames[1], nullptr);
    EXPECT_EQ(s->iconCount, 4);
}

// Icon lists grow by doubling: a set whose highest icon number is the
// largest allowed is made, copied icon by icon and read back in well under
// the bound (a list grown one slot at a time copied itself 65,534 times and
// took gigabytes in a sanitizer build).
TEST(Shapes, HighIconNumbersAndTheirCopiesGrowTheListsOnce) {
    ShapesPtr s(QueryShapes_Create(0, 0, 10, 10, 10, 10), QueryShapes_Destroy);
    const auto start = std::chrono::steady_clock::now();
    // Naming the highest icon is enough to create all slots below it, so this one call makes
    // 65,535 of them. The measured time covers this growth, one added element and the full copy.
    ASSERT_EQ(QueryShapes_SetName(s.get(), QUERY_SHAPES_MAX_ICON, "last"), 1);
    const int pts[] = {0, 0, 5, 5};
    ASSERT_EQ(QueryShapes_LinesAdd(s.get(), 7, 1, 2, pts), 1);
    ShapesPtr c(QueryShapes_Copy(s.get()), QueryShapes_Destroy);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(c, nullptr);
    EXPECT_LT(seconds, 5.0); // generous: well under 0.5 s in a sanitizer build
    ASSERT_EQ(c->iconCount, QUERY_SHAPES_MAX_ICON + 1);
    EXPECT_STREQ(s->iconNames[QUERY_SHAPES_MAX_ICON], "last");
    EXPECT_STREQ(c->iconNames[QUERY_SHAPES_MAX_ICON], "65534"); // a copy's icons are named by number
    EXPECT_STREQ(c->iconNames[12345], "12345");
    EXPECT_EQ(QueryShapes_ElementCount(c.get(), 7), 1);
    EXPECT_EQ(QueryShapes_ElementCount(c.get(), 8), 0);
}

TEST(Shapes, ResizeTruncatesTowardZeroAndKeepsAngles) {
    ShapesPtr s(QueryShapes_Create(0, 0, 10, 10, 10, 10), QueryShapes_Destroy);
    const int pts[] = {-7, 7, 3, -3};
    const int arc[] = {7, 7, 9, 9, 64, 5760};
    QueryShapes_LinesAdd(s.get(), 0, 0, 2, pts);
    QueryShapes_ArcAdd(s.get(), 0, 1, arc);
    // The arguments are old and new width, then old and new height, so x is multiplied by 5 / 10
    // and y by 3 / 10. The last offset shows the rounding: -3 * 3 / 10 = -0.9 becomes 0, not -1.
    QueryShapes_Resize(s.get(), 10, 5, 10, 3);
    auto *l = static_cast<const ShapeLines *>(QueryShapes_Element(s.get(), 0, 0));
    EXPECT_EQ(l->scaledPoints[0], -3); // -7 * 5 / 10 = -3.5
    EXPECT_EQ(l->scaledPoints[1], 2);  // 7 * 3 / 10 = 2.1
    EXPECT_EQ(l->scaledPoints[2], 1);
    EXPECT_EQ(l->scaledPoints[3], 0);
    auto *a = static_cast<const ShapeArc *>(QueryShapes_Element(s.get(), 0, 1));
    // Position and size scale like points: 7 * 5 / 10 = 3.5 gives 3 and 9 * 3 / 10 = 2.7 gives 2.
    // The extent is an angle and must stay 5760.
    EXPECT_EQ(a->sx, 3);
    EXPECT_EQ(a->sheight, 2);
    EXPECT_EQ(a->sextent, 5760);
    EXPECT_EQ(s->width, 10); // natural sizes stay
}

TEST(Shapes, PostScriptForms) {
    ShapesPtr s(QueryShapes_Create(0, 0, 10, 10, 10, 10), QueryShapes_Destroy);
    const int pts[] = {1, 2, 3, 0, 0, 4};
    const int arc[] = {0, 0, 10, 6, 0, 90 * 64};
    QueryShapes_LinesAdd(s.get(), 0, 1, 3, pts);
    QueryShapes_ArcAdd(s.get(), 1, 0, arc);
    // A scale of 1 / 1 keeps the coordinates as given, so the expected texts below can be worked
    // out from the arrays.
    QueryShapes_Resize(s.get(), 1, 1, 1, 1);
    // The first point is added to the origin, (100 + 1, 200 + 2), and each later one to its
    // predecessor: (3, 0) leads to 104 202 and (0, 4) to 104 206. The 2 counts the points after
    // the first. The grey leads the line because this shape was added as filled.
    EXPECT_EQ(printed(s.get(), 0, 100, 200, 0.7f), "0.700000 101 202 104 202 104 206 2 FBLines\n");
    // The box of 10 by 6 becomes a centre, (100 + 5, 200 + 3), and the radii 5 and 3; the angles
    // are divided by 64 and printed in degrees.
    EXPECT_EQ(printed(s.get(), 1, 100, 200, 0.7f), "105 203 5 3 0 90 Arc\n"); // outline: no grey
    // a type outside the set draws icon 0
    EXPECT_EQ(printed(s.get(), -1, 0, 0, 0.5f), printed(s.get(), 0, 0, 0, 0.5f));
    EXPECT_EQ(printed(s.get(), 7, 0, 0, 0.5f), printed(s.get(), 0, 0, 0, 0.5f));
    ShapesPtr empty(QueryShapes_Create(5, 0, 10, 10, 20, 10), QueryShapes_Destroy);
    EXPECT_EQ(printed(empty.get(), 0, 0, 0, 0.5f), "");
}

TEST(Shapes, TheInstalledSetReadsAndNamesItsKinds) {
    char *path = Fast_GetInstalSubDir("data\\query\\shapes\\query.shapes");
    CIO_Input *in = TextFileInput_Open(path);
    std::free(path);
    located = Located{};
    ShapesPtr s(QueryShapes_Parse(in, onError), QueryShapes_Destroy);
    FileInput_Close(in);
    // The location and reason are printed on failure, since here the text comes from an installed
    // file and is not visible in the test.
    ASSERT_TRUE(s) << located.line << ":" << located.column << " " << located.reason;
    const char *kinds[] = {"module", "file", "function", "variable", "type", "external"};
    ASSERT_EQ(s->iconCount, 6);
    // The position in `kinds` is the icon number, so reordering the icons in the installed file
    // breaks this test even if all the names remain. Each icon must also have something to draw.
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(s->iconNames[i], kinds[i]);
        EXPECT_GT(QueryShapes_ElementCount(s.get(), i), 0);
    }
}

} // namespace
