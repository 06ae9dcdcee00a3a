// mif_reader.h - a reader of MIF files for the tests: it parses the
// statements (<Name value ...> nested, `strings' with their escapes, #
// comments), rejects unbalanced or malformed ones, and checks what a desktop
// publishing program needs to import the document:
//   - the file is plain ASCII and starts with <MIFFile 5.00>;
//   - the sections are Tbls and AFrames before the TextFlow that uses them;
//   - every <ATbl N> names a table of <Tbls> and every <AFrame N> a frame of
//     <AFrames>, each table and frame anchored exactly once;
//   - table ids are unique, and so are object ids (frames and groups);
//   - tables have as many column widths and cells per row as columns, and a
//     body row;
//   - drawing objects lie inside a frame, within its rectangle, and belong to
//     a group defined in that frame; polygons have at least three points;
//   - dashed pens (<DashedPattern>) are Solid, or Dashed with as many positive
//     <DashSegment> lengths as <NumSegments> says (an even number);
//   - every number is finite, and coordinates are numbers with a unit;
//   - hypertext markers (<MType 8>) hold a command a reader acts on:
//     "newlink NAME", "gotolink NAME" or "message URL ADDRESS";
//   - a <ColorCatalog> comes before the sections that draw, its colours have
//     a unique <ColorTag> and cyan, magenta, yellow and black percentages
//     from 0 to 100, and every <ObColor> names one of them or a colour every
//     document has (Black, White, Red, Green, Blue, Cyan, Magenta, Yellow).
// objectColours() gives the colour of each drawing object of a frame as a
// reader finds it: the colour an <ObColor> between objects sets holds for the
// objects after it, one inside an object for that object alone.
// unresolvedLinks() lists the gotolink markers that no newlink answers.
#ifndef QUERY_TESTS_SUPPORT_MIF_READER_H
#define QUERY_TESTS_SUPPORT_MIF_READER_H

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mifreader {

// Which fields hold something depends on the kind: number() fills number and unit, word() and
// string() fill text. The others keep their defaults, so the number of a word is 0. check() relies
// on that when it compares a marker type with 8 without asking for the kind.
struct Value {
    enum Kind { Number, Word, String } kind = Word;
    double number = 0;
    std::string unit; // "pt", "cm", ... for numbers; empty when none
    std::string text; // the word, or the decoded string (\xNN as the byte NN)
};

// Values and children are kept in two lists, each in the order of the text, so how they were mixed
// inside the statement is lost.
struct Statement {
    std::string name;
    std::vector<Value> values;
    // A vector of the struct that is still being defined is allowed since C++17, which the
    // structured bindings in check() need as well.
    std::vector<Statement> children;
    // The line of the opening <, set by statement() and quoted in the messages of require().
    int line = 0;

    // The first child of that name, or nullptr.
    const Statement *child(const std::string &n) const {
        // Repeated names are not noticed here: the first one wins. Code that must see repeated
        // statements, such as the points of a polygon, loops over children instead.
        for (const Statement &c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
    // Every statement of that name below this one (depth first, in order).
    void collect(const std::string &n, std::vector<const Statement *> &out) const {
        for (const Statement &c : children) {
            // A statement is added before its own descendants, which gives the order of the text.
            // The pointers lead into the children vectors, so they hold as long as the tree lives
            // and is not changed.
            if (c.name == n) out.push_back(&c);
            c.collect(n, out);
        }
    }
};

struct Document {
    std::vector<Statement> top;
    // Unlike collect(), this counts the top statements themselves too. The pointers lead into this
    // Document, so it has to outlive them.
    std::vector<const Statement *> all(const std::string &name) const {
        std::vector<const Statement *> out;
        for (const Statement &s : top) {
            if (s.name == name) out.push_back(&s);
            s.collect(name, out);
        }
        return out;
    }
    // Looks at the top level alone. check() refuses a second section of the same name, so in a
    // checked document the first match is the sole one.
    const Statement *section(const std::string &name) const {
        for (const Statement &s : top)
            if (s.name == name) return &s;
        return nullptr;
    }
};

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A recursive descent parser: at_ is the one read position that the methods share and move
// forward, and line_ follows it for the messages. Each reading method expects at_ on the first
// character of its token and leaves it just behind the token. Faults leave by exception, so no
// method returns a half-read value.
class Parser {
public:
    explicit Parser(const std::string &text) : s_(text) {}

    Document parse() {
        // The bytes are checked before parsing, so the rest can compare plain characters. A
        // carriage return is byte 13 and fails, which means that lines must end in a bare newline.
        // The parser has not moved yet, so line_ is still 1 and lineAt() has to find the line.
        for (size_t i = 0; i < s_.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s_[i]);
            if (c >= 127 || (c < 32 && c != '\n' && c != '\t'))
                fail("byte " + std::to_string(c) + " is not plain ASCII", lineAt(i));
        }
        // rfind with position 0 is a prefix test: not even a blank or a comment may stand before
        // the statement. It also makes sure that the document gets at least one top statement,
        // which check() needs before it calls top.front().
        if (s_.rfind("<MIFFile 5.00>", 0) != 0) fail("the file does not start with <MIFFile 5.00>", 1);
        Document d;
        for (;;) {
            skipBlanks();
            if (at_ >= s_.size()) break;
            // One > too many closes its statement early, and the next > then ends up here, outside
            // a statement.
            if (s_[at_] != '<') fail(std::string("unexpected '") + s_[at_] + "' outside a statement", line_);
            d.top.push_back(statement());
        }
        return d;
    }

private:
    // Being noreturn, it can end a branch of a function that must give a value without a return
    // behind it.
    [[noreturn]] static void fail(const std::string &what, int line) {
        throw Error("line " + std::to_string(line) + ": " + what);
    }
    // Counts the newlines before pos, so a newline byte itself still belongs to the line it ends.
    int lineAt(size_t pos) const {
        int l = 1;
        for (size_t i = 0; i < pos && i < s_.size(); ++i) l += s_[i] == '\n';
        return l;
    }
    // Steps over blanks, line ends and # comments. A comment is skipped up to its newline but not
    // past it, so that the newline goes through the branch that counts lines. A # inside a string
    // does not get here, because string() reads its characters itself.
    void skipBlanks() {
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (c == ' ' || c == '\t') {
                ++at_;
            } else if (c == '#') {
                while (at_ < s_.size() && s_[at_] != '\n') ++at_;
            } else {
                break;
            }
        }
    }
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Expects at_ on the <. Nested statements are read by a recursive call that consumes its own
    // >, so the first > this loop meets is the one that closes this statement.
    Statement statement() {
        Statement st;
        st.line = line_;
        ++at_; // '<'
        while (at_ < s_.size() && (isLetter(s_[at_]) || isDigit(s_[at_]))) st.name += s_[at_++];
        // Digits are allowed in a name but not at its start, so <H1 x> has a name and <1H x>
        // fails.
        if (st.name.empty() || !isLetter(st.name[0])) fail("a statement without a name", st.line);
        // Stops names that run into other characters, such as <Tbl_ID 1>, instead of reading the
        // rest as a value. The end of the text passes here and is reported by the loop below as a
        // statement that is not closed.
        if (at_ < s_.size() && s_[at_] != ' ' && s_[at_] != '\n' && s_[at_] != '\t' && s_[at_] != '>' &&
            s_[at_] != '<' && s_[at_] != '`')
            fail("bad character after <" + st.name, line_);
        for (;;) {
            skipBlanks();
            if (at_ >= s_.size()) fail("<" + st.name + " is never closed", st.line);
            const char c = s_[at_];
            if (c == '>') {
                ++at_;
                return st;
            }
            // The first character decides the kind of the token, so a value that starts with a
            // digit, a sign or a point is read as a number, not as a word.
            if (c == '<') st.children.push_back(statement());
            else if (c == '`')
                st.values.push_back(string());
            else if (isDigit(c) || c == '-' || c == '+' || c == '.')
                st.values.push_back(number());
            else if (isLetter(c)) {
                Value w = word();
                // A unit apart from its number ("10 pt") belongs to it.
                static const std::set<std::string> units = {"pt", "cm", "mm", "in", "pc", "dd", "cc"};
                // For "10 pt" the word pt becomes the unit of the 10 and adds no value, so the
                // statement still counts one number. A second unit stays a word, as in "10 pt cm",
                // because the number has its unit by then.
                if (units.count(w.text) && !st.values.empty() && st.values.back().kind == Value::Number &&
                    st.values.back().unit.empty())
                    st.values.back().unit = w.text;
                else
                    st.values.push_back(w);
            } else
                fail(std::string("unexpected '") + c + "' in <" + st.name, line_);
        }
    }

    Value word() {
        Value v;
        v.kind = Value::Word;
        while (at_ < s_.size() && (isLetter(s_[at_]) || isDigit(s_[at_]))) v.text += s_[at_++];
        endOfToken();
        return v;
    }

    // Reads an optional sign, digits with at most one point, and a unit. There is no exponent
    // form: in 1e5 the e is taken as the unit and refused.
    Value number() {
        Value v;
        v.kind = Value::Number;
        const size_t start = at_;
        if (s_[at_] == '-' || s_[at_] == '+') ++at_;
        // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
        // or "-" alone fail.
        size_t digits = 0;
        while (at_ < s_.size() && isDigit(s_[at_])) ++at_, ++digits;
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            while (at_ < s_.size() && isDigit(s_[at_])) ++at_, ++digits;
        }
        if (digits == 0) fail("a malformed number", line_);
        const std::string literal = s_.substr(start, at_ - start);
        v.number = std::strtod(literal.c_str(), nullptr);
        // A literal of several hundred digits overflows strtod to infinity and is caught here.
        if (!std::isfinite(v.number)) fail("a number that is not finite: " + literal, line_);
        while (at_ < s_.size() && isLetter(s_[at_])) v.unit += s_[at_++];
        // The double quote is a unit of its own, as in 10\", and has to be added by hand because
        // it is not a letter.
        if (at_ < s_.size() && s_[at_] == '"') v.unit += s_[at_++];
        static const std::set<std::string> units = {"", "pt", "cm", "mm", "in", "\"", "pc", "dd", "cc"};
        if (!units.count(v.unit)) fail("a number with the unknown unit " + v.unit, line_);
        endOfToken();
        return v;
    }

    // A value must be followed by a blank, a bracket or a comment. This refuses 12_ and also two
    // strings without a blank between them. The end of the text passes, since statement() then
    // reports the missing >.
    void endOfToken() {
        if (at_ < s_.size()) {
            const char c = s_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '>' && c != '<' && c != '#')
                fail(std::string("unexpected '") + c + "' after a value", line_);
        }
    }

    // Gives -1 for a character that is no hex digit; both cases of the letters are taken.
    static int hexDigit(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads from the opening ` to the closing ' and returns the decoded text. Quotes and > must be
    // written as escapes, while a plain < is taken as it is. The newline test comes first in the
    // loop, so an unclosed string is reported on its own line and does not swallow the following
    // ones.
    Value string() {
        Value v;
        v.kind = Value::String;
        const int line = line_;
        ++at_; // '`'
        for (;;) {
            if (at_ >= s_.size() || s_[at_] == '\n') fail("a string that does not end on its line", line);
            const char c = s_[at_++];
            if (c == '\'') break;
            if (c == '`' || c == '>') fail(std::string("an unescaped '") + c + "' in a string", line);
            if (c == '\t') fail("a raw tab in a string", line);
            if (c != '\\') {
                v.text += c;
                continue;
            }
            if (at_ >= s_.size()) fail("a string ending in a backslash", line);
            const char e = s_[at_++];
            switch (e) {
            case 't': v.text += '\t'; break;
            case '>': v.text += '>'; break;
            case '<': v.text += '<'; break;
            case 'q': v.text += '\''; break;
            case 'Q': v.text += '`'; break;
            case '\\': v.text += '\\'; break;
            case 'x': {
                // The blank behind the two digits is part of the escape and is consumed with them.
                // For \\xe9 followed by a blank, h is 14 and l is 9, which gives the byte 14 * 16
                // + 9 = 233, and at_ moves on by 3.
                const int h = at_ + 1 < s_.size() ? hexDigit(s_[at_]) : -1;
                const int l = at_ + 1 < s_.size() ? hexDigit(s_[at_ + 1]) : -1;
                if (h < 0 || l < 0 || at_ + 2 >= s_.size() || s_[at_ + 2] != ' ')
                    fail("a \\x escape without two hex digits and a blank", line);
                v.text += static_cast<char>(h * 16 + l);
                at_ += 3;
                break;
            }
            default: fail(std::string("an unknown escape \\") + e + " in a string", line);
            }
        }
        endOfToken();
        return v;
    }

    // A reference, not a copy: the text given to the constructor must live until parse() has
    // returned. The Document holds its own strings and does not depend on it.
    const std::string &s_;
    size_t at_ = 0;
    int line_ = 1;
};

