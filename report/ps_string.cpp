// ps_string.cpp - escaping texts for PostScript string literals.
//
// Inside "( )" a backslash, and unbalanced parentheses, would change the
// string, and control or non-ASCII bytes would reach the interpreter raw;
// every such byte is escaped (the kernel's PostScript string table). The
// result is capped at 1023 characters.
#include "report/ps_string.h"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"

#include <string>

extern "C" const char *Query_PSString(const char *text) {
    static std::string buffer;
    buffer.clear();
    if (!text) return buffer.c_str();
    // Without memory the text is "" after the guard's message.
    return query::kernel::guard<const char *>("Query_PSString", "", [&] {
        buffer.reserve(256);
        query::kernel::escape(query::kernel::postScriptString(), text, query::kernel::kWholeText,
                              query::kernel::EscapeSink(buffer));
        return buffer.c_str();
    });
}
