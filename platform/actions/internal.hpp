// internal.hpp - what the parts of the action layer share: the word and
// reference scanner, word-list records and the last-error text.
#ifndef QUERY_PLATFORM_ACTIONS_INTERNAL_HPP
#define QUERY_PLATFORM_ACTIONS_INTERNAL_HPP

#include "platform/actions.h"
#include "platform/kernel.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace query::actions {

// A problem found by the scanner: its byte offset in the scanned text.
struct ScanError {
    size_t offset = 0;
    std::string message;
};

// How the word scanner treats variable references.
enum class WordMode {
    Command,   // %{...} is copied into its word as written; the text ends the words
    Reference, // the words of a reference: an unquoted '}' ends them, %{ is an error
    Plain      // % is an ordinary character
};

// Reads words from `text` starting at `pos`, appending them to `words`. In
// Reference mode `pos` is left at the closing '}' (or at the end); otherwise at
// the end (`words` may be NULL: the text is only checked). `onReference`
// (Command mode, may be empty) hears of every reference
// with the offset of its '%' and its name. False with `error` set on a quote or
// reference that is not closed, or on a malformed reference.
bool readWords(std::string_view text, size_t &pos, WordMode mode, std::vector<std::string> *words, ScanError &error,
               const std::function<bool(size_t, const std::string &, ScanError &)> &onReference = {});

// A reference %{name words...} starting at `pos` (text[pos] == '%',
// text[pos + 1] == '{'): its name and words; `end` is the offset after '}'.
bool scanReference(std::string_view text, size_t pos, std::string &name, std::vector<std::string> &words,
                   size_t &end, ScanError &error);

// One word read with WordMode::Plain at `pos` after blanks; false (error set)
// when there is none or it is not closed. `pos` is left after the word.
bool readOneWord(std::string_view text, size_t &pos, std::string &word, ScanError &error);

bool isName(std::string_view name);
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A word list owned by the layer: the C record and the texts it points at.
struct StringList {
    Action_StringList list; // what callers see: &list
    std::vector<std::string> texts;
    std::vector<char *> pointers;
    explicit StringList(std::vector<std::string> words);
    StringList(const StringList &) = delete;
    StringList &operator=(const StringList &) = delete;
};
static_assert(std::is_standard_layout_v<StringList>);
static_assert(offsetof(StringList, list) == 0);

// The word list whose C record `list` is (one the layer made).
inline StringList *asStringList(Action_StringList *list) { return reinterpret_cast<StringList *>(list); }

void setLastError(std::string text);
void clearLastError();
// Action_LastError after a failure that the guard stopped: the kernel's
// record of it (Query_LastErrorText). Never throws.
void noteGuardFailure() noexcept;

// The guard of this layer's entries: query::kernel::guard, and a failure it
// stops is also what Action_LastError says. `stopped`, when given, tells
// whether the guard stopped a failure (the fallback was not the body's).
template <class R, class F>
R guarded(const char *what, R fallback, F &&body, bool *stopped = nullptr) {
    bool finished = false;
    R result = query::kernel::guard<R>(what, fallback, [&]() -> R {
        R r = body();
        finished = true;
        return r;
    });
    if (!finished) noteGuardFailure();
    if (stopped) *stopped = !finished;
    return result;
}
template <class F>
void guarded(const char *what, F &&body) {
    guarded<int>(what, 0, [&] {
        body();
        return 0;
    });
}

} // namespace query::actions

#endif
