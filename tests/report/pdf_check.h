// pdf_check.h - what the report tests read back from a PDF: the poppler
// tools' views of it (document info, text, word boxes, named destinations)
// and, from the file's own objects, the outline and the link annotations.
//
// The object reader is for the files Ghostscript's pdfwrite makes: outline
// items, annotations and the page tree are plain (uncompressed) objects
// "N 0 obj ... endobj".
#ifndef QUERY_TESTS_REPORT_PDF_CHECK_H
#define QUERY_TESTS_REPORT_PDF_CHECK_H

#include "ps_check.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace pdfcheck {

// The standard output of a command (its standard error left alone).
inline std::string output(const std::string &command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE *)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p.get())) > 0) out.append(buffer, n);
    return out;
}

// A field of pdfinfo's listing ("Title", "Pages"), its value trimmed.
inline std::string info(const std::string &pdf, const std::string &field) {
    for (const std::string &line : pscheck::lines(output("pdfinfo " + pscheck::shellQuote(pdf))))
        if (line.rfind(field + ":", 0) == 0) {
            size_t v = line.find_first_not_of(' ', field.size() + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
    return "";
}

// The text of the pages from..to (0: all) with every run of white space one
// blank.
inline std::string text(const std::string &pdf, int from = 0, int to = 0) {
    std::string range = from > 0 ? " -f " + std::to_string(from) + " -l " + std::to_string(to) : "";
    std::string raw = output("pdftotext" + range + " " + pscheck::shellQuote(pdf) + " -");
    std::string out;
    for (char c : raw) {
        bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

struct Box {
    int page;
    double x0, y0, x1, y1; // PDF user space: y grows upwards
};

// Every word of the document with its box (pdftotext -bbox gives y from the
// top of an A4 page).
inline std::multimap<std::string, Box> words(const std::string &pdf) {
    std::multimap<std::string, Box> out;
    std::string html = output("pdftotext -bbox " + pscheck::shellQuote(pdf) + " -");
    std::regex page("<page "),
        word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int n = 0;
    for (const std::string &line : pscheck::lines(html)) {
        std::smatch m;
        if (std::regex_search(line, page)) ++n;
        else if (std::regex_search(line, m, word))
            out.insert({m[5], {n, std::stod(m[1]), 842 - std::stod(m[4]), std::stod(m[3]), 842 - std::stod(m[2])}});
    }
    return out;
}

// Named destinations and the pages they are on (pdfinfo -dests).
inline std::map<std::string, int> destinations(const std::string &pdf) {
    std::map<std::string, int> out;
    std::regex dest("^ *([0-9]+) .*\"(.*)\"$");
    for (const std::string &line : pscheck::lines(output("pdfinfo -dests " + pscheck::shellQuote(pdf)))) {
        std::smatch m;
        if (std::regex_match(line, m, dest)) out[m[2]] = std::stoi(m[1]);
    }
    return out;
}

// ---- The file's objects ----------------------------------------------------------

struct Document {
    std::map<int, std::string> objects;
    std::map<int, int> pageOf; // page object -> page number from 1

    const std::string &object(int n) const {
        static const std::string none;
        auto it = objects.find(n);
        return it == objects.end() ? none : it->second;
    }
    // The object number of `key N 0 R` in object text, or 0.
    static int ref(const std::string &body, const std::string &key) {
        std::smatch m;
        std::regex r(key + " *([0-9]+) 0 R");
        return std::regex_search(body, m, r) ? std::stoi(m[1]) : 0;
    }
};

// A PostScript-style literal string "(...)" at `at` (escapes resolved).
inline std::string literal(const std::string &s, size_t at) {
    std::string out;
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            char e = s[++i];
            if (e >= '0' && e <= '7') {
                int v = 0, k = 0;
                for (; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k, ++i) v = v * 8 + (s[i] - '0');
                --i;
                out += static_cast<char>(v);
            } else {
                out += e == 'n' ? '\n' : e;
            }
            continue;
        }
        if (c == '(' && depth++ == 0) continue;
        if (c == ')' && --depth == 0) break;
        out += c;
    }
    return out;
}

// The literal string value of `key` in an object's text, or "".
inline std::string stringOf(const std::string &body, const std::string &key) {
    size_t k = body.find(key);
    if (k == std::string::npos) return "";
    size_t open = body.find('(', k + key.size());
    return open == std::string::npos ? "" : literal(body, open);
}

inline Document read(const std::string &pdf) {
    Document d;
    std::string bytes = pscheck::readFile(pdf);
    std::regex start("(^|[\\r\\n])([0-9]+) 0 obj");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), start); it != std::sregex_iterator(); ++it) {
        size_t from = static_cast<size_t>(it->position(0) + it->length(0));
        size_t end = bytes.find("endobj", from);
        if (end == std::string::npos) break;
        std::string body = bytes.substr(from, end - from);
        size_t stream = body.find("stream");
        if (stream != std::string::npos) body.resize(stream); // the dictionary of a stream
        d.objects[std::stoi((*it)[2])] = body;
    }
    // The page tree, in order.
    int catalog = 0;
    for (auto &[n, body] : d.objects)
        if (body.find("/Type /Catalog") != std::string::npos || body.find("/Type/Catalog") != std::string::npos)
            catalog = n;
    int count = 0;
    std::function<void(int)> walk = [&](int node) {
        const std::string &body = d.object(node);
        size_t kids = body.find("/Kids");
        if (kids == std::string::npos) {
            d.pageOf[node] = ++count;
            return;
        }
        std::string list = body.substr(kids, body.find(']', kids) - kids);
        std::regex r("([0-9]+) 0 R");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), r); it != std::sregex_iterator(); ++it)
            walk(std::stoi((*it)[1]));
    };
    walk(Document::ref(d.object(catalog), "/Pages"));
    return d;
}

