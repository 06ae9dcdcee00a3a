// shapes.cpp - node shape sets: building, the shapes file reader, copy,
// resize and destruction. Drawing and PostScript are in drawing.cpp.
#include "graph/shapes.h"

#include "platform/kernel/lexer.h"
#include "platform/kernel.hpp"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Builds, reads, copies, rescales and frees sets of icons, where an icon is a list of line and arc
// elements held as untyped pointers. Elements come in through QueryShapes_LinesAdd and
// QueryShapes_ArcAdd, which the text reader calls too, and slot() makes the icon they go to. An
// element carries two geometries: the natural one, fixed when it is added, and the scaled one,
// which starts equal and which QueryShapes_Resize derives again from the natural one. The set owns
// its lists, names and elements, and QueryShapes_Destroy frees them together.
struct QueryShapeIcon {
    std::vector<void *> elements; // ShapeLines* or ShapeArc*
};

namespace {

// The copy comes from malloc, so its owner releases it with free. A null text gives null, which
// slot() takes as a name not yet set.
char *copyText(const char *s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s);
    char *c = static_cast<char *>(std::malloc(n + 1));
    if (!c) throw std::bad_alloc();
    std::memcpy(c, s, n + 1);
    return c;
}

// An element's kind is read through an int pointer before its type is known, so `kind` has to stay
// the first member of both element structs. A half-built line element is accepted: it comes from
// calloc, and free takes the null arrays.
void destroyElement(void *e) {
    if (!e) return;
    if (*static_cast<int *>(e) == QUERY_SHAPE_LINES) {
        ShapeLines *l = static_cast<ShapeLines *>(e);
        std::free(l->points);
        std::free(l->scaledPoints);
        std::free(l);
    } else {
        // Whatever is not a line is taken for an arc. A third kind would need its own branch here,
        // in QueryShapes_Copy and in QueryShapes_Resize.
        ShapeArc_Destroy(static_cast<ShapeArc *>(e));
    }
}

// The room of the icon lists for `count` icons: they grow by doubling, so
// that icons added one after another (a file read in order, a copy) do not
// copy the lists at every icon. Only slot() allocates them, always to this
// room.
size_t listRoom(size_t count) { return count == 0 ? 0 : std::bit_ceil(count); }

// The slot rule: icon lists and names are appended until `index` exists; an
// icon left without a name is named by its number.
QueryShapeIcon *slot(QueryShapes *s, int index) {
    // The highest icon number is itself allowed. A null set and a bad index both give null, which
    // the adding functions turn into 0.
    if (!s || index < 0 || index > QUERY_SHAPES_MAX_ICON) return nullptr;
    if (index >= s->iconCount) {
        const size_t n = static_cast<size_t>(index) + 1;
        // The room is not stored but worked out again from iconCount. With 3 icons the room is 4;
        // asking for index 5 needs 6 entries, so both lists grow to 8 and icons 3, 4 and 5 are
        // made.
        if (n > listRoom(static_cast<size_t>(s->iconCount))) {
            const size_t room = listRoom(n);
            auto **icons = static_cast<QueryShapeIcon **>(std::realloc(s->icons, room * sizeof(QueryShapeIcon *)));
            if (!icons) throw std::bad_alloc();
            // Stored at once, because realloc has already given up the old block: if growing the
            // names then throws, the set still points to a valid list.
            s->icons = icons;
            auto **names = static_cast<char **>(std::realloc(s->iconNames, room * sizeof(char *)));
            if (!names) throw std::bad_alloc();
            s->iconNames = names;
        }
        for (size_t i = static_cast<size_t>(s->iconCount); i < n; ++i) {
            s->icons[i] = nullptr;
            s->iconNames[i] = nullptr;
        }
        // iconCount rises only after its icon exists, so when an allocation throws midway the
        // count covers just the icons made, and QueryShapes_Destroy can walk them.
        for (size_t i = static_cast<size_t>(s->iconCount); i < n; ++i) {
            s->icons[i] = new QueryShapeIcon;
            s->iconCount = static_cast<int>(i) + 1;
        }
    }
    // Only the icon asked for gets its number as a name. Icons created on the way to it keep a
    // null name until slot() is called for them, so code that reads iconNames has to accept null.
    if (!s->iconNames[index]) s->iconNames[index] = copyText(std::to_string(index).c_str());
    return s->icons[index];
}

