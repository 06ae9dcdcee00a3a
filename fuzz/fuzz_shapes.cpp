// fuzz_shapes - feeds arbitrary bytes to the shapes file reader. A wrong file
// must be located inside the input; a good one is copied, resized and its
// names listed, so every element the reader made is visited.
#include "graph/shapes.h"
#include "platform/kernel.h"

#include <cstdint>
#include <string>

namespace {
int lines = 0;
int lastLine = 0, lastColumn = 0, calls = 0;
void onError(const char *, int line, int column, const char *reason) {
    ++calls;
    lastLine = line;
    lastColumn = column;
    if (!reason || !*reason) __builtin_trap(); // an error must say why
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    calls = 0;
    // the string input stops at a NUL byte: count only what it holds
    CIO_Input *in = StringInput_Create(text.c_str(), "fuzz.shapes");
    QueryShapes *s = QueryShapes_Parse(in, onError);
    CIO_InputDestroy(in);
    if (!s) {
        if (calls != 1 || lastLine < 1 || lastLine > lines || lastColumn < 1) __builtin_trap();
        return 0;
    }
    if (calls != 0) __builtin_trap();
    QueryShapes *c = QueryShapes_Copy(s);
    QueryShapes_Resize(c, 100, 37, 100, 250);
    QueryShapeNames *names = QueryShapes_GetNames(s);
    if (!names || names->count != s->iconCount) __builtin_trap();
    QueryShapes_FreeNames(names);
    QueryShapes_Destroy(c);
    QueryShapes_Destroy(s);
    return 0;
}