// ---- The document checks ---------------------------------------------------------

inline void require(bool ok, const std::string &what, const Statement *st = nullptr) {
    if (!ok) throw Error((st ? "line " + std::to_string(st->line) + ": " : std::string()) + what);
}

// The numbers of st, each with the unit "pt" when `unit` (and at least n).
inline std::vector<double> numbers(const Statement &st, size_t n, bool unit) {
    std::vector<double> out;
    for (const Value &v : st.values) {
        require(v.kind == Value::Number, "<" + st.name + "> holds a value that is not a number", &st);
        require(!unit || v.unit == "pt", "<" + st.name + "> holds a coordinate without the unit pt", &st);
        out.push_back(v.number);
    }
    require(out.size() == n,
            "<" + st.name + "> has " + std::to_string(out.size()) + " numbers, not " + std::to_string(n), &st);
    return out;
}

// The test is on the value, not on the spelling, so 5.0 counts as an integer and 5.5 does not.
inline int integer(const Statement &st) {
    const std::vector<double> v = numbers(st, 1, false);
    require(v[0] == std::floor(v[0]), "<" + st.name + "> is not an integer", &st);
    return static_cast<int>(v[0]);
}

inline int integerOf(const Statement &parent, const std::string &name) {
    const Statement *c = parent.child(name);
    require(c != nullptr, "<" + parent.name + "> lacks <" + name + ">", &parent);
    return integer(*c);
}

