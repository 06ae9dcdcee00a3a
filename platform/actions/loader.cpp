// loader.cpp - action files: the parser list and the reader that splits a
// file into sections and hands each to the parser of its keyword.
#include "platform/actions/internal.hpp"

#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace query::actions;

// `data` is handed back to the parser in the section record's `data` field, which is how one
// parser function can serve several targets.
struct Parser {
    Action_SectionParser parser;
    void *data;
};

// Counts the problems of one file and passes them on, up to the limit.
struct Reporter {
    CIO_Input *input;
    Action_ErrorFunction onError;
    int problems = 0;
    bool stopped = false;

    void report(int line, int column, const std::string &message) {
        if (stopped) return;
        // With a limit of N, the first N problems are sent as they are, the next one is replaced
        // by the closing message, and later ones are dropped. `stopped` also ends the loader's
        // line loop.
        if (problems == ACTION_MAX_ERRORS) {
            stopped = true;
            send(line, column, "too many problems: the rest of the file is skipped");
            return;
        }
        // Counted before sending and even without an `onError`, so the load fails whether or not
        // someone listens.
        ++problems;
        send(line, column, message);
    }
    void send(int line, int column, const std::string &message) {
        if (!onError) return;
        // The callback receives no line or column of its own; it learns them from the position set
        // on `input` here.
        CIO_InputSetPosition(input, line, column);
        onError(input, message.c_str());
    }
};

// A section as the loader builds it; parsers see the C record.
struct Section {
    Action_Section section; // what parsers see: &section
    Reporter *reporter = nullptr;
    std::string keywordText, argumentText;
    // The strings that the C line records point at; the two vectors grow in step, one text for
    // each record.
    std::vector<std::string> texts;
    std::vector<Action_SectionLine> lineRecords;
};
static_assert(std::is_standard_layout_v<Section>);
// asSection casts the C record back to its Section, which works because the record is the first
// member. A parser must therefore report with the pointer it was given, not with a copy of the
// record.
static_assert(offsetof(Section, section) == 0);

// The loader's section whose C record `section` is.
const Section *asSection(const Action_Section *section) { return reinterpret_cast<const Section *>(section); }

std::string hexByte(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", c);
    return buf;
}

} // namespace

struct Action_ParserList {
    // An ordered map, so the keywords listed in the loader's messages come out sorted.
    std::map<std::string, Parser, std::less<>> parsers;
};