struct OutlineItem {
    int depth;
    std::string title;
    std::string dest; // the named destination
};

// The outline, depth first, in the order a viewer lists it.
inline std::vector<OutlineItem> outline(const Document &d) {
    std::vector<OutlineItem> out;
    int catalog = 0;
    for (auto &[n, body] : d.objects)
        if (body.find("/Outlines") != std::string::npos && body.find("Catalog") != std::string::npos) catalog = n;
    int root = Document::ref(d.object(catalog), "/Outlines");
    std::function<void(int, int)> walk = [&](int item, int depth) {
        for (int guard = 0; item != 0 && guard < 10000; ++guard) {
            const std::string &body = d.object(item);
            out.push_back({depth, stringOf(body, "/Title"), stringOf(body, "/Dest")});
            walk(Document::ref(body, "/First"), depth + 1);
            item = Document::ref(body, "/Next");
        }
    };
    if (root) walk(Document::ref(d.object(root), "/First"), 0);
    return out;
}

struct Link {
    int page;
    double x0, y0, x1, y1; // normalised: x0 < x1, y0 < y1
    std::string dest, uri;
};

inline std::vector<Link> links(const Document &d) {
    std::vector<Link> out;
    for (auto &[pageObject, page] : d.pageOf) {
        const std::string &body = d.object(pageObject);
        size_t annots = body.find("/Annots");
        if (annots == std::string::npos) continue;
        std::string list = body.substr(annots, body.find(']', annots) - annots);
        std::regex r("([0-9]+) 0 R");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), r); it != std::sregex_iterator(); ++it) {
            const std::string &a = d.object(std::stoi((*it)[1]));
            std::smatch m;
            if (!std::regex_search(a, m, std::regex("/Rect *\\[([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\\]")))
                continue;
            double x0 = std::stod(m[1]), y0 = std::stod(m[2]), x1 = std::stod(m[3]), y1 = std::stod(m[4]);
            out.push_back({page, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                           stringOf(a, "/Dest"), stringOf(a, "/URI")});
        }
    }
    return out;
}

} // namespace pdfcheck

#endif
