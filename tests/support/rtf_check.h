// rtf_check.h - a strict structural check of the RTF documents the library
// writes: one document group opened by "{\rtf1", balanced groups, only the
// control words and symbols the writer and its installed files use, hex
// escapes with two digits, and drawing objects with the properties readers
// need (shape groups with their place and group box, shapes with an id,
// their place, a type, well-formed properties, vertex lists that hold as
// many points as they say, segment lists that start with a move, end with an
// end and use exactly the vertices, dashings readers know, text boxes with
// their text).
#ifndef QUERY_TESTS_SUPPORT_RTF_CHECK_H
#define QUERY_TESTS_SUPPORT_RTF_CHECK_H

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rtfcheck {

// A node of the tree that parse() builds. Words, text and nested groups are kept in separate
// lists, so their order among each other is lost. The kids are held by pointer, which makes a
// Group movable but not copyable.
struct Group {
    std::vector<std::string> words;           // control words in order, with their numbers ("cellx600")
    std::string text;                         // the group's own text, escapes undone loosely
    std::vector<std::unique_ptr<Group>> kids; // nested groups in order
    bool starred = false;                     // a {\* destination
    // Gives the word with its number, so a comparison with "shp" holds just for a word written
    // without one. A group without words gives an empty string.
    std::string first() const { return words.empty() ? "" : words.front(); }
    // The word's name without its number.
    static std::string name(const std::string &w) {
        size_t i = 0;
        while (i < w.size() && std::isalpha(static_cast<unsigned char>(w[i]))) ++i;
        return w.substr(0, i);
    }
    // Reads what follows the letters: "cellx600" gives 600 and "shpleft-20" gives -20. A word
    // without a number gives 0.
    static long number(const std::string &w) { return std::strtol(w.c_str() + name(w).size(), nullptr, 10); }
    bool has(const std::string &n) const {
        for (const auto &w : words)
            if (name(w) == n) return true;
        return false;
    }
    // The fallback stands for a missing word alone; a word that is there without a number gives 0.
    // checkShape() takes the -1 as a sign that the id is missing.
    long value(const std::string &n, long fallback = -1) const {
        for (const auto &w : words)
            if (name(w) == n) return number(w);
        return fallback;
    }
};

// Holds names without numbers, since controlWord() looks a word up before it appends the digits. A
// word that the writer starts to use has to be added here, or documents with it are reported.
inline const std::set<std::string> &knownWords() {
    static const std::set<std::string> words = {
        // document header
        "rtf", "ansi", "ansicpg", "deff", "deflang", "fonttbl", "f", "froman", "fswiss", "fmodern", "fcharset",
        "fprq", "falt", "colortbl", "red", "green", "blue", "stylesheet", "sbasedon", "snext", "info", "comment",
        "paperw", "paperh", "margl", "margr", "margt", "margb", "widowctrl", "ftnbj", "sectd", "pgndec",
        // paragraphs and characters
        "pard", "plain", "par", "page", "line", "tab", "ldblquote", "rdblquote", "nowidctlpar", "s", "sb", "sa",
        "sl", "slmult", "qj", "qc", "ql", "qr", "keepn", "pagebb", "outlinelevel", "fs", "b", "i", "cf",
        // tables
        "trowd", "trleft", "trgaph", "trpaddl", "trpaddr", "trpaddfl", "trpaddfr", "trhdr", "intbl", "clbrdrt",
        "clbrdrb", "clbrdrl", "clbrdrr", "brdrs", "brdrw", "cellx", "cell", "row",
        // drawing objects
        "shp", "shpinst", "shpgrp", "shplid", "sp", "sn", "sv", "shpleft", "shptop", "shpright", "shpbottom",
        "shpfhdr", "shpbxcolumn", "shpbypara", "shpwr", "shplockanchor", "shptxt"};
    return words;
}

// Names are compared letter by letter. The spelling pVerticies is the one the RTF format uses, and
// checkShape() looks the property up under it.
inline const std::set<std::string> &knownProperties() {
    static const std::set<std::string> names = {
        "relLeft",     "relTop",    "relRight",   "relBottom",        "groupLeft",  "groupTop",    "groupRight",
        "groupBottom", "fFlipH",    "fFlipV",     "fLockAspectRatio", "shapeType",  "fFilled",     "fillColor",
        "fLine",       "lineColor", "lineWidth",  "dxTextLeft",       "dyTextTop",  "dxTextRight", "dyTextBottom",
        "geoRight",    "geoBottom", "pVerticies", "pSegmentInfo",     "lineDashing"};
    return names;
}

// Works in two steps: parse() turns the text into a tree of groups, then visit() walks it and
// checks the drawing objects. Both report through fail(), so one run can list several problems,
// unlike a check that stops at the first.
class Checker {
public:
    // The problems found in `doc` (empty when it is sound).
    std::vector<std::string> check(const std::string &doc) {
        // Clears what an earlier call left, so one Checker can be used for several documents and
        // their shape ids do not clash.
        problems_.clear();
        ids_.clear();
        size_t i = 0;
        while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i]))) ++i;
        if (doc.compare(i, 6, "{\\rtf1") != 0) fail("the document does not start with {\\rtf1");
        // The root is not a group of the document but a holder for it: the document group becomes
        // its first kid.
        std::unique_ptr<Group> root(new Group);
        // After a structural fault the tree is incomplete, and checking its shapes would report
        // problems that follow from the first one.
        if (!parse(doc, i, *root)) return problems_;
        for (; i < doc.size(); ++i)
            if (!std::isspace(static_cast<unsigned char>(doc[i]))) {
                fail("text after the document group");
                break;
            }
        if (root->kids.size() != 1) fail("not exactly one document group");
        else
            visit(*root->kids[0], false, false);
        return problems_;
    }