// Holds two opposite corners, not a corner and a size, so rectangles read as x, y, width and
// height have to be converted first.
struct Box {
    double x0, y0, x1, y1;
};

// The frame's rectangle holds (x, y) and the box (x, y, w, h); half a tenth of
// a point is left for the rounding of coordinates to tenths.
inline void inside(const Box &frame, double x, double y, const Statement &st) {
    // The extra 0.001 keeps a value that is off by exactly 0.05 from failing through binary
    // rounding. In a frame 100 wide, 100.05 passes and 100.06 does not.
    const double slack = 0.051;
    require(x >= frame.x0 - slack && x <= frame.x1 + slack && y >= frame.y0 - slack && y <= frame.y1 + slack,
            "<" + st.name + "> at " + std::to_string(x) + ", " + std::to_string(y) + " lies outside its frame", &st);
}

// Serves both a pattern standing between the objects of a frame and one inside an object. The
// segments are counted in a first pass because what the count must be depends on the style: none
// for Solid, an even number of at least two for Dashed.
inline void checkDashes(const Statement &d) {
    const Statement *style = d.child("DashedStyle");
    require(style && style->values.size() == 1 && style->values[0].kind == Value::Word &&
                (style->values[0].text == "Solid" || style->values[0].text == "Dashed"),
            "a <DashedPattern> without <DashedStyle Solid> or <DashedStyle Dashed>", &d);
    int segments = 0;
    for (const Statement &c : d.children) {
        if (c.name == "DashSegment") {
            require(numbers(c, 1, true)[0] > 0, "a <DashSegment> that is not positive", &c);
            ++segments;
        } else {
            require(c.name == "DashedStyle" || c.name == "NumSegments", "<" + c.name + "> in a <DashedPattern>", &c);
        }
    }
    if (style->values[0].text == "Solid") {
        require(segments == 0, "a solid <DashedPattern> with segments", &d);
        return;
    }
    // With <NumSegments 2> and segments of 4 pt and 2 pt this passes. A third segment fails twice
    // over: it differs from the 2, and three is odd.
    require(integerOf(d, "NumSegments") == segments && segments >= 2 && segments % 2 == 0,
            "a dashed <DashedPattern> whose <NumSegments> differs from its segments", &d);
}

