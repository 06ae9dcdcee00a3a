// tablefile.cpp - the table file reader: attribute lines (#@NAME<tab>value),
// comments, a header of name or name:type columns, then one row a line with
// tab-separated fields. The reader works on the whole text in memory, splits
// each line in place and converts each field straight into its cell, so that
// loading costs little more than splitting the lines.
#include "platform/cql/internal.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

using namespace cql;

namespace {

// One text for the whole process, built on first use. Each setLastError replaces it, so a pointer
// got from CQL_LastError holds only until the next one.
std::string &lastError() {
    static std::string text;
    return text;
}

// Gives a half-built table back on every early return of readTableFile, so its error paths need no
// cleanup of their own.
struct TableReleaser {
    void operator()(MemTable *t) const { releaseTable(&t->table); }
};
using TablePtr = std::unique_ptr<MemTable, TableReleaser>;

// A column's type settled once, in the header, so that readCell switches on a small value for each
// cell. Other takes the declared types, which convert through their own fromText.
enum class Kind { Integer, Number, Boolean, String, Other };

Kind kindOf(CQL_Type t) {
    if (t == CQL_integerType) return Kind::Integer;
    if (t == CQL_numberType) return Kind::Number;
    if (t == CQL_booleanType) return Kind::Boolean;
    if (t == CQL_stringType) return Kind::String;
    return Kind::Other;
}

// \t, \n and \\ stand for tab, line end and backslash; any other backslash is
// kept as it is.
std::string unescape(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        // A backslash that ends the field has no partner and falls through to be kept. Pairs are
        // consumed together, so two backslashes followed by n give one backslash and an n, not a
        // line end.
        if (f[i] == '\\' && i + 1 < f.size()) {
            char n = f[i + 1];
            if (n == 't') {
                out += '\t';
                ++i;
                continue;
            }
            if (n == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (n == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += f[i];
    }
    return out;
}

std::string where(const std::string &name, int line) { return name + ", line " + std::to_string(line) + ": "; }

std::string shown(std::string_view f) {
    // Cut at 60 bytes, so that a huge field cannot swell the error message.
    std::string s(f.substr(0, 60));
    if (f.size() > 60) s += "...";
    return "\"" + s + "\"";
}

// Reads the header; false with `error` set.
bool readHeader(std::string_view ln, MemTable &t, std::vector<Kind> &kinds, const std::string &where,
                std::string &error) {
    size_t start = 0;
    std::unordered_set<std::string_view> names; // views into the line
    while (true) {
        size_t tab = ln.find('\t', start);
        std::string_view f = ln.substr(start, tab == std::string_view::npos ? ln.npos : tab - start);
        // The caller has already taken one \r off the line's end; one left on a field here would
        // become part of the name or type name.
        if (!f.empty() && f.back() == '\r') f.remove_suffix(1);
        std::string_view name = f, typeName;
        // The last colon splits, so a:b:integer is the column a:b of type integer. A name that
        // holds a colon therefore needs its type written out: a:b alone asks for a type b.
        size_t colon = f.rfind(':');
        if (colon != std::string_view::npos) {
            name = f.substr(0, colon);
            typeName = f.substr(colon + 1);
        }
        if (name.empty()) {
            error = where + "a column of the header has no name";
            return false;
        }
        CQL_Type type = CQL_stringType;
        if (colon != std::string_view::npos) {
            type = typeByName(typeName);
            if (!type) {
                error = where + "unknown column type " + shown(typeName);
                return false;
            }
            // The fromText of these types ignores its text and gives 0, so without this check
            // their cells would all load as undefined with no error.
            if (type == CQL_listType || type == CQL_tableType || type == CQL_taggedType || type == CQL_voidType) {
                error = where + "a column of type " + std::string(typeName) + " cannot be read from a table file";
                return false;
            }
        }
        if (!names.insert(name).second) {
            error = where + "the column " + shown(name) + " appears twice";
            return false;
        }
        // String cells read from the file are kept in the table's arena.
        t.columns.push_back(Column{std::string(name), type, {}, type == CQL_stringType});
        // Stays parallel to t.columns: readTableFile indexes both with the same column number.
        kinds.push_back(kindOf(type));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return true;
}

// Converts one field; false means that the type cannot read the text, and the caller then words
// the error.
bool readCell(std::string_view f, MemTable &t, Column &c, Kind k, CQL_Value &out) {
    // An empty field is the undefined value for every type, strings included, so no cell read here
    // is an empty string.
    if (f.empty()) {
        out = c.type->nullValue();
        return true;
    }
    switch (k) {
    case Kind::Integer: {
        int32_t i;
        // The whole field must be a number in 32-bit range: +5 reads as 5, while 12x and
        // 2147483648 fail.
        if (readInt32(f, i)) out = CQL_FromInt(i);
        else if (f == "undef")
            out = CQL_FromInt(CQL_INTEGER_UNDEF);
        else
            return false;
        return true;
    }
    case Kind::Number: {
        float v;
        if (readFloat(f, v)) out = CQL_FromFloat(v);
        else if (f == "undef")
            out = CQL_FromFloat(CQL_NUMBER_UNDEF);
        else
            return false;
        return true;
    }
    case Kind::Boolean: {
        int b;
        if (readBool(f, b)) out = static_cast<CQL_Value>(b);
        else if (f == "undef")
            out = CQL_BOOL_UNDEF;
        else
            return false;
        return true;
    }
    case Kind::String:
        // The word undef gets no special treatment here: in a string column it is plain text. Only
        // a field with a backslash pays for the temporary string of unescape.
        if (std::memchr(f.data(), '\\', f.size())) out = CQL_FromPtr(t.texts.copy(unescape(f)));
        else
            out = CQL_FromPtr(t.texts.copy(f));
        return true;
    case Kind::Other: {
        // fromText needs a terminated string and f is only a view into the line. The copy is gone
        // on return, and a text the type cannot read is not reported as an error.
        std::string text = unescape(f);
        out = c.type->fromText(text.c_str());
        return true;
    }
    }
    return false;
}

} // namespace

namespace cql {

void setLastError(std::string text) { lastError() = std::move(text); }

// Returns a table the caller must release, or null with error set. The name and firstLine serve
// only the messages.
MemTable *readTableFile(const char *data, size_t length, const std::string &name, int firstLine,
                        std::string &error) {
    TablePtr table(new MemTable);
    std::vector<Kind> kinds;
    bool haveHeader = false;
    int line = firstLine;
    size_t pos = 0;
    size_t estimate = 0;
    // One scan of the whole text spares the scan of each line in the usual case. A NUL must be
    // refused because string cells are handled as C strings and would end there.
    bool hasNul = std::memchr(data, '\0', length) != nullptr;
    // The header uses up one line, so the count of line ends is never below the number of rows,
    // even when the last line has none.
    for (const char *p = data, *end = data + length; (p = static_cast<const char *>(std::memchr(p, '\n', end - p)));
         ++p)
        ++estimate;
    while (pos < length) {
        const char *lineStart = data + pos;
        const char *nl = static_cast<const char *>(std::memchr(lineStart, '\n', length - pos));
        size_t len = nl ? static_cast<size_t>(nl - lineStart) : length - pos;
        std::string_view ln(lineStart, len);
        if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
        // Advances by len, the length before the \r was taken off; ln.size() would fall one byte
        // short on such lines.
        pos += len + (nl ? 1 : 0);
        int thisLine = line++;
        if (hasNul && std::memchr(ln.data(), '\0', ln.size())) {
            error = where(name, thisLine) + "the line holds a NUL byte";
            return nullptr;
        }
        if (!haveHeader) {
            // Must come before the comment test below, which would skip attributes too. The first
            // tab splits, so later tabs belong to the value.
            if (ln.size() >= 2 && ln[0] == '#' && ln[1] == '@') {
                std::string_view a = ln.substr(2);
                size_t tab = a.find('\t');
                if (tab == std::string_view::npos) table->setAttribute(std::string(a), "");
                else
                    table->setAttribute(std::string(a.substr(0, tab)), std::string(a.substr(tab + 1)));
                continue;
            }
            if (ln.empty() || ln[0] == '#') continue;
            if (!readHeader(ln, *table, kinds, where(name, thisLine), error)) return nullptr;
            // Every cell ends with a tab or a line end, so a column can hold
            // no more cells than the file has bytes per column: a wide header
            // over few rows reserves little.
            size_t rows = std::min(estimate, length / table->columns.size() + 1);
            for (Column &c : table->columns) c.cells.reserve(rows);
            haveHeader = true;
            continue;
        }
        // After the header only empty lines are skipped: a line that starts with # is a row. In a
        // one-column table an empty line is no undefined cell either.
        if (ln.empty()) continue;
        size_t ncols = table->columns.size(), col = 0, start = 0;
        while (true) {
            // After a tab at the line's end this searches zero bytes and finds nothing, which
            // yields a last, empty field: with two columns, 1<tab> is 1 and undefined.
            const char *tab = static_cast<const char *>(std::memchr(ln.data() + start, '\t', ln.size() - start));
            size_t flen = tab ? static_cast<size_t>(tab - (ln.data() + start)) : ln.size() - start;
            // Tested before columns[col] and kinds[col] are touched. The message counts the whole
            // row: with two columns and four fields, col is 2 and one tab remains, giving 3 + 1 =
            // 4.
            if (col >= ncols) {
                size_t fields = col + 1;
                for (size_t i = start; i < ln.size(); ++i) fields += ln[i] == '\t';
                error = where(name, thisLine) + "the row has " + std::to_string(fields) + " fields, the header " +
                        std::to_string(ncols);
                return nullptr;
            }
            std::string_view f = ln.substr(start, flen);
            Column &c = table->columns[col];
            CQL_Value v = 0;
            if (!readCell(f, *table, c, kinds[col], v)) {
                error = where(name, thisLine) + "field " + std::to_string(col + 1) + " (" + c.name + ", " +
                        c.type->name + ") cannot be read: " + shown(f);
                return nullptr;
            }
            c.cells.push_back(v);
            ++col;
            if (!tab) break;
            start += flen + 1;
        }
        // A short row has already added cells to its first columns, but the table is dropped
        // whole. In a table that is returned, every column holds exactly rows cells.
        if (col != ncols) {
            error = where(name, thisLine) + "the row has " + std::to_string(col) + " fields, the header " +
                    std::to_string(ncols);
            return nullptr;
        }
        ++table->rows;
    }
    if (!haveHeader) {
        error = name + ": no header line (the file holds no table)";
        return nullptr;
    }
    return table.release();
}

} // namespace cql

extern "C" CQL_Table *CQL_InternalTableLoad(CQL_IOStream *stream, const char *name) {
    if (!stream) {
        setLastError("no stream to read a table from");
        return nullptr;
    }
    CQL_Table *result = nullptr;
    guardedLastError([&] {
        // Taken before readAll, so that messages count from the line where the unread text starts.
        int firstLine = stream->line;
        stream->readAll();
        std::string shownName = name && *name ? name : stream->name;
        if (stream->tooLarge) {
            setLastError(cql::tooLargeText(shownName));
            return;
        }
        std::string error;
        MemTable *t = readTableFile(stream->buffer.data() + stream->pos, stream->buffer.size() - stream->pos,
                                    shownName, firstLine, error);
        // Done on success and failure alike: a parsed stream is used up. The table keeps its own
        // texts and does not need the buffer.
        stream->buffer.clear();
        stream->pos = 0;
        if (!t) {
            setLastError(error);
            return;
        }
        // Success clears the text, so an error from an earlier load does not linger.
        setLastError("");
        // The union and the return value are the same pointer; no second reference is taken for it
        // here.
        cql_valueUnion = CQL_FromPtr(&t->table);
        result = &t->table;
    });
    return result;
}

extern "C" const char *CQL_LastError(void) { return lastError().c_str(); }
