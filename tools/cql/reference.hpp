// reference.hpp - reads the reference of the built-in functions
// (docs/reference.md): one entry per name, a "### NAME" heading, its
// declarations in a ```signatures block, its examples in ```cql blocks.
// cql --help NAME prints entries from it; the tests check it against the
// declared functions and run its examples.
#ifndef QUERY_TOOLS_CQL_REFERENCE_HPP
#define QUERY_TOOLS_CQL_REFERENCE_HPP

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace cqlref {

struct Example {
    std::string code;
    int line = 0;                     // line of the opening fence in the page
    int status = 0;                   // "-- exit status N"
    bool interactive = false;         // "-- interactive only"
    std::vector<std::string> options; // "-- option NAME=VALUE"
};

struct Entry {
    std::string name;
    int line = 0;
    std::vector<std::string> lines; // the entry's text, heading included
    std::vector<std::string> signatures;
    std::vector<Example> examples;
};

inline bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Reads the first comment lines of an example: its expected status, whether
// it is interactive, the options it is run with.
inline void readDirectives(Example &e) {
    size_t pos = 0;
    while (pos < e.code.size()) {
        size_t end = e.code.find('\n', pos);
        std::string_view line(e.code.data() + pos, (end == std::string::npos ? e.code.size() : end) - pos);
        if (startsWith(line, "-- exit status ")) e.status = std::atoi(std::string(line.substr(15)).c_str());
        else if (line == "-- interactive only")
            e.interactive = true;
        else if (startsWith(line, "-- option "))
            e.options.emplace_back(line.substr(10));
        else
            break;
        if (end == std::string::npos) break;
        pos = end + 1;
    }
}

inline std::vector<Entry> parse(std::string_view text) {
    std::vector<Entry> entries;
    Entry *current = nullptr;
    std::string fence; // the info word of the open code block, "" outside one
    bool inFence = false;
    Example example;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (!inFence && startsWith(line, "#")) {
            current = nullptr;
            if (startsWith(line, "### ")) {
                entries.push_back(Entry{});
                current = &entries.back();
                current->name = line.substr(4);
                current->line = number;
            }
        }
        if (!current) continue;
        current->lines.push_back(line);
        if (startsWith(line, "```")) {
            if (!inFence) {
                inFence = true;
                fence = line.substr(3);
                example = Example{};
                example.line = number;
            } else {
                inFence = false;
                if (fence == "cql") {
                    readDirectives(example);
                    current->examples.push_back(example);
                }
                fence.clear();
            }
            continue;
        }
        if (inFence && fence == "signatures" && !line.empty()) current->signatures.push_back(line);
        if (inFence && fence == "cql") example.code += line + "\n";
    }
    return entries;
}

// Markdown's inline marks left out: `code` becomes code, [text](#target) text.
inline std::string plainInline(const std::string &line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '`') continue;
        if (c == ']' && i + 1 < line.size() && line[i + 1] == '(') {
            size_t close = line.find(')', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (c == '[' && line.find("](", i) != std::string::npos) continue;
        out += c;
    }
    return out;
}

// The cells of a table line "| a | b | c |".
inline std::vector<std::string> cells(const std::string &line) {
    std::vector<std::string> out;
    size_t pos = 1;
    while (pos < line.size()) {
        size_t bar = line.find(" | ", pos);
        std::string cell = line.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        while (!cell.empty() && (cell.back() == '|' || cell.back() == ' ')) cell.pop_back();
        while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
        out.push_back(cell);
        if (bar == std::string::npos) break;
        pos = bar + 3;
    }
    return out;
}

// The entry's text for a terminal: code fences left out and code indented,
// an argument table as one "name (type): meaning" line per argument.
inline std::string plainText(const Entry &e) {
    std::string out;
    bool inFence = false, tableHead = false;
    for (const std::string &line : e.lines) {
        if (startsWith(line, "```")) {
            inFence = !inFence;
            continue;
        }
        if (inFence) {
            out += "    " + line + "\n";
            continue;
        }
        if (startsWith(line, "### ")) {
            out += line.substr(4) + "\n";
        } else if (startsWith(line, "|")) {
            if (!tableHead) { // the header line; the separator line follows
                tableHead = true;
                out += "Arguments:\n";
                continue;
            }
            if (startsWith(line, "|---")) continue;
            std::vector<std::string> c = cells(line);
            std::string text = "  " + c[0];
            if (c.size() > 1 && !c[1].empty()) text += " (" + c[1] + ")";
            if (c.size() > 2) text += ": " + c[2];
            out += plainInline(text) + "\n";
        } else {
            tableHead = false;
            out += plainInline(line) + "\n";
        }
    }
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

// Edit distance of two names, case ignored.
inline size_t distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The names nearest to an unknown one: the three closest by edit distance,
// names that hold it (case ignored) first.
inline std::vector<std::string> nearest(const std::vector<Entry> &entries, std::string_view name) {
    auto lower = [](std::string_view s) {
        std::string l(s);
        for (char &c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    const std::string wanted = lower(name);
    std::vector<std::pair<size_t, std::string>> scored;
    for (const Entry &e : entries) {
        size_t d = distance(e.name, name);
        if (!wanted.empty() && lower(e.name).find(wanted) != std::string::npos) d = 0;
        scored.emplace_back(d, e.name);
    }
    std::stable_sort(scored.begin(), scored.end(), [](auto &x, auto &y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && out.size() < 3; ++i) out.push_back(scored[i].second);
    return out;
}

} // namespace cqlref

#endif
