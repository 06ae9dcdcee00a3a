// fuzz_dictionary - writes arbitrary bytes as the message dictionary
// (QUERY_DICTIONARY, in this target's own work directory), loads it through
// the real path and formats messages of the keys it holds, with arguments,
// and of a key it lacks (which must come back as the key and arguments).
#include "platform/kernel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string &dictionaryPath() {
    static std::string path;
    return path;
}

void removeWorkDirectory() {
    std::remove(dictionaryPath().c_str());
    rmdir(dictionaryPath().substr(0, dictionaryPath().rfind('/')).c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char tmpl[] = "/tmp/fuzz_dictionaryXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dictionaryPath() = std::string(tmpl) + "/query.dic";
    std::atexit(removeWorkDirectory);
    Fast_SetStringOption("QUERY_DICTIONARY", dictionaryPath().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(dictionaryPath().c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
    Msg_Unload();
    if (Msg_MessagesLoad(nullptr, "query") != 1) __builtin_trap(); // a regular file is always read
    const char *args[] = {"one", "%1", "", "three"};
    // The keys of the first lines: up to the tab of each line.
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    for (int line = 0; line < 8 && at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string key = text.substr(at, text.find('\t', at) < end ? text.find('\t', at) - at : 0);
        at = end + 1;
        if (key.empty() || key.find('\0') != std::string::npos) continue;
        const char *m = Msg_Get(nullptr, key.c_str(), args, line % 5);
        if (!m) __builtin_trap();
        if (!Dic_Get(nullptr, key.c_str())) __builtin_trap();
        Dic_Has(key.c_str());
    }
    const char *missing = Msg_Get(nullptr, "\x02no such key", args, 2);
    if (std::strcmp(missing, "\x02no such key one %1") != 0 && Dic_Has("\x02no such key") == 0) __builtin_trap();
    return 0;
}