// Multiplying before dividing keeps the fraction until the end: 7 scaled from 20 to 30 is 210 / 20
// = 10, and -7 gives -10. The product of two ints fits in long long. A natural size of zero leaves
// the value as it was.
long long scaleValue(long long v, long long scaled, long long natural) {
    return natural == 0 ? v : v * scaled / natural; // C++ division truncates toward zero
}

// The lower bound is -2147483647, one above the smallest int, so a result can be negated without
// overflow.
int clampInt(long long v) {
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL) return -2147483647;
    return static_cast<int>(v);
}

// ---- The shapes file reader ------------------------------------------------

struct ParseError {
    // Where the lexer stood at the throw, which is why the checks run before the token is passed
    // over.
    int line, column;
    std::string reason;
};

// An icon element or name that could not be made: the guard said why, and
// the reading ends.
struct Abandoned {};
// Turns the 0 of a failed adding call into an exception, which leaves the nested reading loops in
// one step.
void made(int ok) {
    if (!ok) throw Abandoned{};
}

// An element held until its icon takes it.
using HeldElement = std::unique_ptr<void, void (*)(void *)>;

// A recursive descent reader with one current token: a method expects its construct to start at
// that token and leaves the token after it current. It fills the set in place and owns neither the
// set nor the lexer; after a throw the set is half filled and its owner discards it.
class Reader {
public:
    Reader(CLex *lex, QueryShapes *s) : lex_(lex), s_(s) {}