// objectIds is shared between the calls for the frames of a document, and check() puts in the id
// of the frame before the call. A group is therefore refused when its id is taken by its own
// frame, by an earlier frame or by a group there.
inline void checkFrame(const Statement &frame, std::set<int> &objectIds) {
    require(frame.child("ShapeRect") != nullptr, "a frame without <ShapeRect>", &frame);
    const std::vector<double> r = numbers(*frame.child("ShapeRect"), 4, true);
    require(r[2] >= 0 && r[3] >= 0, "a frame of negative size", &frame);
    // Objects are placed relative to the frame, so its box starts at 0, 0 and just the size is
    // taken from <ShapeRect>.
    const Box box{0, 0, r[2], r[3]};
    // groups holds the ids defined so far and used those that objects name. The two are compared
    // after the loop, because a <Group> follows its objects.
    std::set<int> groups, used;
    for (const Statement &c : frame.children) {
        if (c.name == "Group") {
            const int id = integerOf(c, "ID");
            require(objectIds.insert(id).second, "the object id " + std::to_string(id) + " is used twice", &c);
            groups.insert(id);
            continue;
        }
        if (c.name == "DashedPattern") checkDashes(c); // the pen of the objects that follow
        static const std::set<std::string> objects = {"PolyLine", "Polygon", "Rectangle",
                                                      "Ellipse",  "Arc",     "TextLine"};
        if (!objects.count(c.name)) continue;
        if (c.child("GroupID")) {
            const int g = integerOf(c, "GroupID");
            // Refuses an object whose group has been defined already. Together with the comparison
            // at the end, this puts an object that names a group before that <Group>, in the same
            // frame.
            require(!groups.count(g), "an object after its <Group>", &c);
            used.insert(g);
        }
        for (const Statement &p : c.children) {
            if (p.name == "Point") {
                const std::vector<double> v = numbers(p, 2, true);
                inside(box, v[0], v[1], p);
            } else if (p.name == "ShapeRect" || p.name == "BRect" || p.name == "ArcRect") {
                const std::vector<double> v = numbers(p, 4, true);
                require(v[2] >= 0 && v[3] >= 0, "a rectangle of negative size", &p);
                inside(box, v[0], v[1], p);
                // The sides are parallel to those of the frame, so when two opposite corners lie
                // inside, the whole rectangle does. The test for negative sizes above makes this
                // second corner the lower right one.
                inside(box, v[0] + v[2], v[1] + v[3], p);
            } else if (p.name == "TLOrigin") {
                const std::vector<double> v = numbers(p, 2, true);
                inside(box, v[0], v[1], p);
            } else if (p.name == "ArcTheta" || p.name == "ArcDTheta" || p.name == "Fill" || p.name == "NumPoints") {
                // The result is dropped on purpose: the call is made for its check that there is
                // exactly one number.
                numbers(p, 1, false);
            } else if (p.name == "DashedPattern") {
                checkDashes(p);
            }
        }
        if (c.name == "PolyLine" || c.name == "Polygon") {
            std::vector<const Statement *> points;
            for (const Statement &p : c.children)
                if (p.name == "Point") points.push_back(&p);
            // Four points under <NumPoints 3> fail, and so does an object without points. A
            // PolyLine may have a single point, since the lower limit of three applies to a
            // Polygon.
            require(integerOf(c, "NumPoints") == static_cast<int>(points.size()) && !points.empty(),
                    "<NumPoints> differs from the points of a " + c.name, &c);
            require(c.name != "Polygon" || points.size() >= 3, "a Polygon of fewer than three points", &c);
        }
        if (c.name == "TextLine") require(c.child("String") != nullptr, "a TextLine without a string", &c);
    }
    for (int g : used)
        require(groups.count(g) > 0,
                "objects of the group " + std::to_string(g) + " that is not defined in their frame", &frame);
}

