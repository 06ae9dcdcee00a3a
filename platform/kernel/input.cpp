// input.cpp - file and string inputs that know their name and position.
#include "platform/kernel.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// Holds a whole input in memory and hands it out byte by byte while counting lines and columns.
// The openers read a file or copy a string into a new CIO_Input, which the caller owns and must
// close or destroy. Reading goes through CIO_GetChar, which moves pos, line and column together,
// or through CIO_InputText, which gives the full text and moves nothing. The Open forms raise on
// failure, the TryOpen forms return null.
struct CIO_Input {
    std::string name;
    std::string text;
    size_t pos = 0;
    int line = 1;
    int column = 1;
};

namespace {
// Text mode: CR LF line ends become LF.
void dropCarriageReturns(std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: in "a\r\nb\rc" the second CR stays, as does
        // a CR that ends the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    text.swap(out);
}

// A file a user names: a regular file, a pipe or a terminal, read whole up
// to the user input limit; devices such as /dev/zero are refused.
CIO_Input *openFile(const char *path, bool textMode) {
    if (!path) query::kernel::raise(EX_CIO, "cannot open file (no name)");
    // Owned here until release(), so the raises below do not leak it.
    auto in = std::make_unique<CIO_Input>();
    in->name = path;
    const query::kernel::ReadResult read = query::kernel::readUserFile(path, query::kernel::kUserInputLimit,
                                                                       in->text);
    // For this result errno holds the reason to show; an empty name arrives here too, with ENOENT
    // set by openUserInput.
    if (read == query::kernel::ReadResult::missing)
        query::kernel::raise(EX_CIO, std::string("cannot open file ") + path + ": " + std::strerror(errno));
    if (read != query::kernel::ReadResult::ok)
        query::kernel::raise(EX_CIO,
                             std::string("cannot read file ") + path + ": " + query::kernel::readResultText(read));
    if (textMode) dropCarriageReturns(in->text);
    return in.release();
}
} // namespace

namespace query::kernel {
CIO_Input *installedTextInput(const char *path, size_t limit, std::string &why) {
    why.clear();
    auto in = std::make_unique<CIO_Input>();
    in->name = path ? path : "";
    const ReadResult read = readRegularFile(path, limit, in->text);
    if (read != ReadResult::ok) {
        // Failure is told through why and a null result instead of a raise, and why stays empty on
        // success.
        why = readResultText(read);
        return nullptr;
    }
    dropCarriageReturns(in->text);
    return in.release();
}
} // namespace query::kernel

extern "C" CIO_Input *FileInput_Open(const char *path) { return openFile(path, false); }
extern "C" CIO_Input *TextFileInput_Open(const char *path) { return openFile(path, true); }

extern "C" CIO_Input *FileInput_TryOpen(const char *path) {
    // Stays null when openFile raises, since the assignment is then never reached.
    CIO_Input *in = nullptr;
    query::kernel::guardedStatus([&] { in = openFile(path, false); });
    return in;
}

extern "C" CIO_Input *TextFileInput_TryOpen(const char *path) {
    CIO_Input *in = nullptr;
    query::kernel::guardedStatus([&] { in = openFile(path, true); });
    return in;
}
extern "C" void FileInput_Close(CIO_Input *input) { delete input; }

extern "C" CIO_Input *StringInput_Create(const char *text, const char *name) {
    return query::kernel::guard<CIO_Input *>("StringInput_Create", nullptr, [&]() -> CIO_Input * {
        auto *in = new CIO_Input;
        in->name = name ? name : "string";
        if (text) in->text = text;
        return in;
    });
}

extern "C" CIO_Input *StringInput_CreateBytes(const char *bytes, size_t length, const char *name) {
    return query::kernel::guard<CIO_Input *>("StringInput_CreateBytes", nullptr, [&]() -> CIO_Input * {
        auto *in = new CIO_Input;
        in->name = name ? name : "string";
        // The length is taken as given, so NUL bytes inside are kept, whereas StringInput_Create
        // stops at the first one.
        if (bytes) in->text.assign(bytes, length);
        return in;
    });
}

extern "C" void CIO_InputDestroy(CIO_Input *input) { delete input; }

extern "C" const char *CIO_InputName(const CIO_Input *input) { return input->name.c_str(); }

extern "C" const char *CIO_InputText(const CIO_Input *input, size_t *length) {
    if (length) *length = input->text.size();
    // The pointer leads into the input's own string and ends with the input.
    return input->text.c_str();
}

extern "C" int CIO_GetChar(CIO_Input *input) {
    if (input->pos >= input->text.size()) return -1;
    // Unsigned, so that byte 0xFF comes back as 255 and cannot be taken for the -1 of the end.
    unsigned char c = static_cast<unsigned char>(input->text[input->pos++]);
    if (c == '\n') {
        ++input->line;
        input->column = 1;
    } else {
        ++input->column;
    }
    return c;
}

extern "C" int CIO_InputLine(const CIO_Input *input) { return input->line; }
extern "C" int CIO_InputColumn(const CIO_Input *input) { return input->column; }

// Changes the reported position but not pos: the next character read is the same, and counting
// goes on from the given numbers.
extern "C" void CIO_InputSetPosition(CIO_Input *input, int line, int column) {
    input->line = line;
    input->column = column;
}
