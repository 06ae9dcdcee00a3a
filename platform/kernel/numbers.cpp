// numbers.cpp - numbers written and read in the "C" locale, whatever locale
// the process or the calling thread has: report files, PostScript and
// dictionaries always use '.' as the decimal mark. The process's locale is
// never changed; the calling thread's is switched for the one call only.
#include "platform/kernel.hpp"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
// The "C" locale object, made on first use (glibc hands out a static one for
// "C": nothing to free).
locale_t cLocale() noexcept {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

namespace query::kernel {

CNumbers::CNumbers() noexcept : saved_(nullptr) {
    if (locale_t c = cLocale()) saved_ = uselocale(c);
}

CNumbers::~CNumbers() {
    if (saved_) uselocale(static_cast<locale_t>(saved_));
}

int vformatC(char *buffer, size_t size, const char *format, va_list args) noexcept {
    CNumbers c;
    return std::vsnprintf(buffer, size, format, args);
}

int formatC(char *buffer, size_t size, const char *format, ...) noexcept {
    va_list args;
    va_start(args, format);
    const int n = vformatC(buffer, size, format, args);
    va_end(args);
    return n;
}

double parseC(const char *text, char **end) noexcept {
    CNumbers c;
    return std::strtod(text, end);
}

} // namespace query::kernel