// The column number is read first because both the widths and the cells of each row are measured
// against it.
inline void checkTable(const Statement &tbl) {
    const int columns = integerOf(tbl, "TblNumColumns");
    require(columns >= 1, "a table without columns", &tbl);
    int widths = 0;
    for (const Statement &c : tbl.children)
        if (c.name == "TblColumnWidth") {
            const std::vector<double> w = numbers(c, 1, true);
            require(w[0] > 0, "a column width that is not positive", &c);
            ++widths;
        }
    require(widths == columns, "the table's column widths do not match its columns", &tbl);
    const Statement *body = tbl.child("TblBody");
    // After this test body is known to exist, so in the loop below just the heading part <TblH>
    // can be missing.
    require(body && body->child("Row"), "a table without body rows", &tbl);
    for (const char *part : {"TblH", "TblBody"}) {
        const Statement *p = tbl.child(part);
        if (!p) continue;
        for (const Statement &row : p->children) {
            require(row.name == "Row", "<" + row.name + "> in <" + part + ">", &row);
            int cells = 0;
            for (const Statement &cell : row.children) {
                require(cell.name == "Cell", "<" + cell.name + "> in a row", &cell);
                require(cell.child("CellContent") != nullptr, "a cell without content", &cell);
                ++cells;
            }
            // Checked for heading rows as well as body rows: in a table of three columns a row
            // with two cells fails, wherever it stands.
            require(cells == columns,
                    "a row of " + std::to_string(cells) + " cells in a table of " + std::to_string(columns) +
                        " columns",
                    &row);
        }
    }
}

