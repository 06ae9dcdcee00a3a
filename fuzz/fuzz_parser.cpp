// fuzz_parser - feeds arbitrary bytes to the lexer, parser and resolver. Any
// outcome but a syntax error or a resolved program (a crash, a sanitizer
// report, a leak, another exception) is a finding.
#include "fuzz_types.hpp"
#include "platform/cql/nodes.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = (fuzz::declare(), true);
    (void)ready;
    try {
        std::shared_ptr<cql::Program> p = cql::parse(std::string_view(reinterpret_cast<const char *>(data), size),
                                                     "fuzz.cql");
    } catch (const query::kernel::Exception &e) {
        if (e.id() != EX_PARSER) __builtin_trap();
    }
    return 0;
}