    // The first next() is needed because the checks look at the current token, and there is none
    // before it.
    void run() {
        next();
        word("QUERY_ICONS");
        word("VERSION");
        if (CLex_Kind(lex_) != CLEX_INTEGER || CLex_Integer(lex_) != 1) fail("version 1 expected");
        next();
        header();
        // Icons, until the END that ends the file; other words here are skipped.
        for (;;) {
            int kind = CLex_Kind(lex_);
            // Tested before the words are: at the end of the input, skipping on with next() would
            // never leave the loop.
            if (kind == CLEX_END) fail("END expected before the end of the input");
            if (kind == CLEX_ERROR) fail(CLex_Error(lex_));
            // This END is the file's own, since icon() consumes both words of its END ICON. Text
            // after it is not read.
            if (CLex_IsWord(lex_, "END")) return;
            if (CLex_IsWord(lex_, "ICON")) icon();
            else
                next();
        }
    }

private:
    void next() {
        CLex_Next(lex_);
        if (CLex_Kind(lex_) == CLEX_ERROR) fail(CLex_Error(lex_));
    }
    [[noreturn]] void fail(const std::string &reason) {
        throw ParseError{CLex_Line(lex_), CLex_Column(lex_), reason};
    }
    void word(const char *w) {
        if (!CLex_IsWord(lex_, w)) fail(std::string(w) + " expected");
        next();
    }
    void punct(char c) {
        if (!CLex_IsChar(lex_, c)) fail(std::string("'") + c + "' expected");
        next();
    }
    // Both bounds are allowed. The range is checked before next(), so an error is placed at the
    // number itself.
    int integer(int lo, int hi, const char *what) {
        if (CLex_Kind(lex_) != CLEX_INTEGER) fail(std::string(what) + ": an integer expected");
        int v = CLex_Integer(lex_);
        if (v < lo || v > hi)
            fail(std::string(what) + " out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        next();
        return v;
    }
    std::string identifier() {
        if (CLex_Kind(lex_) != CLEX_IDENTIFIER) fail("a name expected");
        // Taken into a string of its own before next() moves the lexer on.
        std::string name = CLex_Text(lex_);
        next();
        return name;
    }

    // The clauses may come in any order and may repeat, the later one winning. ICON or END stops
    // the loop and stays current for run().
    void header() {
        for (;;) {
            if (CLex_IsWord(lex_, "ICON") || CLex_IsWord(lex_, "END")) return;
            if (CLex_IsWord(lex_, "NAME")) {
                next();
                punct('=');
                std::string name = identifier();
                std::free(s_->name);
                // Cleared between free and copy: if copyText throws, QueryShapes_Destroy frees
                // `name` again, and it must not meet the old pointer.
                s_->name = nullptr;
                s_->name = copyText(name.c_str());
            } else if (CLex_IsWord(lex_, "BOX")) {
                next();
                punct('=');
                punct('(');
                int w = integer(1, kMaxSize, "box width");
                punct(',');
                int h = integer(1, kMaxSize, "box height");
                punct(')');
                s_->boxWidth = w;
                s_->boxHeight = h;
            } else if (CLex_IsWord(lex_, "MARGIN")) {
                next();
                punct('=');
                punct('(');
                // The order in the text is left, right, bottom, top. Only left and top are kept as
                // margins; right and bottom count just in the total size.
                int m[4];
                for (int i = 0; i < 4; ++i) {
                    if (i) punct(',');
                    m[i] = integer(0, kMaxSize, "margin");
                }
                punct(')');
                s_->marginLeft = m[0];
                s_->marginTop = m[3];
                // Uses the box as it stands now, so a BOX clause has to come before MARGIN to
                // count here. A box of 40 by 20 with margins (5, 5, 2, 3) gives 50 by 25 and a top
                // margin of 3.
                s_->width = m[0] + m[1] + s_->boxWidth;
                s_->height = m[2] + m[3] + s_->boxHeight;
            } else if (CLex_Kind(lex_) == CLEX_END) {
                fail("ICON or END expected before the end of the input");
            } else {
                fail("NAME, BOX, MARGIN or ICON expected");
            }
        }
    }

    // In a box 40 wide, 25 percent is 10; in one 10 wide, 55 percent is cut to 5. The header is
    // finished before the first icon, so the box no longer changes while coordinates are
    // converted.
    int xValue(int v) const { return static_cast<int>(static_cast<long long>(s_->boxWidth) * v / 100); }
    int yValue(int v) const { return static_cast<int>(static_cast<long long>(s_->boxHeight) * v / 100); }

    // A number that appears twice adds to the same icon. An icon with neither NAME nor elements
    // never reaches slot(), so by itself it adds nothing to the set.
    void icon() {
        next(); // ICON
        int n = integer(0, QUERY_SHAPES_MAX_ICON, "icon number");
        if (CLex_IsWord(lex_, "NAME")) {
            next();
            punct('=');
            std::string name = identifier();
            made(QueryShapes_SetName(s_, n, name.c_str()));
        }
        for (;;) {
            if (CLex_IsWord(lex_, "END")) {
                next();
                word("ICON");
                return;
            }
            // Both answers are kept because next() passes the word before the branch on it is
            // taken.
            bool lines = CLex_IsWord(lex_, "LINE");
            bool arc = CLex_IsWord(lex_, "ARC");
            if (!lines && !arc) {
                if (CLex_Kind(lex_) == CLEX_END) fail("END ICON expected before the end of the input");
                fail("LINE, ARC or END ICON expected");
            }
            next();
            int filled = 0;
            if (CLex_IsWord(lex_, "FILLED")) {
                filled = 1;
                next();
            }
            punct('(');
            if (lines) {
                std::vector<int> pts;
                for (int count = 0;; ++count) {
                    // The first point is required; a closing parenthesis is accepted only from the
                    // second turn on.
                    if (count) {
                        if (CLex_IsChar(lex_, ')')) break;
                        punct(',');
                    }
                    // Checked after the comma, so a full list followed by its closing parenthesis
                    // passes and only one more point fails.
                    if (count == QUERY_SHAPES_MAX_POINTS) fail("at most 16 points in a LINE");
                    punct('{');
                    int x = integer(-kMaxPercent, kMaxPercent, "x");
                    punct(',');
                    int y = integer(-kMaxPercent, kMaxPercent, "y");
                    punct('}');
                    pts.push_back(xValue(x));
                    pts.push_back(yValue(y));
                }
                punct(')');
                // `pts` alternates x and y, so three points are six values and the count passed is
                // 3.
                made(QueryShapes_LinesAdd(s_, n, filled, static_cast<int>(pts.size() / 2), pts.data()));
            } else {
                int v[6];
                const char *names[6] = {"x", "y", "width", "height", "start angle", "arc angle"};
                for (int i = 0; i < 6; ++i) {
                    if (i) punct(',');
                    v[i] = integer(i < 4 ? -kMaxPercent : -kMaxAngle, i < 4 ? kMaxPercent : kMaxAngle, names[i]);
                }
                punct(')');
                // Angles go from degrees to 64ths of a degree: 90 becomes 5760. The largest
                // allowed, 3600, becomes 230400 and fits easily.
                int values[6] = {xValue(v[0]), yValue(v[1]), xValue(v[2]), yValue(v[3]), v[4] * 64, v[5] * 64};
                made(QueryShapes_ArcAdd(s_, n, filled, values));
            }
        }
    }

    static constexpr int kMaxSize = 10000;    // box and margins
    static constexpr int kMaxPercent = 10000; // coordinates, in percent of the box
    static constexpr int kMaxAngle = 3600;    // degrees
    CLex *lex_;
    QueryShapes *s_;
};

} // namespace