// Parses and checks a MIF document; throws Error on the first fault.
inline Document check(const std::string &text) {
    Document d = Parser(text).parse();
    static const std::set<std::string> sections = {"MIFFile", "Document", "ColorCatalog",
                                                   "Tbls",    "AFrames",  "TextFlow"};
    bool flowSeen = false;
    std::set<std::string> seen;
    for (const Statement &s : d.top) {
        require(sections.count(s.name) > 0, "<" + s.name + "> at the top level", &s);
        // One section of each name is what allows section() to stop at its first match.
        require(seen.insert(s.name).second, "a second <" + s.name + ">", &s);
        if (s.name == "TextFlow") flowSeen = true;
        require(!(flowSeen && (s.name == "Tbls" || s.name == "AFrames")), "<" + s.name + "> after the text flow",
                &s);
        require(s.name != "ColorCatalog" || !(seen.count("Tbls") || seen.count("AFrames") || flowSeen),
                "<ColorCatalog> after the sections that use it", &s);
    }
    // Starts with the colours that need no definition, so a catalogue that defines Red again fails
    // as a colour defined twice.
    std::set<std::string> colourTags = {"Black", "White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"};
    if (const Statement *catalog = d.section("ColorCatalog")) {
        for (const Statement &c : catalog->children) {
            require(c.name == "Color", "<" + c.name + "> in <ColorCatalog>", &c);
            const Statement *tag = c.child("ColorTag");
            require(tag && tag->values.size() == 1 && tag->values[0].kind == Value::String &&
                        !tag->values[0].text.empty(),
                    "a colour without a <ColorTag>", &c);
            require(colourTags.insert(tag->values[0].text).second,
                    "the colour `" + tag->values[0].text + "' is defined twice", &c);
            for (const char *part : {"ColorCyan", "ColorMagenta", "ColorYellow", "ColorBlack"}) {
                const Statement *p = c.child(part);
                require(p != nullptr, "the colour `" + tag->values[0].text + "' lacks <" + part + ">", &c);
                const double v = numbers(*p, 1, false)[0];
                require(v >= 0 && v <= 100, std::string("<") + part + "> outside 0 to 100", p);
            }
        }
    }
    // Has to run after the catalogue has filled colourTags. all() finds the statement at each
    // depth, so both the colours set between objects and those inside an object are covered.
    for (const Statement *c : d.all("ObColor"))
        require(c->values.size() == 1 && c->values[0].kind == Value::String && colourTags.count(c->values[0].text),
                "an <ObColor> that names no colour of the document", c);
    require(d.top.front().name == "MIFFile" && d.top.front().values.size() == 1 &&
                d.top.front().values[0].number == 5.0,
            "no <MIFFile 5.00>");

    // Ids enter with a count of 0, the text flow adds 1 for each anchor, and the last loops demand
    // exactly 1. Tables have a number range of their own: table 1 and frame 1 may stand side by
    // side, because objectIds holds frames and groups but no tables.
    std::map<int, int> tables, frames; // id -> times anchored
    std::set<int> objectIds;
    if (const Statement *tbls = d.section("Tbls")) {
        for (const Statement &t : tbls->children) {
            require(t.name == "Tbl", "<" + t.name + "> in <Tbls>", &t);
            const int id = integerOf(t, "TblID");
            require(tables.emplace(id, 0).second, "the table id " + std::to_string(id) + " is used twice", &t);
            checkTable(t);
        }
    }
    if (const Statement *af = d.section("AFrames")) {
        for (const Statement &f : af->children) {
            require(f.name == "Frame", "<" + f.name + "> in <AFrames>", &f);
            const int id = integerOf(f, "ID");
            // The id goes into objectIds before checkFrame() runs, so that a group inside the
            // frame cannot take it.
            require(objectIds.insert(id).second, "the object id " + std::to_string(id) + " is used twice", &f);
            frames.emplace(id, 0);
            checkFrame(f, objectIds);
        }
    }
    // Drawing objects belong in frames only.
    for (const char *name : {"PolyLine", "Polygon", "Rectangle", "Ellipse", "Arc"}) {
        // Compares two counts instead of searching for the stray object: the direct children of
        // frames against the matches in the whole document. If three rectangles exist and two are
        // children of frames, the third must be elsewhere, for example nested in another object.
        const size_t inFrames = [&] {
            size_t n = 0;
            if (const Statement *af = d.section("AFrames"))
                for (const Statement &f : af->children)
                    for (const Statement &c : f.children) n += c.name == name;
            return n;
        }();
        require(d.all(name).size() == inFrames, std::string("a <") + name + "> outside a frame");
    }

    const Statement *flow = d.section("TextFlow");
    require(flow != nullptr, "no <TextFlow>");
    for (const Statement &p : flow->children) {
        if (p.name == "TFTag" || p.name == "TFAutoConnect" || p.name == "Notes") continue;
        require(p.name == "Para", "<" + p.name + "> in the text flow", &p);
        for (const Statement &c : p.children) {
            require(c.name == "PgfTag" || c.name == "Pgf" || c.name == "ParaLine", "<" + c.name + "> in a paragraph",
                    &c);
            if (c.name == "PgfTag")
                require(c.values.size() == 1 && c.values[0].kind == Value::String, "a bad <PgfTag>", &c);
            if (c.name != "ParaLine") continue;
            for (const Statement &e : c.children) {
                static const std::set<std::string> inLine = {"String", "Char", "Marker", "Font", "AFrame", "ATbl"};
                require(inLine.count(e.name) > 0, "<" + e.name + "> in a paragraph line", &e);
                if (e.name == "String")
                    require(e.values.size() == 1 && e.values[0].kind == Value::String, "a bad <String>", &e);
                // text() builds on this limit: it turns a <Char> other than Tab into a line end.
                if (e.name == "Char")
                    require(e.values.size() == 1 && (e.values[0].text == "Tab" || e.values[0].text == "HardReturn"),
                            "an unknown <Char>", &e);
                if (e.name == "ATbl") {
                    const int id = integer(e);
                    // The test has to come before the count, since tables[id] would create an
                    // entry for an unknown id. Anchors are counted in the paragraph lines of the
                    // text flow; one inside a table cell is not seen and leaves its count
                    // unchanged.
                    require(tables.count(id) > 0, "<ATbl " + std::to_string(id) + "> names no table", &e);
                    ++tables[id];
                }
                if (e.name == "AFrame") {
                    const int id = integer(e);
                    require(frames.count(id) > 0, "<AFrame " + std::to_string(id) + "> names no frame", &e);
                    ++frames[id];
                }
            }
        }
    }
    for (const Statement *m : d.all("Marker")) {
        const Statement *type = m->child("MType");
        // Markers without a type or of another type are passed over, whatever their text is. all()
        // also finds markers in table cells, which the walk through the text flow does not reach.
        if (!type || type->values.empty() || type->values[0].number != 8) continue;
        const Statement *mtext = m->child("MText");
        require(mtext && mtext->values.size() == 1 && mtext->values[0].kind == Value::String,
                "a hypertext marker without <MText>", m);
        const std::string &command = mtext->values[0].text;
        bool known = false;
        // The word must be followed by something: "newlink " alone has the length of its prefix
        // and is refused.
        for (const char *word : {"newlink ", "gotolink ", "message URL "})
            known = known || (command.rfind(word, 0) == 0 && command.size() > std::string(word).size());
        require(known, "an unknown hypertext command `" + command + "'", m);
    }
    for (const auto &[id, n] : tables)
        require(n == 1, "table " + std::to_string(id) + " is anchored " + std::to_string(n) + " times");
    for (const auto &[id, n] : frames)
        require(n == 1, "frame " + std::to_string(id) + " is anchored " + std::to_string(n) + " times");
    return d;
}

