// types.cpp - the four value types (null, string, integer, number) and their
// column formats.
//
// Every type formats into one result buffer shared by toString and format of
// all types; it grows to the longest text so far and is never shrunk. Width
// specifications out of range are clamped (see types.h).
#include "values/types.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 4096;
constexpr int kMinPrecision = 0;
constexpr int kMaxPrecision = 64;

// The shared result buffer. The helpers below may run out of memory; the
// type tables' entries run them under the C face's guard, which says so and
// returns "" (a format: NULL; a copy: the undefined value).
std::string &resultBuffer() {
    static std::string buffer;
    return buffer;
}

// Replaces the buffer's text with a printf-style formatting. The formats are
// the column formats made below, so the argument types always match.
__attribute__((format(printf, 1, 2))) const char *printResult(const char *fmt, ...) {
    std::string &buf = resultBuffer();
    // One pass into the room the buffer already has (every column format
    // fits in it after the first few values); a second only when it grows.
    if (buf.capacity() < 64) buf.reserve(64);
    buf.resize(buf.capacity());
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buf.data(), buf.size() + 1, fmt, args);
    va_end(args);
    if (n < 0) {
        buf.clear();
    } else if (static_cast<size_t>(n) <= buf.size()) {
        buf.resize(static_cast<size_t>(n));
    } else {
        struct End { // va_end also when the buffer cannot grow
            va_list &list;
            ~End() { va_end(list); }
        } end{again};
        buf.resize(static_cast<size_t>(n));
        std::vsnprintf(buf.data(), buf.size() + 1, fmt, again);
        return buf.c_str();
    }
    va_end(again);
    return buf.c_str();
}

// "undef" left-aligned and padded with blanks to `width` (the cut in
// cutResult shortens it for widths below 5).
const char *undefResult(int width) {
    std::string &buf = resultBuffer();
    buf.assign("undef");
    if (width > 5) buf.append(static_cast<size_t>(width - 5), ' ');
    return buf.c_str();
}

// Cuts the buffer to exactly `width` characters (padding with blanks in the
// never-expected case of a shorter text, so the width promise holds for any
// format).
const char *cutResult(int width) {
    std::string &buf = resultBuffer();
    size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    buf.resize(w, ' ');
    return buf.c_str();
}

// The width of a format text that is exactly "%", a '-' when `leftAligned`,
// up to four digits (no leading zero, which would be a flag) and
// `conversion`; -1 for any other text. Such formats are the ones the types
// make, and they are formatted below without printf (a table of many rows
// formats every cell); any other text still goes through printf.
int plainWidth(const char *format, bool leftAligned, char conversion) {
    const char *p = format;
    if (*p++ != '%') return -1;
    if (leftAligned && *p++ != '-') return -1;
    if (*p == '0') return -1;
    int width = 0;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
        if (++digits > 4) return -1;
        width = width * 10 + (*p - '0');
    }
    if (*p++ != conversion || *p != '\0') return -1;
    return width;
}

// A number whose text is wider than its column cannot be cut without showing
// other digits than its own: the cell is filled with '#' instead, as
// spreadsheets do. A shorter text is padded with blanks to `width`.
const char *numberCell(int width) {
    std::string &buf = resultBuffer();
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    if (buf.size() > w) buf.assign(w, '#');
    else
        buf.resize(w, ' ');
    return buf.c_str();
}

// `n` characters right-aligned in a field of `printWidth` as printf pads
// them, in a cell of `width` (see numberCell), in the shared result buffer.
const char *rightAligned(const char *digits, size_t n, int printWidth, int width) {
    std::string &buf = resultBuffer();
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    const size_t pad = static_cast<size_t>(printWidth) > n ? static_cast<size_t>(printWidth) - n : 0;
    if (pad + n > w) {
        buf.assign(w, '#');
    } else {
        buf.assign(pad, ' ');
        buf.append(digits, n);
        buf.resize(w, ' ');
    }
    return buf.c_str();
}

// What printf("%<printWidth>d", i) gives, cut or padded to `width`.
const char *integerResult(int32_t i, int printWidth, int width) {
    char digits[16];
    auto r = std::to_chars(digits, digits + sizeof digits, i);
    return rightAligned(digits, static_cast<size_t>(r.ptr - digits), printWidth, width);
}

// True when `format` is exactly "%W.Pf" (W and P up to four digits, W
// without a leading zero), with W and P set. Such a format of a finite
// number is made with std::to_chars, which rounds the exact binary value to
// P decimals as printf does; printf still does all else (and any locale
// whose decimal point is not '.').
bool plainFixed(const char *format, int &width, int &precision) {
    const char *p = format;
    if (*p++ != '%' || *p == '0') return false;
    auto digits = [&p](int &out) {
        out = 0;
        int n = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            if (++n > 4) return false;
            out = out * 10 + (*p - '0');
        }
        return n > 0;
    };
    if (*p >= '0' && *p <= '9') {
        if (!digits(width)) return false;
    } else {
        width = 0;
    }
    if (*p++ != '.' || !digits(precision)) return false;
    if (*p++ != 'f' || *p != '\0') return false;
    const char *point = std::localeconv()->decimal_point;
    return point && point[0] == '.' && point[1] == '\0';
}

