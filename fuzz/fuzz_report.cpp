// fuzz_report - lays out random drawables (tables of every value type,
// histograms, pie charts, Kiviat diagrams, texts), headings, paragraphs and
// page breaks into a PostScript report and an HTML web at once, in this
// target's own work directory. Any crash, sanitizer report or leak is a
// finding; so is a report that cannot be written.
#include "platform/kernel/messages.h"
#include "drawables/drawable.h"
#include "drawables/histogram.h"
#include "drawables/kiviat.h"
#include "drawables/pie.h"
#include "drawables/table.h"
#include "drawables/text.h"
#include "platform/kernel.h"
#include "report/report.h"
#include "values/types.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads the input as a stream of choices; past its end every choice is 0.
struct Bytes {
    // The next unread byte and the number of bytes left. They move together, and the memory stays
    // the caller's.
    const uint8_t *p;
    size_t n;
    bool done() const { return n == 0; }
    unsigned byte() {
        // At the end p stays put, so reading on is harmless and keeps giving 0.
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    // A limit of 0 gives 0 without a division by zero and without using a byte. One byte is read
    // at most, so a limit above 256 would leave its upper values out of reach.
    unsigned below(unsigned limit) { return limit ? byte() % limit : 0; }
    int integer() {
        uint32_t v = 0;
        // The first byte is the most significant: 0, 0, 1, 2 give 258. Input that runs out fills
        // the low end with zeros, so a lone last byte 1 gives 16777216.
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<int>(v);
    }
    // Any float bits, NaN and infinities included, or a small plain number.
    float number() {
        // An odd byte picks the plain number, in quarters from -16 (byte 0) to 47.75 (byte 255).
        if (byte() & 1) return static_cast<float>(static_cast<int>(byte()) - 64) / 4.0f;
        uint32_t v = static_cast<uint32_t>(integer());
        float f;
        // The bits are copied, not converted: 0x7FC00000 becomes a NaN, where a cast would give a
        // large ordinary number.
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    std::string text(size_t longest = 40) {
        // The added 1 makes the longest length itself possible.
        const size_t len = below(static_cast<unsigned>(longest) + 1);
        std::string s;
        for (size_t i = 0; i < len && !done(); ++i) {
            char c = static_cast<char>(byte());
            // A NUL would cut the text short once it is passed on through c_str(), so it becomes a
            // line break, which also tests texts of several lines.
            s += c ? c : '\n';
        }
        return s;
    }
    // A format text: empty, a whole number from -8 to 247, a width and precision such as 39.11, or
    // up to six arbitrary characters.
    std::string spec() {
        switch (below(4)) {
        case 0: return "";
        case 1: return std::to_string(static_cast<int>(byte()) - 8);
        case 2: return std::to_string(byte() % 40) + "." + std::to_string(byte() % 12);
        default: return text(6);
        }
    }
};

std::string &workDirectory() {
    static std::string dir;
    return dir;
}

void removeWorkDirectory() { std::filesystem::remove_all(workDirectory()); }

void quiet(int, const char *) {}

// Zero columns is a valid choice here. The caller owns the result and must cope with null when the
// table is refused.
QueryDrawable *table(Bytes &in) {
    const int columns = static_cast<int>(in.below(6));
    const QueryType *const all[] = {query_NullType, query_StringType, query_IntegerType, query_NumberType};
    std::vector<const QueryType *> types;
    std::vector<std::string> names, specs;
    for (int c = 0; c < columns; ++c) {
        types.push_back(all[in.below(4)]);
        names.push_back(in.text(12));
        specs.push_back(in.spec());
    }
    // The pointers are taken only once names and specs are complete: a vector that grows moves its
    // strings, and pointers taken earlier could dangle.
    std::vector<const char *> namePtrs, specPtrs;
    for (int c = 0; c < columns; ++c) {
        namePtrs.push_back(names[c].c_str());
        specPtrs.push_back(specs[c].c_str());
    }
    const std::string title = in.text();
    QueryTable *t = QueryTable_Create(title.c_str(), columns, types.data(), namePtrs.data(), specPtrs.data());
    if (!t) return nullptr;
    // At most 255 * 4 = 1020 rows; the loop below also stops when the input ends.
    const int rows = static_cast<int>(in.byte() * (in.byte() % 4 + 1));
    // Keeps the strings of the current row alive while values points at them. The next row
    // overwrites them, so a pointer is good only until its own QueryTable_AddRow returns.
    std::vector<std::string> texts(static_cast<size_t>(columns));
    std::vector<CQL_Value> values(static_cast<size_t>(columns));
    for (int r = 0; r < rows && !in.done(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (types[c] == query_StringType) {
                texts[c] = in.text(30);
                // A byte divisible by 8 gives an undefined cell, about one in eight; integers
                // below do the same with their own undefined value.
                values[c] = in.below(8) == 0 ? 0 : CQL_FromPtr(texts[c].data());
            } else if (types[c] == query_IntegerType) {
                values[c] = in.below(8) == 0 ? CQL_FromInt(CQL_INTEGER_UNDEF) : CQL_FromInt(in.integer());
            } else if (types[c] == query_NumberType) {
                values[c] = CQL_FromFloat(in.number());
            } else {
                values[c] = 0;
            }
        }
        QueryTable_AddRow(t, values.data(), nullptr);
    }
    return reinterpret_cast<QueryDrawable *>(t);
}

QueryDrawable *histogram(Bytes &in) {
    const int count = static_cast<int>(in.below(5));
    const std::string title = in.text(), extra = in.text(10), axis = in.text(10), format = in.spec();
    // The extra text is read in either case but passed only on an odd byte, so the null argument
    // is tried too.
    QueryHisto *h = QueryHisto_Create(title.c_str(), count, in.byte() & 1 ? extra.c_str() : nullptr,
                                      static_cast<int>(in.byte()) - 8, axis.c_str(), static_cast<int>(in.byte()) - 8,
                                      format.c_str(), in.number(), in.number(), in.number());
    if (!h) return nullptr;
    const int rows = static_cast<int>(in.below(40));
    std::vector<float> values(static_cast<size_t>(count));
    for (int r = 0; r < rows && !in.done(); ++r) {
        for (float &v : values) v = in.number();
        const std::string label = in.text(20);
        // The values are drawn even when null is passed in their place, so the input stays in step
        // whichever way this choice falls.
        QueryHisto_AddRow(h, label.c_str(), in.below(8) ? values.data() : nullptr, nullptr);
    }
    return &h->header;
}

QueryDrawable *pie(Bytes &in) {
    const std::string title = in.text(), format = in.spec();
    // The remainder keeps the sign, so both numbers lie between -1999 and 1999, zero and negative
    // ones included.
    QueryPie *p = QueryPie_Create(title.c_str(), in.integer() % 2000, in.integer() % 2000, format.c_str());
    if (!p) return nullptr;
    const int rows = static_cast<int>(in.below(30));
    for (int r = 0; r < rows && !in.done(); ++r) {
        const std::string label = in.text(20);
        QueryPie_AddRow(p, label.c_str(), in.number(), nullptr);
    }
    return &p->header;
}

QueryDrawable *kiviat(Bytes &in) {
    const int axes = 1 + static_cast<int>(in.below(8)), levels = 1 + static_cast<int>(in.below(5));
    std::vector<std::string> names;
    std::vector<const char *> namePtrs;
    for (int a = 0; a < axes; ++a) names.push_back(in.text(12));
    for (const std::string &n : names) namePtrs.push_back(n.c_str());
    // One limit for each pair of axis and level, at most 8 * 5 = 40, in no order: they need not
    // rise from level to level.
    std::vector<float> limits(static_cast<size_t>(axes * levels));
    for (float &l : limits) l = in.number();
    const std::string title = in.text(), format = in.spec();
    QueryKiviat *k = QueryKiviat_Create(title.c_str(), axes, levels, namePtrs.data(), limits.data(),
                                        in.integer() % 2000, in.integer() % 2000, format.c_str());
    if (!k) return nullptr;
    const int rows = static_cast<int>(in.below(12));
    std::vector<float> values(static_cast<size_t>(axes));
    for (int r = 0; r < rows && !in.done(); ++r) {
        for (float &v : values) v = in.number();
        const std::string label = in.text(20);
        // Label and values are dropped independently, so a row may lack either or both.
        QueryKiviat_AddRow(k, in.below(8) ? label.c_str() : nullptr, in.below(8) ? values.data() : nullptr, nullptr);
    }
    return &k->header;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The final 0 keeps a QUERY_HOME that the environment already sets.
    setenv("QUERY_HOME", QUERY_FUZZ_HOME, 0);
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
    char tmpl[] = "/tmp/fuzz_reportXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    workDirectory() = tmpl;
    // Registered after the first call of workDirectory(), so at exit the handler runs before that
    // static string is destroyed.
    std::atexit(removeWorkDirectory);
    Fast_SetStringOption("QUERY_EPS_TO_HTML", ""); // no converter
    Query_SetErrorCallback(quiet);
    QueryMessage_SetMode(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bytes in{data, size};
    // The check at the end searches the pending messages, so those of an earlier input must not
    // remain.
    QueryMessage_Reset();
    const std::string base = workDirectory() + "/rep";
    const std::string title = in.text();
    // A braced list is evaluated from left to right, so the PostScript report takes its title byte
    // first.
    const int handles[2] = {QueryReport_Create("ps", base.c_str(), in.byte() & 1 ? title.c_str() : nullptr),
                            QueryReport_Create("html", base.c_str(), in.byte() & 1 ? title.c_str() : nullptr)};
    // Handles are never reused but have no cap below INT_MAX: a campaign of
    // any length can always create its two reports, so a failure is a
    // finding (its message says which).
    if (handles[0] < 0 || handles[1] < 0) {
        std::fprintf(stderr, "fuzz_report: a report could not be created: %s\n", QueryMessage_Pending());
        __builtin_trap();
    }
    // The cap of 24 steps bounds the size of a report however long the input is.
    for (int step = 0; step < 24 && !in.done(); ++step) {
        const unsigned op = in.below(9);
        const int landscape = static_cast<int>(in.byte() & 1), separate = static_cast<int>(in.byte() & 1);
        QueryDrawable *d = nullptr;
        switch (op) {
        case 0: d = table(in); break;
        case 1: d = histogram(in); break;
        case 2: d = pie(in); break;
        case 3: d = kiviat(in); break;
        case 4: {
            const std::string text = in.text(200);
            d = reinterpret_cast<QueryDrawable *>(QueryText_Create(
                text.c_str(), static_cast<float>(in.below(30)) / 10.0f, static_cast<int>(in.byte() & 1)));
            break;
        }
        case 5: {
            const std::string heading = in.text();
            for (int h : handles) QueryReport_SectionStart(h, heading.c_str(), nullptr);
            break;
        }
        // Nothing pairs this with a section start, so ends without a start, and sections left open
        // at the end, both occur.
        case 6:
            for (int h : handles) QueryReport_SectionEnd(h);
            break;
        case 7: {
            const std::string text = in.text(80), target = in.text(10);
            for (int h : handles) {
                QueryReport_ParagraphCont(h, text.c_str());
                // The byte is read once per report, so the link may go into one and not the other.
                if (in.byte() & 1) QueryReport_ParagraphLink(h, text.c_str(), target.c_str());
            }
            break;
        }
        default:
            for (int h : handles) QueryReport_NewPage(h);
            break;
        }
        // Null for the steps that make no drawable and for a drawable that was refused.
        if (!d) continue;
        for (int h : handles) {
            if (op == 0) QueryReport_Table(h, d, landscape, separate);
            else
                QueryReport_Drawable(h, d, landscape, separate);
        }
        // Both reports have used the drawable by now, and it is freed here once, before either
        // report is ended.
        d->cls->destroy(d);
    }
    for (int h : handles) QueryReport_End(h);
    // Every file was written: nothing may say otherwise.
    if (std::strstr(QueryMessage_Pending(), "cannot write") || std::strstr(QueryMessage_Pending(), "was removed"))
        __builtin_trap();
    // Emptying the directory keeps files from piling up over a long run. It is made again under
    // the same name because the next input builds its paths from it.
    std::filesystem::remove_all(workDirectory());
    std::filesystem::create_directory(workDirectory());
    return 0;
}