// The colours of the catalogue as 0xRRGGBB, by tag (CMYK percentages made
// RGB as a screen shows them).
inline std::map<std::string, unsigned> catalogColours(const Document &d) {
    std::map<std::string, unsigned> out;
    const Statement *catalog = d.section("ColorCatalog");
    if (!catalog) return out;
    for (const Statement &c : catalog->children) {
        auto part = [&](const char *name) { return numbers(*c.child(name), 1, false)[0] / 100.0; };
        const double k = part("ColorBlack");
        // Ink takes light away, and black dims the three channels alike. Cyan 100 alone gives
        // 0x00FFFF. Black 50 alone gives 127.5 a channel, which lround makes 128, so 0x808080.
        // Percentages from 0 to 100 keep a channel within one byte, and the shifted parts do not
        // overlap.
        auto channel = [&](double ink) { return static_cast<unsigned>(std::lround(255 * (1 - ink) * (1 - k))); };
        out[c.child("ColorTag")->values[0].text] = channel(part("ColorCyan")) << 16 |
                                                   channel(part("ColorMagenta")) << 8 | channel(part("ColorYellow"));
    }
    return out;
}

// A drawing object of a frame and the colour a reader draws it in.
struct ColouredObject {
    const Statement *object;
    std::string colour;
};
// The objects are pointers into the frame, which must outlive the result. After an <ObColor> of
// Red, a Rectangle, an Ellipse with its own Blue and a PolyLine come out as Red, Blue, Red,
// because a colour of its own does not touch current.
inline std::vector<ColouredObject> objectColours(const Statement &frame) {
    static const std::set<std::string> objects = {"PolyLine", "Polygon", "Rectangle", "Ellipse", "Arc", "TextLine"};
    std::vector<ColouredObject> out;
    std::string current = "Black";
    for (const Statement &c : frame.children) {
        if (c.name == "ObColor" && !c.values.empty()) current = c.values[0].text;
        if (!objects.count(c.name)) continue;
        const Statement *own = c.child("ObColor");
        out.push_back({&c, own && !own->values.empty() ? own->values[0].text : current});
    }
    return out;
}

