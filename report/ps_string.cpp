// ps_string.cpp - escaping texts for PostScript string literals.
//
// Inside "( )" a backslash, and unbalanced parentheses, would change the
// string, and control or non-ASCII bytes would reach the interpreter raw;
// every such byte is escaped. The result is capped at 1023 characters.
#include "report/ps_string.h"
#include "platform/kernel.hpp"

#include <new>
#include <string>

namespace {
constexpr size_t kStopAt = 1022; // copying stops once this many are written
constexpr size_t kMaxLength = 1023;
}  // namespace

extern "C" const char *Query_PSString(const char *text) {
    static std::string buffer;
    buffer.clear();
    if (!text) return buffer.c_str();
    // Without memory the text is "" after the guard's message.
    return query::kernel::guard<const char *>("Query_PSString", "", [&] {
        buffer.reserve(256);
        char unit[5];
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
             *p && buffer.size() < kStopAt; ++p) {
            size_t n;
            if (*p == '(' || *p == ')' || *p == '\\') {
                unit[0] = '\\';
                unit[1] = static_cast<char>(*p);
                n = 2;
            } else if (*p < 32 || *p >= 127) {
                unit[0] = '\\';
                unit[1] = static_cast<char>('0' + ((*p >> 6) & 7));
                unit[2] = static_cast<char>('0' + ((*p >> 3) & 7));
                unit[3] = static_cast<char>('0' + (*p & 7));
                n = 4;
            } else {
                unit[0] = static_cast<char>(*p);
                n = 1;
            }
            if (buffer.size() + n > kMaxLength) break;
            buffer.append(unit, n);
        }
        return buffer.c_str();
    });
}
