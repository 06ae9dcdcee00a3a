// words.cpp - splitting argument texts into words, scanning variable
// references, and the layer's last-error text.
#include "platform/actions/internal.hpp"

#include <new>

namespace query::actions {

namespace {
// One text for the whole process, not one per thread: every reader and writer in this file goes
// through this reference.
std::string &lastError() {
    static std::string text;
    return text;
}

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Gives false on every call, so a scanner can fill the error and leave in one `return fail(...)`.
bool fail(ScanError &error, size_t offset, std::string message) {
    error.offset = offset;
    error.message = std::move(message);
    return false;
}
} // namespace

void setLastError(std::string text) { lastError() = std::move(text); }
void clearLastError() { lastError().clear(); }
void noteGuardFailure() noexcept {
    // Copying the text may allocate and throw, which would end the process in a noexcept function,
    // so the copy runs inside the guard.
    query::kernel::guard("Action_LastError", [] { lastError() = Query_LastErrorText(); });
}

bool isName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!nameChar(c)) return false;
    return true;
}

// The pointers lead into the strings of `texts`, so `texts` must not change once they are taken.
// The array has a null entry after the last word that `count` leaves out: two words give a count
// of 2 and three pointers.
StringList::StringList(std::vector<std::string> words) : list{}, texts(std::move(words)) {
    pointers.reserve(texts.size() + 1);
    for (auto &t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    list.count = static_cast<int>(texts.size());
    list.words = pointers.data();
}

// Expects "%{" at `pos` and sets `end` just past the closing "}". For "%{a b}" at 0, the name is
// "a", readWords takes "b" from offset 3 and stops at the "}" at 5, so `end` is 6.
bool scanReference(std::string_view text, size_t pos, std::string &name, std::vector<std::string> &words,
                   size_t &end, ScanError &error) {
    size_t p = pos + 2;
    while (p < text.size() && isBlank(text[p])) ++p;
    size_t start = p;
    while (p < text.size() && nameChar(text[p])) ++p;
    // Tested before the name, so a text that just stops is reported as unclosed; it also makes
    // reading text[p] below valid.
    if (p >= text.size()) return fail(error, pos, "variable reference \"%{\" is not closed with \"}\"");
    name.assign(text.substr(start, p - start));
    if (name.empty()) return fail(error, p, "variable name expected after \"%{\"");
    if (!isName(name)) return fail(error, start, "a variable name cannot start with a digit");
    if (!isBlank(text[p]) && text[p] != '}')
        return fail(error, p, std::string("unexpected character '") + text[p] + "' in a variable name");
    // readWords only appends, so words of an earlier call have to go first.
    words.clear();
    if (!readWords(text, p, WordMode::Reference, &words, error)) return false;
    // In Reference mode readWords succeeds either on a "}" or at the end of the text, so this one
    // test tells them apart.
    if (p >= text.size()) return fail(error, pos, "variable reference \"%{\" is not closed with \"}\"");
    end = p + 1;
    return true;
}

// Appends the words from `pos` to the end of the text, or up to an unquoted "}" in Reference mode,
// where `pos` is left on it. `words` may be null to check the text only. After an error, words
// already finished stay in the list.
bool readWords(std::string_view text, size_t &pos, WordMode mode, std::vector<std::string> *words, ScanError &error,
               const std::function<bool(size_t, const std::string &, ScanError &)> &onReference) {
    const size_t n = text.size();
    const char *data = text.data();
    // The word being built. In Command mode a word is expanded later, so a
    // '%' that is an ordinary character must not join what follows it into a
    // reference or a "%%": when a '{' or '%' comes next it is written "%%".
    std::string w;
    bool lone = false; // w ends with an ordinary '%'
    auto put = [&](std::string_view piece) {
        if (piece.empty()) return;
        // With %"{a}" the quotes vanish and would leave "%{a}", a reference nobody wrote; the
        // extra sign gives "%%{a}" instead.
        if (lone && (piece[0] == '{' || piece[0] == '%')) w += '%';
        lone = false;
        w.append(piece);
    };
    auto putChar = [&](char c) {
        // put clears `lone`, so the flag can only be set after it.
        put(std::string_view(&c, 1));
        lone = c == '%' && mode == WordMode::Command;
    };
    // Handles a '%' at `pos`: a reference or "%%" is copied as written
    // (Command mode). Returns 1 when it took the characters, 0 when the '%' is
    // an ordinary one (taken too), -1 on an error.
    auto percent = [&]() -> int {
        char next = pos + 1 < n ? text[pos + 1] : '\0';
        if (mode != WordMode::Plain && next == '{') {
            if (mode == WordMode::Reference) {
                fail(error, pos, "a variable reference cannot hold another one");
                return -1;
            }
            std::string name;
            std::vector<std::string> refWords;
            size_t end = 0;
            // The name and words are read only to check the reference and find its end; the word
            // receives the raw characters.
            if (!scanReference(text, pos, name, refWords, end, error)) return -1;
            if (onReference && !onReference(pos, name, error)) return -1;
            put(text.substr(pos, end - pos));
            pos = end;
            return 1;
        }
        if (mode == WordMode::Command && next == '%') {
            put("%%");
            pos += 2;
            return 1;
        }
        putChar('%');
        ++pos;
        return 0;
    };
    for (;;) {
        while (pos < n && isBlank(text[pos])) ++pos;
        if (pos >= n) break;
        if (mode == WordMode::Reference && text[pos] == '}') break;
        // The last word was moved out of `w`, so it must be cleared before it is used again.
        w.clear();
        lone = false;
        while (pos < n) {
            char c = text[pos];
            if (isBlank(c) || (mode == WordMode::Reference && c == '}')) break;
            if (c == '%') {
                if (percent() < 0) return false;
            } else if (c == '\\' && mode == WordMode::Command && pos + 1 < n && text[pos + 1] == '%') {
                ++pos; // a backslash does not hide a reference: the '%' is read as it is
            } else if (c == '\\') {
                if (pos + 1 < n) {
                    putChar(text[pos + 1]);
                    pos += 2;
                } else {
                    putChar(c);
                    ++pos;
                }
            } else if (c == '\'' || c == '"') {
                // Quotes may open in the middle of a word and do not end it: a"b c"d is the single
                // word "ab cd".
                size_t open = pos++;
                bool closed = false;
                while (pos < n) {
                    char q = text[pos];
                    if (q == c) {
                        ++pos;
                        closed = true;
                        break;
                    }
                    if (q == '%') {
                        // Either kind of quote leaves references active; quoting only keeps blanks
                        // and "}" from ending the word.
                        if (percent() < 0) return false;
                        continue;
                    }
                    if (c == '"' && q == '\\' && pos + 1 < n && (text[pos + 1] == '"' || text[pos + 1] == '\\')) {
                        putChar(text[pos + 1]);
                        pos += 2;
                        continue;
                    }
                    // A run of ordinary characters at once.
                    size_t end = pos + 1;
                    while (end < n && data[end] != c && data[end] != '%' && !(c == '"' && data[end] == '\\')) ++end;
                    // The run takes its first character untested, so a backslash that escapes
                    // nothing is kept: "a\n" in double quotes gives a, backslash, n.
                    put(text.substr(pos, end - pos));
                    pos = end;
                }
                if (!closed) return fail(error, open, std::string("quote ") + c + " is not closed");
            } else {
                size_t end = pos + 1;
                while (end < n) {
                    char d = data[end];
                    if (isBlank(d) || d == '%' || d == '\\' || d == '\'' || d == '"' ||
                        (mode == WordMode::Reference && d == '}'))
                        break;
                    ++end;
                }
                put(text.substr(pos, end - pos));
                pos = end;
            }
        }
        // Pushed even when empty, so '' counts as a word.
        if (words) words->push_back(std::move(w));
    }
    return true;
}

bool readOneWord(std::string_view text, size_t &pos, std::string &word, ScanError &error) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos >= text.size()) return fail(error, pos, "a word was expected");
    // Read exactly one word: scan a copy that ends where the word ends.
    size_t end = pos;
    char quote = 0;
    // Has to find the same word end as readWords in Plain mode. For `'a b' c` it stops at offset
    // 5, after the closing quote. Within double quotes it skips whatever follows a backslash,
    // which moves the end only for an escaped quote or backslash.
    while (end < text.size()) {
        char c = text[end];
        if (quote) {
            if (c == quote) quote = 0;
            else if (quote == '"' && c == '\\' && end + 1 < text.size())
                ++end;
        } else if (isBlank(c)) {
            break;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\' && end + 1 < text.size()) {
            ++end;
        }
        ++end;
    }
    std::vector<std::string> words;
    size_t p = 0;
    std::string_view piece = text.substr(pos, end - pos);
    if (!readWords(piece, p, WordMode::Plain, &words, error)) {
        // The error counts from the start of the piece; adding `pos` makes it an offset in the
        // caller's text.
        error.offset += pos;
        return false;
    }
    word = words.empty() ? std::string() : words[0];
    pos = end;
    return true;
}

} // namespace query::actions

using namespace query::actions;

// The pointer leads into the shared string, so it holds only until that text next changes; a parse
// call clears it at its start.
extern "C" const char *Action_LastError(void) { return lastError().c_str(); }

extern "C" Action_StringList *Action_CommandStringListParse(const char *text) {
    return guarded<Action_StringList *>("Action_CommandStringListParse", nullptr, [&]() -> Action_StringList * {
        clearLastError();
        std::vector<std::string> words;
        if (text) {
            std::string_view t(text);
            size_t pos = 0;
            ScanError error;
            if (!readWords(t, pos, WordMode::Command, &words, error)) {
                // Offsets start at 0 and columns at 1: the open quote in `a "b` is at offset 2 and
                // reported as column 3.
                setLastError("column " + std::to_string(error.offset + 1) + ": " + error.message);
                return nullptr;
            }
        }
        // A null text gives an empty list, while a null result means failure. The caller gets the
        // inner `list` and must hand it to Action_CommandStringListDestroy, which deletes the
        // whole StringList around it.
        return &(new StringList(std::move(words)))->list;
    });
}

extern "C" void Action_CommandStringListDestroy(Action_StringList *list) { delete asStringList(list); }