// The hypertext commands of the document, in order ("newlink sec2", ...).
inline std::vector<std::string> hypertext(const Document &d) {
    std::vector<std::string> out;
    for (const Statement *m : d.all("Marker")) {
        const Statement *type = m->child("MType"), *mtext = m->child("MText");
        if (type && !type->values.empty() && type->values[0].number == 8 && mtext && !mtext->values.empty())
            out.push_back(mtext->values[0].text);
    }
    return out;
}

// The gotolink targets within the document that no newlink defines (a
// reader's link that leads nowhere).
inline std::vector<std::string> unresolvedLinks(const Document &d) {
    std::set<std::string> names;
    const std::vector<std::string> commands = hypertext(d);
    for (const std::string &c : commands)
        if (c.rfind("newlink ", 0) == 0) names.insert(c.substr(8));
    std::vector<std::string> out;
    for (const std::string &c : commands)
        if (c.rfind("gotolink ", 0) == 0 && c.find(':') == std::string::npos && !names.count(c.substr(9)))
            out.push_back(c.substr(9));
    return out;
}

// The decoded texts of the <String> statements below st, joined, with
// <Char Tab> as a tab and <Char HardReturn> as a line end.
inline std::string text(const Statement &st) {
    std::string out;
    // A lambda has no name to call itself by; the std::function, captured by reference, makes the
    // recursion possible.
    std::function<void(const Statement &)> walk = [&](const Statement &s) {
        for (const Statement &c : s.children) {
            if (c.name == "String" && !c.values.empty()) out += c.values[0].text;
            else if (c.name == "Char" && !c.values.empty())
                out += c.values[0].text == "Tab" ? "\t" : "\n";
            walk(c);
        }
    };
    walk(st);
    return out;
}

} // namespace mifreader

#endif