extern "C" {

// calloc leaves the lists null and the count zero, the empty state that the realloc calls in
// slot() and QueryShapes_Destroy start from. The sizes are stored as given.
QueryShapes *QueryShapes_Create(int marginLeft, int marginTop, int boxWidth, int boxHeight, int width, int height) {
    QueryShapes *s = static_cast<QueryShapes *>(std::calloc(1, sizeof(QueryShapes)));
    if (!s) {
        // Made only to be reported, not thrown.
        std::bad_alloc e;
        query::kernel::failed("QueryShapes_Create", &e);
        return nullptr;
    }
    s->marginLeft = marginLeft;
    s->marginTop = marginTop;
    s->boxWidth = boxWidth;
    s->boxHeight = boxHeight;
    s->width = width;
    s->height = height;
    return s;
}

// Gives a complete set, which the caller frees with QueryShapes_Destroy, or null; a set read
// halfway is destroyed on the way out.
QueryShapes *QueryShapes_Parse(CIO_Input *source, QueryShapes_ErrorCallback errorCallback) {
    return query::kernel::guard<QueryShapes *>("QueryShapes_Parse", nullptr, [&]() -> QueryShapes * {
        static const CLex_Recogniser recognisers[] = {CLex_GetSpaces,     CLex_GetAdaComment, CLex_CheckSeparator,
                                                      CLex_GetIdentifier, CLex_GetString,     CLex_GetInteger,
                                                      CLex_GetFloat,      CLex_GetChar,       nullptr};
        CLex *lex = CLex_Open(source, recognisers);
        if (!lex) return nullptr;
        std::unique_ptr<CLex, void (*)(CLex *)> guard(lex, CLex_Close);
        // Until a BOX or MARGIN clause says otherwise: the library's default set.
        std::unique_ptr<QueryShapes, void (*)(QueryShapes *)> s(QueryShapes_Create(5, 0, 10, 10, 20, 10),
                                                                QueryShapes_Destroy);
        if (!s) return nullptr;
        // The lexer's holder lies outside the try, so the lexer is still open in the handler that
        // asks for its name.
        try {
            Reader(lex, s.get()).run();
            return s.release();
        } catch (const ParseError &e) {
            // The reason text lives only during the call, so a callback that keeps it has to copy
            // it. Without a callback a syntax error shows only as the null result.
            if (errorCallback) errorCallback(CLex_Name(lex), e.line, e.column, e.reason.c_str());
        } catch (const Abandoned &) {
        }
        return nullptr;
    });
}

// The names are copies, independent of the set, and go back through QueryShapes_FreeNames. An
// entry is null where the icon has no name yet.
QueryShapeNames *QueryShapes_GetNames(QueryShapes *shapes) {
    if (!shapes) return nullptr;
    return query::kernel::guard<QueryShapeNames *>("QueryShapes_GetNames", nullptr, [&] {
        QueryShapeNames *names = static_cast<QueryShapeNames *>(std::calloc(1, sizeof(QueryShapeNames)));
        if (!names) throw std::bad_alloc();
        std::unique_ptr<QueryShapeNames, void (*)(QueryShapeNames *)> held(names, QueryShapes_FreeNames);
        // An empty set skips the allocation, because calloc of zero entries may return null and
        // would look like a failure.
        if (shapes->iconCount > 0) {
            names->names = static_cast<char **>(std::calloc(static_cast<size_t>(shapes->iconCount), sizeof(char *)));
            if (!names->names) throw std::bad_alloc();
        }
        // Set before the copying: the entries start as null, so if a copy throws,
        // QueryShapes_FreeNames frees those made and passes over the rest.
        names->count = shapes->iconCount;
        for (int i = 0; i < shapes->iconCount; ++i) names->names[i] = copyText(shapes->iconNames[i]);
        return held.release();
    });
}

void QueryShapes_FreeNames(QueryShapeNames *names) {
    if (!names) return;
    for (int i = 0; i < names->count; ++i) std::free(names->names[i]);
    std::free(names->names);
    std::free(names);
}

// Creates the icon when it does not exist yet. A null name clears the entry, and the next slot()
// call for that icon names it by its number.
int QueryShapes_SetName(QueryShapes *shapes, int index, const char *name) {
    return query::kernel::guard("QueryShapes_SetName", 0, [&] {
        if (!slot(shapes, index)) return 0;
        // Copied before the old name is freed, so the old one survives a failed allocation and
        // `name` may even be the stored text itself.
        char *copy = copyText(name);
        std::free(shapes->iconNames[index]);
        shapes->iconNames[index] = copy;
        return 1;
    });
}

// `points` holds `count` pairs of x and y and is copied, so the caller keeps its array. Returns 1
// when the element was added and 0 otherwise.
int QueryShapes_LinesAdd(QueryShapes *shapes, int index, int filled, int count, const int *points) {
    if (count < 1 || !points) return 0;
    return query::kernel::guard("QueryShapes_LinesAdd", 0, [&] {
        QueryShapeIcon *icon = slot(shapes, index);
        if (!icon) return 0;
        ShapeLines *l = static_cast<ShapeLines *>(std::calloc(1, sizeof(ShapeLines)));
        if (!l) throw std::bad_alloc();
        // From here a throw frees the struct and whichever of the two arrays was made.
        HeldElement held(l, destroyElement);
        l->kind = QUERY_SHAPE_LINES;
        l->filled = filled;
        l->count = count;
        const size_t bytes = static_cast<size_t>(count) * 2 * sizeof(int);
        l->points = static_cast<int *>(std::malloc(bytes));
        l->scaledPoints = static_cast<int *>(std::malloc(bytes));
        if (!l->points || !l->scaledPoints) throw std::bad_alloc();
        std::memcpy(l->points, points, bytes);
        // Only the first pair is moved by the margins; the later pairs are stored as given. With
        // margins 5 and 0, (2, 3), (4, 0) is stored as (7, 3), (4, 0).
        l->points[0] += shapes->marginLeft;
        l->points[1] += shapes->marginTop;
        // Gives the scaled points usable values before any QueryShapes_Resize.
        std::memcpy(l->scaledPoints, l->points, bytes);
        // push_back can throw, so the holder lets go only after the icon has the pointer.
        icon->elements.push_back(l);
        held.release();
        return 1;
    });
}

// `values` holds x, y, width, height, start angle and arc angle, in that order. The angles are
// stored unchanged, so they must already be in the unit the reader converts to.
int QueryShapes_ArcAdd(QueryShapes *shapes, int index, int filled, const int *values) {
    if (!values) return 0;
    return query::kernel::guard("QueryShapes_ArcAdd", 0, [&] {
        QueryShapeIcon *icon = slot(shapes, index);
        if (!icon) return 0;
        ShapeArc *a = static_cast<ShapeArc *>(std::calloc(1, sizeof(ShapeArc)));
        if (!a) throw std::bad_alloc();
        HeldElement held(a, destroyElement);
        a->kind = QUERY_SHAPE_ARC;
        a->filled = filled;
        // The margins move the position only; width and height stay as given.
        a->x = values[0] + shapes->marginLeft;
        a->y = values[1] + shapes->marginTop;
        a->width = values[2];
        a->height = values[3];
        a->start = values[4];
        a->extent = values[5];
        a->sx = a->x;
        a->sy = a->y;
        a->swidth = a->width;
        a->sheight = a->height;
        a->sstart = a->start;
        a->sextent = a->extent;
        icon->elements.push_back(a);
        held.release();
        return 1;
    });
}

void ShapeArc_Destroy(ShapeArc *arc) { std::free(arc); }

// The elements are copied in depth, so either set can be resized or destroyed without touching the
// other. The scaled geometry of the source is not carried over.
QueryShapes *QueryShapes_Copy(QueryShapes *shapes) {
    if (!shapes) return nullptr;
    return query::kernel::guard<QueryShapes *>("QueryShapes_Copy", nullptr, [&]() -> QueryShapes * {
        std::unique_ptr<QueryShapes, void (*)(QueryShapes *)> c(
            QueryShapes_Create(shapes->marginLeft, shapes->marginTop, shapes->boxWidth, shapes->boxHeight,
                               shapes->width, shapes->height),
            QueryShapes_Destroy);
        if (!c) return nullptr;
        {
            for (int i = 0; i < shapes->iconCount; ++i) {
                // The index rises by one a turn, so slot() appends one icon each time. It cannot
                // be null here, since the index exists in the source and is therefore within the
                // limit.
                QueryShapeIcon *to = slot(c.get(), i);
                for (void *e : shapes->icons[i]->elements) {
                    HeldElement copy(nullptr, destroyElement);
                    if (*static_cast<int *>(e) == QUERY_SHAPE_LINES) {
                        const ShapeLines *l = static_cast<const ShapeLines *>(e);
                        ShapeLines *n = static_cast<ShapeLines *>(std::calloc(1, sizeof(ShapeLines)));
                        if (!n) throw std::bad_alloc();
                        *n = *l;
                        // The struct assignment also copied the source's array pointers. They are
                        // cleared before the holder takes the element, or a failed allocation
                        // would free the source's points.
                        n->points = n->scaledPoints = nullptr;
                        copy.reset(n);
                        const size_t bytes = static_cast<size_t>(l->count) * 2 * sizeof(int);
                        n->points = static_cast<int *>(std::malloc(bytes));
                        n->scaledPoints = static_cast<int *>(std::malloc(bytes));
                        if (!n->points || !n->scaledPoints) throw std::bad_alloc();
                        std::memcpy(n->points, l->points, bytes);
                        // not resized yet: the natural geometry stands in
                        std::memcpy(n->scaledPoints, l->points, bytes);
                    } else {
                        ShapeArc *n = static_cast<ShapeArc *>(std::calloc(1, sizeof(ShapeArc)));
                        if (!n) throw std::bad_alloc();
                        *n = *static_cast<const ShapeArc *>(e);
                        // As for lines, the scaled fields go back to the natural ones.
                        n->sx = n->x;
                        n->sy = n->y;
                        n->swidth = n->width;
                        n->sheight = n->height;
                        n->sstart = n->start;
                        n->sextent = n->extent;
                        copy.reset(n);
                    }
                    to->elements.push_back(copy.get());
                    copy.release();
                }
            }
        }
        return c.release();
    });
}

// Elements are freed one by one before their icon, because a vector of void pointers does not free
// what they point to. Icons come from new and need delete; the lists, names and the set itself
// come from the malloc family. Null is accepted.
void QueryShapes_Destroy(QueryShapes *shapes) {
    if (!shapes) return;
    for (int i = 0; i < shapes->iconCount; ++i) {
        if (shapes->icons[i]) {
            for (void *e : shapes->icons[i]->elements) destroyElement(e);
            delete shapes->icons[i];
        }
        std::free(shapes->iconNames[i]);
    }
    std::free(shapes->icons);
    std::free(shapes->iconNames);
    std::free(shapes->name);
    std::free(shapes);
}

// Works from the natural geometry each time, so repeated calls do not add up rounding errors and
// the order of sizes does not matter. Horizontal values follow the width ratio and vertical ones
// the height ratio; a zero natural size leaves its axis at the natural values.
void QueryShapes_Resize(QueryShapes *shapes, int naturalWidth, int scaledWidth, int naturalHeight,
                        int scaledHeight) {
    if (!shapes) return;
    for (int i = 0; i < shapes->iconCount; ++i) {
        for (void *e : shapes->icons[i]->elements) {
            if (*static_cast<int *>(e) == QUERY_SHAPE_LINES) {
                ShapeLines *l = static_cast<ShapeLines *>(e);
                for (int p = 0; p < l->count; ++p) {
                    // The point (7, 3) with the width going from 20 to 50 and the height from 10
                    // to 20 becomes (17, 6): 350 / 20 is cut to 17.
                    l->scaledPoints[2 * p] = clampInt(scaleValue(l->points[2 * p], scaledWidth, naturalWidth));
                    l->scaledPoints[2 * p + 1] = clampInt(
                        scaleValue(l->points[2 * p + 1], scaledHeight, naturalHeight));
                }
            } else {
                ShapeArc *a = static_cast<ShapeArc *>(e);
                a->sx = clampInt(scaleValue(a->x, scaledWidth, naturalWidth));
                a->sy = clampInt(scaleValue(a->y, scaledHeight, naturalHeight));
                a->swidth = clampInt(scaleValue(a->width, scaledWidth, naturalWidth));
                a->sheight = clampInt(scaleValue(a->height, scaledHeight, naturalHeight));
                // Angles are not scaled, even when width and height change by different ratios.
                a->sstart = a->start;
                a->sextent = a->extent;
            }
        }
    }
}

// A null set or an unknown icon counts as having no elements, so a caller can loop up to the
// result without checking first.
int QueryShapes_ElementCount(const QueryShapes *shapes, int index) {
    if (!shapes || index < 0 || index >= shapes->iconCount) return 0;
    return static_cast<int>(shapes->icons[index]->elements.size());
}

// The count is 0 for a null set or a bad index, so this one test also covers them before the lists
// are touched. The element still belongs to the set and stays in place until QueryShapes_Destroy;
// adding others moves only the list of pointers.
const void *QueryShapes_Element(const QueryShapes *shapes, int index, int i) {
    if (i < 0 || i >= QueryShapes_ElementCount(shapes, index)) return nullptr;
    return shapes->icons[index]->elements[static_cast<size_t>(i)];
}

} // extern "C"