// What printf("%<printWidth>.<precision>f", v) gives for a finite v, cut or
// padded to `width`; NULL when the digits do not fit (printf is used then).
const char *fixedResult(double v, int printWidth, int precision, int width) {
    char digits[256];
    auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return nullptr;
    return rightAligned(digits, static_cast<size_t>(r.ptr - digits), printWidth, width);
}

// What printf("%-Ns", text) gives, cut or padded to `width`, for any N: the
// first `width` bytes of the text, padded with blanks.
const char *leftTextResult(const char *text, int width) {
    std::string &buf = resultBuffer();
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    buf.assign(text, strnlen(text, w));
    buf.resize(w, ' ');
    return buf.c_str();
}

int clampWidth(int w) { return w < kMinWidth ? kMinWidth : w > kMaxWidth ? kMaxWidth : w; }
int clampPrecision(int p) { return p < kMinPrecision ? kMinPrecision : p > kMaxPrecision ? kMaxPrecision : p; }

// Texts (string values and format texts) are malloc'd, like the engine's
// strings, so either side may release a text the other made. Without memory
// for the copy: std::bad_alloc.
char *duplicate(const char *text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(n));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text, n);
    return copy;
}

// A new format record.
QueryFormat *newFormat(const char *format, int width) {
    auto fmt = std::make_unique<QueryFormat>();
    fmt->format = format && *format ? duplicate(format) : nullptr;
    fmt->width = width;
    return fmt.release();
}

// The entries of the type tables run under the C face's guard.
template <class F>
const char *guardedText(const char *what, F &&body) {
    return query::kernel::guard<const char *>(what, "", body);
}
template <class F>
QueryFormat *guardedFormat(const char *what, F &&body) {
    return query::kernel::guard<QueryFormat *>(what, nullptr, body);
}

// Reads "%d" or "%d.%d" as sscanf does; returns the number of fields read.
int readSpec(const char *spec, int *width, int *precision) {
    if (!spec) spec = "";
    int n = precision ? std::sscanf(spec, "%d.%d", width, precision) : std::sscanf(spec, "%d", width);
    return n < 0 ? 0 : n;
}

// ---- null ----
CQL_Value nullCopy(CQL_Value v) { return v; }
void nullFree(CQL_Value) {}
void nullPrint(CQL_Value, FILE *out) {
    if (out) std::fputs("undef", out);
}
const char *nullToString(CQL_Value) {
    return guardedText("nullToString", [] { return printResult("%s", ""); });
}
const char *nullFormat(CQL_Value, QueryFormat *fmt) {
    return guardedText("nullFormat", [&] {
        printResult("%s", fmt->format ? fmt->format : "");
        return cutResult(fmt->width);
    });
}
float nullToNumber(CQL_Value) { return 0.0f; }
QueryFormat *nullMakeFormat(const char *) {
    return guardedFormat("nullMakeFormat", [] { return newFormat("undef", 5); });
}

// ---- string ----
CQL_Value stringCopy(CQL_Value v) {
    return query::kernel::guard<CQL_Value>("stringCopy", 0, [&]() -> CQL_Value {
        return v ? CQL_FromPtr(duplicate(static_cast<const char *>(CQL_ToPtr(v)))) : 0;
    });
}
void stringFree(CQL_Value v) { std::free(CQL_ToPtr(v)); }
void stringPrint(CQL_Value v, FILE *out) {
    cql_valueUnion = v;
    if (out && CQL_stringType && CQL_stringType->write) CQL_stringType->write(out, v);
}
const char *stringToString(CQL_Value v) {
    return guardedText("stringToString",
                       [&] { return printResult("%s", v ? static_cast<const char *>(CQL_ToPtr(v)) : ""); });
}
const char *stringFormat(CQL_Value v, QueryFormat *fmt) {
    return guardedText("stringFormat", [&] {
        const char *text = v ? static_cast<const char *>(CQL_ToPtr(v)) : "undef";
        if (fmt->format && plainWidth(fmt->format, true, 's') >= 0) return leftTextResult(text, fmt->width);
        if (fmt->format) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            printResult(fmt->format, text);
#pragma GCC diagnostic pop
        } else {
            resultBuffer().clear();
        }
        return cutResult(fmt->width);
    });
}
float stringToNumber(CQL_Value) { return 0.0f; }
QueryFormat *stringMakeFormat(const char *spec) {
    return guardedFormat("stringMakeFormat", [&] {
        int width = 20;
        if (readSpec(spec, &width, nullptr) < 1) width = 20;
        width = clampWidth(width);
        return newFormat(printResult("%%-%ds", width), width);
    });
}