private:
    std::vector<std::string> problems_;
    // Shapes and shape groups share this set, so an id may be used once in the whole document,
    // whichever of the two has it.
    std::set<long> ids_;

    void fail(const std::string &p) {
        // Keeps the first 20 problems and drops later ones, so a badly broken document does not
        // flood the test output.
        if (problems_.size() < 20) problems_.push_back(p);
    }

    // Parses the groups at `i` into `into` until its closing brace (or the end
    // for the root). False on a structural fault.
    bool parse(const std::string &doc, size_t &i, Group &into, int depth = 0) {
        while (i < doc.size()) {
            const char c = doc[i];
            if (c == '{') {
                ++i;
                into.kids.emplace_back(new Group);
                if (!parse(doc, i, *into.kids.back(), depth + 1)) return false;
            } else if (c == '}') {
                if (depth == 0) {
                    fail("a closing brace without its group");
                    return false;
                }
                ++i;
                return true;
            } else if (c == '\\') {
                if (!controlWord(doc, i, into)) return false;
            } else {
                // Line ends in the source of an RTF file are not text, so they are left out.
                if (c != '\n' && c != '\r') into.text += c;
                ++i;
            }
        }
        if (depth > 0) {
            // Reached in the innermost open group, where depth equals the number of braces still
            // open. The outer calls return at once on false, so there is one message and not one
            // for each level.
            fail(std::to_string(depth) + " groups left open");
            return false;
        }
        return true;
    }

    // Expects i on the backslash. Escaped braces are consumed here, so parse() does not take them
    // for the start or end of a group.
    bool controlWord(const std::string &doc, size_t &i, Group &into) {
        ++i;
        if (i >= doc.size()) {
            fail("a backslash at the end");
            return false;
        }
        const char c = doc[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < doc.size() && std::isalpha(static_cast<unsigned char>(doc[i]))) ++i;
            std::string word = doc.substr(start, i - start);
            if (!knownWords().count(word)) fail("unknown control word \\" + word);
            if (i < doc.size() && (doc[i] == '-' || std::isdigit(static_cast<unsigned char>(doc[i])))) {
                // Steps over the sign or the first digit, then over the remaining digits.
                // "\\cellx600" is looked up as cellx and stored as cellx600.
                size_t n = i++;
                while (i < doc.size() && std::isdigit(static_cast<unsigned char>(doc[i]))) ++i;
                word += doc.substr(n, i - n);
            }
            // One blank ends the control word and belongs to it; a second one would be text.
            if (i < doc.size() && doc[i] == ' ') ++i;
            into.words.push_back(word);
            return true;
        }
        ++i;
        switch (c) {
        case '\\':
        case '{':
        case '}': into.text += c; return true;
        case '~': into.text += ' '; return true;
        // The mark is set on the group around it, which is where checkShape() and
        // checkShapeGroup() look for it.
        case '*': into.starred = true; return true;
        case '\'': {
            auto hex = [](char h) { return std::isdigit(static_cast<unsigned char>(h)) || (h >= 'a' && h <= 'f'); };
            if (i + 1 >= doc.size() || !hex(doc[i]) || !hex(doc[i + 1])) {
                fail("a \\' escape without two lower-case hex digits");
                return false;
            }
            // \\'e9 becomes the single byte 233. The byte is stored as it is, without regard to a
            // code page.
            into.text += static_cast<char>(std::strtol(doc.substr(i, 2).c_str(), nullptr, 16));
            i += 2;
            return true;
        }
        // Ends the parse, whereas an unknown control word is merely noted.
        default: fail(std::string("unknown control symbol \\") + c); return false;
        }
    }

    // The {\sp{\sn NAME}{\sv VALUE}} properties of a \shpinst.
    std::map<std::string, std::string> properties(const Group &inst) {
        std::map<std::string, std::string> props;
        for (const auto &k : inst.kids) {
            if (k->first() != "sp") continue;
            if (k->kids.size() != 2 || k->kids[0]->first() != "sn" || k->kids[1]->first() != "sv") {
                fail("a shape property that is not {\\sp{\\sn name}{\\sv value}}");
                continue;
            }
            std::string name = k->kids[0]->text, value = k->kids[1]->text;
            while (!name.empty() && name.front() == ' ') name.erase(0, 1);
            if (!knownProperties().count(name)) fail("unknown shape property " + name);
            if (props.count(name)) fail("shape property " + name + " given twice");
            props[name] = value;
        }
        return props;
    }

    // Allows blanks in front and a minus sign. An empty value, "+5" and "5 " with a blank behind
    // are refused.
    static bool integer(const std::string &v) {
        size_t i = v.find_first_not_of(' ');
        if (i == std::string::npos) return false;
        if (v[i] == '-') ++i;
        if (i >= v.size()) return false;
        for (; i < v.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
        return true;
    }

    // "8;N;(x,y);..." with N points; "2;N;s;..." with N numbers.
    void vertexList(const std::string &v, const std::string &what, char kind) {
        std::vector<std::string> parts;
        size_t start = 0;
        // Runs one step past the last character so that the final part is added too. A semicolon
        // at the end therefore makes an empty entry, which counts and is malformed.
        for (size_t i = 0; i <= v.size(); ++i)
            if (i == v.size() || v[i] == ';') parts.push_back(v.substr(start, i - start)), start = i + 1;
        if (parts.size() < 2 || !integer(parts[0]) || !integer(parts[1])) {
            fail(what + " without its size and count");
            return;
        }
        const long n = std::strtol(parts[1].c_str(), nullptr, 10);
        if (static_cast<long>(parts.size()) - 2 != n)
            fail(what + " says " + parts[1] + " entries but holds " + std::to_string(parts.size() - 2));
        for (size_t i = 2; i < parts.size(); ++i) {
            const std::string &p = parts[i];
            if (kind == 'p') {
                const size_t comma = p.find(',');
                // "(0,0)" with its five characters is the shortest point. The order of the tests
                // matters: the comma must be known to exist before the two substrings are cut. For
                // "(10,5)" they are "10" and "5"; a second comma would end up in the latter and
                // fail as a number.
                if (p.size() < 5 || p.front() != '(' || p.back() != ')' || comma == std::string::npos ||
                    !integer(p.substr(1, comma - 1)) || !integer(p.substr(comma + 1, p.size() - comma - 2)))
                    fail(what + " has a malformed point " + p);
            } else if (!integer(p)) {
                fail(what + " has a malformed entry " + p);
            }
        }
    }

    // The path of a free-form shape: a move first, an end last, and as many
    // vertices used as the shape has (move 0x4000: one; lines 0x0001 to
    // 0x1fff: that many; curves 0x2000 + n: 3n; close 0x6001, end 0x8000
    // and the escapes 0xa000 + ... with no vertex count: none).
    void segments(const std::string &info, long vertices) {
        std::vector<long> seg;
        size_t start = 0;
        for (size_t i = 0; i <= info.size(); ++i)
            if (i == info.size() || info[i] == ';')
                seg.push_back(std::atol(info.substr(start, i - start).c_str())), start = i + 1;
        if (seg.size() < 4) return; // reported by the list check
        long used = 0;
        // The first two entries are the size and the count of the list, so the path starts at
        // index 2.
        for (size_t i = 2; i < seg.size(); ++i) {
            const long s = seg[i];
            if (s == 0x4000) used += 1;
            else if (s >= 1 && s < 0x2000)
                used += s;
            else if (s > 0x2000 && s < 0x2100)
                used += 3 * (s & 0xff);
            else if (s == 0x6001 || s == 0x8000 || (s >= 0xa000 && s < 0xc000 && (s & 0xff) == 0))
                continue;
            else
                fail("pSegmentInfo has an unknown segment " + std::to_string(s));
        }
        if (seg[2] != 0x4000) fail("pSegmentInfo does not start with a move");
        if (seg.back() != 0x8000) fail("pSegmentInfo does not end with an end");
        if (used != vertices)
            fail("pSegmentInfo uses " + std::to_string(used) + " vertices of " + std::to_string(vertices));
    }

    // Goes on after most problems so that one run reports as much as it can. Without the inner
    // group there is nothing to look at, so that case returns at once.
    void checkShape(const Group &shp) {
        const Group *inst = nullptr;
        const Group *text = nullptr;
        for (const auto &k : shp.kids) {
            if (k->first() == "shpinst" && k->starred) inst = k.get();
        }
        if (!inst) {
            fail("a shape without {\\*\\shpinst");
            return;
        }
        for (const auto &k : inst->kids)
            if (k->first() == "shptxt") text = k.get();
        const long id = inst->value("shplid");
        if (id < 0) fail("a shape without \\shplid");
        else if (!ids_.insert(id).second)
            fail("shape id " + std::to_string(id) + " used twice");
        auto props = properties(*inst);
        for (const char *p : {"relLeft", "relTop", "relRight", "relBottom", "shapeType"})
            if (!props.count(p)) fail("shape " + std::to_string(id) + " lacks " + p);
        // Apart from the two lists, which have a form of their own, the values must be whole
        // numbers. The comparisons below turn them into numbers with atol, which would read a
        // malformed value as 0 without a word.
        for (const auto &[name, value] : props) {
            if (name == "pVerticies") vertexList(value, "pVerticies", 'p');
            else if (name == "pSegmentInfo")
                vertexList(value, "pSegmentInfo", 'n');
            else if (!integer(value))
                fail("shape property " + name + " is not a number: " + value);
        }
        // Equal edges are allowed, as a vertical line has no width.
        if (props.count("relLeft") && props.count("relRight") &&
            std::atol(props["relLeft"].c_str()) > std::atol(props["relRight"].c_str()))
            fail("shape " + std::to_string(id) + " ends left of its start");
        if (props.count("relTop") && props.count("relBottom") &&
            std::atol(props["relTop"].c_str()) > std::atol(props["relBottom"].c_str()))
            fail("shape " + std::to_string(id) + " ends above its start");
        if (props.count("pVerticies") && props.count("pSegmentInfo"))
            segments(props["pSegmentInfo"],
                     std::atol(props["pVerticies"].c_str() + props["pVerticies"].find(';') + 1));
        if (props.count("lineDashing") &&
            (std::atol(props["lineDashing"].c_str()) < 0 || std::atol(props["lineDashing"].c_str()) > 10))
            fail("shape " + std::to_string(id) + " has an unknown lineDashing " + props["lineDashing"]);
        const std::string type = props.count("shapeType") ? props["shapeType"] : "";
        if (type == "0" && (!props.count("pVerticies") || !props.count("pSegmentInfo") || !props.count("geoRight") ||
                            !props.count("geoBottom")))
            fail("free-form shape " + std::to_string(id) + " lacks its geometry");
        if (type == "202" && !text) fail("text box " + std::to_string(id) + " without \\shptxt");
        // A shape without a shapeType has an empty type and so is reported here as well when it
        // holds text.
        if (type != "202" && text) fail("shape " + std::to_string(id) + " of type " + type + " holds text");
        if (props.count("fFilled") && props["fFilled"] == "1" && !props.count("fillColor"))
            fail("filled shape " + std::to_string(id) + " without fillColor");
    }

    // Checks the group and then its shapes itself, which is why visit() does not descend into a
    // shape group.
    void checkShapeGroup(const Group &grp) {
        const Group *inst = nullptr;
        for (const auto &k : grp.kids)
            if (k->first() == "shpinst" && k->starred) inst = k.get();
        if (!inst) {
            fail("a shape group without {\\*\\shpinst");
            return;
        }
        for (const char *w : {"shpleft", "shptop", "shpright", "shpbottom", "shplid"})
            if (!inst->has(w)) fail(std::string("a shape group without \\") + w);
        if (!ids_.insert(inst->value("shplid")).second) fail("a shape group id used twice");
        auto props = properties(*inst);
        for (const char *p : {"groupLeft", "groupTop", "groupRight", "groupBottom"})
            if (!props.count(p)) fail(std::string("a shape group without ") + p);
        int shapes = 0;
        for (const auto &k : inst->kids) {
            if (k->first() == "shp") {
                ++shapes;
                checkShape(*k);
            } else if (k->first() != "sp") {
                // Besides shapes and properties nothing may stand in the group, so a shape group
                // nested in another is reported here.
                fail("a shape group holds {\\" + k->first() + "}");
            }
        }
        if (shapes == 0) fail("a shape group without shapes");
        if (!inst->text.empty() && inst->text.find_first_not_of(' ') != std::string::npos)
            fail("text inside a shape group: " + inst->text);
    }

    // Shapes in a shape group are handled by checkShapeGroup(), so a shape met on this walk stands
    // outside one. It is reported, but its own content is still checked. Other groups are searched
    // to their full depth.
    void visit(const Group &g, bool inGroup, bool inShape) {
        const std::string head = g.first();
        if (head == "shpgrp") {
            if (inGroup || inShape) fail("a shape group inside a shape");
            checkShapeGroup(g);
            return;
        }
        if (head == "shp") {
            fail("a shape outside a shape group");
            checkShape(g);
            return;
        }
        for (const auto &k : g.kids) visit(*k, inGroup, inShape);
    }
};

// The problems of `doc`, one a line ("" when it is sound).
inline std::string problems(const std::string &doc) {
    std::string out;
    // check() returns its list by value. That matters here, because the temporary Checker is gone
    // before the loop body runs, and a reference to its member would dangle.
    for (const std::string &p : Checker().check(doc)) out += p + "\n";
    return out;
}

} // namespace rtfcheck

#endif