extern "C" {

Action_ParserList *Action_ParserListCreate(void) {
    return guarded<Action_ParserList *>("Action_ParserListCreate", nullptr, [] { return new Action_ParserList; });
}

void Action_ParserListDestroy(Action_ParserList *list) { delete list; }

int Action_ParserListAddActionData(Action_ParserList *list, const char *keyword, Action_SectionParser parser,
                                   void *data) {
    // END is refused as a keyword because the loader uses it to close sections.
    if (!list || !keyword || !parser || !isName(keyword) || std::string_view(keyword) == "END") return 0;
    return guarded<int>("Action_ParserListAddActionData", 0, [&] {
        // A keyword that is already present keeps its first parser, and the call returns 0.
        return list->parsers.emplace(keyword, Parser{parser, data}).second ? 1 : 0;
    });
}

int Action_ParserListAddAction(Action_ParserList *list, const char *keyword, Action_SectionParser parser) {
    return Action_ParserListAddActionData(list, keyword, parser, nullptr);
}

void Action_SectionError(const Action_Section *section, int line, int column, const char *message) {
    if (!section) return;
    const Section *s = asSection(section);
    guarded("Action_SectionError", [&] {
        if (s->reporter) s->reporter->report(line, column, message ? message : "");
    });
}

int Action_LoadActions(Action_ToolContext *tool, Action_EvalContext *context, Action_ParserList *parsers,
                       CIO_Input *input, Action_ErrorFunction onError) {
    if (!input) return 0;
    // Declared outside the guarded body so that its count survives an exception and decides the
    // result at the end.
    Reporter reporter{input, onError};
    const bool read = guarded<bool>("Action_LoadActions", false, [&] {
        size_t length = 0;
        const char *bytes = CIO_InputText(input, &length);
        std::string_view text(bytes, length);

        std::string keywords;
        if (parsers)
            for (auto &[k, p] : parsers->parsers) keywords += (keywords.empty() ? "" : ", ") + k;

        std::unique_ptr<Section> holder; // the section being read
        const Parser *openParser = nullptr;
        // Number of nested blocks open inside the current section that start with the section's
        // own keyword.
        int depth = 0;

        auto finish = [&]() {
            Section *s = holder.get();
            // The text pointers are taken only now that the vector has stopped growing: a
            // reallocation moves the strings, and a short string's characters may move with it.
            for (size_t i = 0; i < s->texts.size(); ++i) s->lineRecords[i].text = s->texts[i].c_str();
            s->section.count = static_cast<int>(s->lineRecords.size());
            s->section.lines = s->lineRecords.data();
            s->section.keyword = s->keywordText.c_str();
            s->section.arguments = s->argumentText.c_str();
            // An exception from one parser costs that section alone: it is reported at the
            // header's line and reading goes on with the next line.
            try {
                openParser->parser(&s->section);
            } catch (...) {
                reporter.report(s->section.line, 1, "the " + s->keywordText + " section could not be read");
            }
            // The record and its texts end here, so a parser has to copy whatever it wants to
            // keep.
            holder.reset();
        };

        int lineNo = 0;
        size_t pos = 0;
        while (pos <= text.size() && !reporter.stopped) {
            // A final newline does not produce an extra empty line: for "ab\n" `pos` becomes 3,
            // the size, and the loop breaks. For "ab" it becomes 3, past the size, and the loop
            // condition ends it.
            if (pos == text.size()) break;
            size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            std::string_view line = text.substr(pos, nl - pos);
            pos = nl + 1;
            ++lineNo;
            // Drops the carriage return of a CRLF line end, which the control-byte check below
            // would otherwise reject.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

            size_t bad = std::string_view::npos;
            for (size_t i = 0; i < line.size(); ++i) {
                // The conversion to unsigned matters: where char is signed, bytes from 0x80 up
                // would be negative and count as below 0x20. As it is, they pass, so UTF-8 text is
                // accepted.
                unsigned char c = static_cast<unsigned char>(line[i]);
                if ((c < 0x20 && c != '\t') || c == 0x7f) {
                    bad = i;
                    break;
                }
            }
            if (bad != std::string_view::npos) {
                // One report per line, for its first bad byte. The whole line is skipped, even one
                // that would have been a header or END.
                reporter.report(lineNo, static_cast<int>(bad) + 1,
                                "byte " + hexByte(static_cast<unsigned char>(line[bad])) +
                                    " is not text: the line is left out");
                continue;
            }
            size_t first = 0;
            while (first < line.size() && isBlank(line[first])) ++first;
            size_t last = line.size();
            while (last > first && isBlank(line[last - 1])) --last;
            // Blank lines and comments are dropped inside sections too, so a parser sees gaps
            // between line numbers; each record carries its own.
            if (first == last || line[first] == '#') continue;
            std::string_view body = line.substr(first, last - first);
            size_t wordEnd = 0;
            while (wordEnd < body.size() && !isBlank(body[wordEnd])) ++wordEnd;
            std::string_view word = body.substr(0, wordEnd);
            // Columns count bytes from 1.
            const int column = static_cast<int>(first) + 1;

            if (holder) {
                Section *s = holder.get();
                if (word == "END") {
                    // In a MENU section an inner MENU line raises `depth` to 1, the next END
                    // lowers it to 0 and is kept as a line, and the END after that closes the
                    // section.
                    if (depth == 0) {
                        // Trailing text is a problem but does not keep the section open.
                        if (wordEnd < body.size())
                            reporter.report(lineNo, column + static_cast<int>(wordEnd) + 1,
                                            "text after END is left out");
                        finish();
                        continue;
                    }
                    --depth;
                } else if (word == s->keywordText) {
                    ++depth;
                }
                s->texts.emplace_back(body);
                // The text pointer stays null until `finish` fills it in.
                s->lineRecords.push_back(Action_SectionLine{nullptr, lineNo, column});
                continue;
            }
            if (word == "END") {
                reporter.report(lineNo, column, "END without a section to close");
                continue;
            }
            const Parser *found = nullptr;
            if (parsers) {
                auto it = parsers->parsers.find(word);
                if (it != parsers->parsers.end()) found = &it->second;
            }
            if (!found) {
                std::string expected = keywords.empty() ? "no section keywords are known"
                                                        : "expected a section keyword: " + keywords;
                std::string problem = "\"";
                // At most 40 bytes of the word are quoted, so a very long word cannot flood the
                // message.
                problem += word.substr(0, 40);
                problem += word.size() > 40 ? "..." : "";
                problem += "\" does not start a section (" + expected + ")";
                reporter.report(lineNo, column, problem);
                continue;
            }
            holder = std::make_unique<Section>();
            Section *s = holder.get();
            s->section.tool = tool;
            s->section.context = context;
            s->section.input = input;
            s->section.line = lineNo;
            s->section.data = found->data;
            s->reporter = &reporter;
            s->keywordText = std::string(word);
            size_t args = wordEnd;
            while (args < body.size() && isBlank(body[args])) ++args;
            s->argumentText = std::string(body.substr(args));
            // Column of the first argument byte: for "  MENU File" `column` is 3 and `args` is 5,
            // which gives 8. Without arguments it is the column just after the keyword.
            s->section.column = column + static_cast<int>(args);
            openParser = found;
            depth = 0;
        }
        // An unclosed section is not handed to its parser. After the problem limit has stopped the
        // loop, an open section is expected and gets no report.
        if (holder && !reporter.stopped)
            reporter.report(holder->section.line, 1,
                            "the " + holder->keywordText + " section that starts here has no END: it is left out");
        holder.reset();
        return true;
    });
    // Reached when an exception ended the reading, for example from `onError` or a failed
    // allocation. The report has a guard of its own because it may call `onError` again.
    if (!read)
        guarded("Action_LoadActions", [&] {
            reporter.report(CIO_InputLine(input), CIO_InputColumn(input), "the rest of the file is skipped");
        });
    // Success means no problem at all; sections parsed before or after a problem have still been
    // handed to their parsers.
    return reporter.problems == 0 && !reporter.stopped ? 1 : 0;
}

} // extern "C"