// ---- integer ----
CQL_Value integerCopy(CQL_Value v) { return v; }
void integerFree(CQL_Value) {}
void integerPrint(CQL_Value v, FILE *out) {
    cql_valueUnion = v;
    if (out && CQL_integerType && CQL_integerType->write) CQL_integerType->write(out, v);
}
const char *integerToString(CQL_Value v) {
    return guardedText("integerToString", [&] { return printResult("%d", CQL_ToInt(v)); });
}
const char *integerFormat(CQL_Value v, QueryFormat *fmt) {
    return guardedText("integerFormat", [&] {
        int32_t i = CQL_ToInt(v);
        if (i == CQL_INTEGER_UNDEF) {
            undefResult(fmt->width);
        } else if (fmt->format) {
            if (int printWidth = plainWidth(fmt->format, false, 'd'); printWidth >= 0)
                return integerResult(i, printWidth, fmt->width);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            printResult(fmt->format, i);
#pragma GCC diagnostic pop
            return numberCell(fmt->width);
        } else {
            resultBuffer().clear();
        }
        return cutResult(fmt->width);
    });
}
float integerToNumber(CQL_Value v) { return static_cast<float>(CQL_ToInt(v)); }
QueryFormat *integerMakeFormat(const char *spec) {
    return guardedFormat("integerMakeFormat", [&] {
        int width = 8, precision = 0;
        if (readSpec(spec, &width, &precision) < 1) width = 8;
        width = clampWidth(width);
        return newFormat(printResult("%%%dd", width), width);
    });
}

// ---- number ----
CQL_Value numberCopy(CQL_Value v) { return v; }
void numberFree(CQL_Value) {}
void numberPrint(CQL_Value v, FILE *out) {
    cql_valueUnion = v;
    if (out && CQL_numberType && CQL_numberType->write) CQL_numberType->write(out, v);
}
const char *numberToString(CQL_Value v) {
    return guardedText("numberToString", [&] { return printResult("%.2f", static_cast<double>(CQL_ToFloat(v))); });
}
const char *numberFormat(CQL_Value v, QueryFormat *fmt) {
    return guardedText("numberFormat", [&] {
        float f = CQL_ToFloat(v);
        if (std::isnan(f) || f == CQL_NUMBER_UNDEF) {
            undefResult(fmt->width);
        } else if (fmt->format) {
            int printWidth, precision;
            if (std::isfinite(f) && plainFixed(fmt->format, printWidth, precision))
                if (const char *text = fixedResult(static_cast<double>(f), printWidth, precision, fmt->width))
                    return text;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            printResult(fmt->format, static_cast<double>(f));
#pragma GCC diagnostic pop
            return numberCell(fmt->width);
        } else {
            resultBuffer().clear();
        }
        return cutResult(fmt->width);
    });
}
float numberToNumber(CQL_Value v) { return CQL_ToFloat(v); }
QueryFormat *numberMakeFormat(const char *spec) {
    return guardedFormat("numberMakeFormat", [&] {
        int width = 8, precision = 0;
        int n = readSpec(spec, &width, &precision);
        if (n < 1) width = 8;
        if (n < 2) precision = 0;
        width = clampWidth(width);
        precision = clampPrecision(precision);
        return newFormat(printResult("%%%d.%df", width, precision), width);
    });
}

const QueryType nullType = {"null",       nullCopy,   nullFree,     nullPrint,
                            nullToString, nullFormat, nullToNumber, nullMakeFormat};
const QueryType stringType = {"string",       stringCopy,   stringFree,     stringPrint,
                              stringToString, stringFormat, stringToNumber, stringMakeFormat};
const QueryType integerType = {"integer",       integerCopy,   integerFree,     integerPrint,
                               integerToString, integerFormat, integerToNumber, integerMakeFormat};
const QueryType numberType = {"number",       numberCopy,   numberFree,     numberPrint,
                              numberToString, numberFormat, numberToNumber, numberMakeFormat};

} // namespace

extern "C" {

const QueryType *const query_NullType = &nullType;
const QueryType *const query_StringType = &stringType;
const QueryType *const query_IntegerType = &integerType;
const QueryType *const query_NumberType = &numberType;

const QueryType *QueryType_FromName(const char *name) {
    if (!name) return query_NullType;
    for (const QueryType *t : {query_NullType, query_StringType, query_IntegerType, query_NumberType})
        if (std::strcmp(name, t->name) == 0) return t;
    return query_NullType;
}

QueryFormat *QueryFormat_Copy(const QueryFormat *fmt) {
    if (!fmt) return nullptr;
    return guardedFormat("QueryFormat_Copy", [&] {
        auto copy = std::make_unique<QueryFormat>();
        copy->format = duplicate(fmt->format);
        copy->width = fmt->width;
        return copy.release();
    });
}

void QueryFormat_Destroy(QueryFormat *fmt) {
    if (!fmt) return;
    std::free(fmt->format);
    delete fmt;
}

} // extern "C"
