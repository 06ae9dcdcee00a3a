// module_view.cpp - the module view: loading modules, the line index, the
// selection in step with the current selection, the line field, searching,
// dropped files.
#include "views/module_view.h"

#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "resources/resources.h"
#include "views/filepos.h"
#include "views/view_dialog.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using LineEnds = std::vector<int>;

// The text layout of the window system cannot take lines of any length (a
// line of hundreds of megabytes crashes it): a line longer than this is shown
// cut, with a marker after its first kShownLineBytes bytes. Offsets, lines,
// searching and the selection keep to the whole text; only what is shown is
// cut, and positions are mapped between the two.
constexpr int kShownLineBytes = 10000;

// One cut line: the whole text's bytes fullAt .. fullEnd (the line's end) are
// shown as the marker at shownAt .. shownEnd. Past the cut the two texts
// differ by a constant: full - fullEnd == shown - shownEnd.
struct Cut {
    int fullAt, fullEnd, shownAt, shownEnd;
};

// The loaded text and, in order, the cuts of what the text control shows.
struct Content {
    std::string full;
    std::vector<Cut> cuts;
};

// Holds the view from just before WDialog_Create until its user data is set, so that messages sent
// during creation can already find it.
QueryModuleView *underConstruction = nullptr;
// Set while the view itself changes the text's selection or the line field:
// their notifications are then ignored.
bool changing = false;

struct Changing {
    bool was;
    Changing() : was(changing) { changing = true; }
    ~Changing() { changing = was; }
};
// Set while the view follows what the user types into the line field: the
// field keeps the user's text.
bool typing = false;

// The line field takes digits only.
int digitsOnly(const char *text, void *) {
    for (const char *c = text; c && *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c))) return 0;
    return 2;
}

// The view whose dialog holds `control`, or NULL.
QueryModuleView *viewOfControl(WDraw_Win *control) {
    WDraw_Win *dialog = control ? WDraw_GetParent(control) : nullptr;
    auto *v = dialog ? static_cast<QueryModuleView *>(WDraw_GetUserData(dialog)) : nullptr;
    return v && v->textControl == control ? v : nullptr;
}

// While a view is being built its window is still null, so a message from the new dialog resolves
// to underConstruction. After that the dialog's user data decides.
QueryModuleView *viewOf(WDraw_Win *dialog) {
    if (underConstruction && (!underConstruction->view.window || underConstruction->view.window == dialog))
        return underConstruction;
    return static_cast<QueryModuleView *>(WDraw_GetUserData(dialog));
}

LineEnds &lineEnds(QueryModuleView *v) { return *static_cast<LineEnds *>(v->lineEnds); }
Content &content(QueryModuleView *v) { return *static_cast<Content *>(v->text); }
std::string &text(QueryModuleView *v) { return content(v).full; }

// The cuts of `full` (whose line feeds are at `ends`): every line longer
// than kShownLineBytes, and where its marker goes in the shown text.
std::vector<Cut> cutsOf(const std::string &full, const LineEnds &ends) {
    std::vector<Cut> cuts;
    long shift = 0; // shown - full past the last cut
    size_t lineStart = 0;
    for (size_t i = 0; i <= ends.size(); ++i) {
        const size_t lineEnd = i < ends.size() ? static_cast<size_t>(ends[i]) : full.size();
        if (lineEnd - lineStart > static_cast<size_t>(kShownLineBytes)) {
            const size_t hidden = lineEnd - lineStart - kShownLineBytes;
            const int at = static_cast<int>(static_cast<long>(lineStart) + kShownLineBytes + shift);
            const std::string marker = query::message("query:ModuleLineCut", {std::to_string(hidden)});
            const int markerEnd = at + 1 + static_cast<int>(marker.size());
            cuts.push_back(
                {static_cast<int>(lineStart) + kShownLineBytes, static_cast<int>(lineEnd), at, markerEnd});
            shift = markerEnd - static_cast<long>(lineEnd);
        }
        lineStart = lineEnd + 1;
    }
    return cuts;
}

// The text to show for `full` with its `cuts`: each cut line's first
// kShownLineBytes bytes, a space and the marker in place of the rest.
std::string shownText(const std::string &full, const std::vector<Cut> &cuts) {
    std::string shown;
    size_t from = 0;
    for (const Cut &c : cuts) {
        shown.append(full, from, static_cast<size_t>(c.fullAt) - from);
        shown += ' ';
        shown += query::message("query:ModuleLineCut", {std::to_string(c.fullEnd - c.fullAt)});
        from = static_cast<size_t>(c.fullEnd);
    }
    shown.append(full, from, std::string::npos);
    return shown;
}

// The cut at or before `offset` (by the whole text's offsets, or by the shown
// text's), or NULL.
const Cut *cutBefore(const std::vector<Cut> &cuts, int offset, bool shownOffsets) {
    auto it = std::upper_bound(cuts.begin(), cuts.end(), offset,
                               [&](int o, const Cut &c) { return o < (shownOffsets ? c.shownAt : c.fullAt); });
    return it == cuts.begin() ? nullptr : &*(it - 1);
}

// The shown position of the whole text's `offset`. A hidden byte is shown at
// the marker: its start for the start of a range, its end for the stop.
int toShown(QueryModuleView *v, int offset, bool stop) {
    const Cut *c = cutBefore(content(v).cuts, offset, false);
    if (!c) return offset;
    if (offset >= c->fullEnd) return offset - c->fullEnd + c->shownEnd;
    return offset == c->fullAt || !stop ? c->shownAt : c->shownEnd;
}

// The whole text's offset of the shown `position`. A position inside the
// marker stands for the hidden bytes: their start for the start of a range,
// the line's end for the stop.
int toFull(QueryModuleView *v, int position, bool stop) {
    const Cut *c = cutBefore(content(v).cuts, position, true);
    if (!c) return position;
    if (position >= c->shownEnd) return position - c->shownEnd + c->fullEnd;
    return position == c->shownAt || !stop ? c->fullAt : c->fullEnd;
}

// Selects the whole text's start .. stop in the text control.
void selectShown(QueryModuleView *v, int start, int stop) {
    WTextView_SetSel(v->textControl, toShown(v, start, false), toShown(v, stop, true));
}

char *copyOf(const char *s) { return s ? strdup(s) : nullptr; }

// The field is left alone when it already reads the number (the field's own
// text decides: a view whose field is still empty shows 0 after a failure).
void showLine(QueryModuleView *v, int line) {
    if (!v->lineField || typing) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", line);
    char *now = WText_String(v->lineField);
    bool same = now && std::strcmp(now, buffer) == 0;
    std::free(now);
    if (same) return;
    Changing guard;
    WText_SetString(v->lineField, buffer);
}

// Scrolls the line of `start` to the top; returns its number (from 1).
int showSelectedLines(QueryModuleView *v, int start) {
    int line = QueryModuleView_LineOf(v, start);
    // Line numbers here start at 1 while the control is given them from 0, hence the - 1.
    WTextView_ScrollToLine(v->textControl, line - 1);
    return line;
}

// Without a directory the module name serves as the path unchanged; it also stands in when
// Path_Append returns null.
std::string joined(QueryModuleView *v, const char *module) {
    if (!v->directory || !*v->directory) return module;
    std::unique_ptr<char, void (*)(void *)> p(Path_Append(v->directory, module), std::free);
    std::string path = p ? p.get() : module;
    return path;
}

// Yields -1 when the file cannot be examined. Load treats that as unknown and never as unchanged.
time_t modificationTime(const std::string &path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return static_cast<time_t>(-1);
    return st.st_mtime;
}

// The file's bytes with each CR that precedes an LF dropped; false when it
// cannot be read or is empty.
bool readText(const std::string &path, std::string &out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    std::string raw;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) raw.append(buffer, n);
    if (std::ferror(f.get()) || raw.empty()) return false;
    out.clear();
    out.reserve(raw.size());
    const char *p = raw.data(), *end = p + raw.size();
    while (p < end) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!cr) cr = end;
        const bool dropped = cr + 1 < end && cr[1] == '\n';
        out.append(p, static_cast<size_t>(cr - p) + (cr < end && !dropped ? 1 : 0));
        p = cr + 1;
    }
    return true;
}

// `failed`: the path that could not be shown (NULL or "" when none failed).
void unload(QueryModuleView *v, const char *failed) {
    std::free(v->module);
    v->module = nullptr;
    text(v).clear();
    content(v).cuts.clear();
    lineEnds(v).clear();
    v->selStart = v->selStop = 0;
    {
        Changing guard;
        WTextView_SetText(v->textControl, "", 0);
    }
    WDraw_SetWindowText(static_cast<WDraw_Win *>(v->view.window), v->title ? v->title : "");
    if (failed && *failed)
        Query_DisplayError(
            query::message("query:OpenFileError", {"moduleView", failed, query::readReason(failed)}).c_str());
    showLine(v, 0);
}

// The offset where line `line` starts, clamped to the text.
int offsetOfLine(QueryModuleView *v, int line) {
    const LineEnds &ends = lineEnds(v);
    // Line numbers below 1, and a text without any newline, lead to offset 0.
    if (line < 1 || ends.empty()) return 0;
    if (line > static_cast<int>(ends.size())) return ends.back();
    return line == 1 ? 0 : ends[static_cast<size_t>(line - 2)] + 1;
}

// ASCII letters in lower case, every other byte as it is (as std::tolower in
// the "C" locale), by a table: searching megabytes calls it for every byte.
struct LowerTable {
    unsigned char to[256];
    LowerTable() {
        for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};
const LowerTable kLower;

// The offset of the first occurrence of `needle` (case ignored) starting in
// from .. to (to -1: the end), or -1.
int findForward(const std::string &hay, const std::string &needle, int from, int to) {
    int n = static_cast<int>(hay.size()), m = static_cast<int>(needle.size());
    if (m == 0) return -1;
    if (to < 0 || to > n) to = n;
    from = std::max(from, 0);
    const auto *h = reinterpret_cast<const unsigned char *>(hay.data());
    const auto *w = reinterpret_cast<const unsigned char *>(needle.data());
    const unsigned char first = kLower.to[w[0]];
    for (int p = from; p + m <= n && p <= to; ++p) {
        if (kLower.to[h[p]] != first) continue;
        int k = 1;
        while (k < m && kLower.to[h[p + k]] == kLower.to[w[k]]) ++k;
        if (k == m) return p;
    }
    return -1;
}

// The last occurrence starting in from .. to, or -1.
int findBackward(const std::string &hay, const std::string &needle, int from, int to) {
    int best = -1;
    // Each new search restarts one past the last hit, so overlapping occurrences count: "aa" in
    // "aaa" gives 1, not 0.
    for (int p = findForward(hay, needle, from, to); p >= 0; p = findForward(hay, needle, p + 1, to)) best = p;
    return best;
}

// Publishes a selection made by the user. The guard must be in place before Query_SetSelection,
// because SelectionCallback would otherwise take the view's own selection as a new one to show.
void userSelection(QueryModuleView *v) {
    if (changing || !v->module) return;
    Changing guard;
    // This call also refreshes selStart from the control, so it has to come before the line is
    // computed from selStart.
    QueryReference *ref = QueryModuleView_GetModuleSelection(v);
    if (ref && ref->value) {
        showLine(v, QueryModuleView_LineOf(v, v->selStart));
        Query_SetSelection(ref);
    }
    if (ref) QueryReference_Destroy(ref);
}

// The view's controls go with its window.
void destroying(QueryView *view) {
    auto *v = reinterpret_cast<QueryModuleView *>(view);
    v->lineField = v->searchField = v->textControl = nullptr;
}

const query::views::ViewDialogParts kDialogParts = {1, nullptr, destroying};

int dialogProc(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return query::kernel::guard("QueryModuleView", 0, [&] {
        QueryModuleView *v = viewOf(dialog);
        if (int result = 0; query::views::commonMessage(v ? &v->view : nullptr, kDialogParts, dialog, message,
                                                        wparam, lparam, result))
            return result;
        switch (message) {
        case WDIALOG_MSG_INITDIALOG: {
            if (!v) return 1;
            v->view.menuBar = WMenu_CreateMenuBar(dialog);
            v->lineField = WDialog_Item(dialog, IDC_QUERY_MODULEVIEW_LINE);
            v->searchField = WDialog_Item(dialog, IDC_QUERY_MODULEVIEW_SEARCH);
            v->textControl = WDialog_Item(dialog, IDC_QUERY_MODULEVIEW_TEXT);
            WText_SetValidator(v->lineField, digitsOnly, nullptr);
            WDialog_AcceptFiles(dialog, 1);
            WLayout *layout = WLayout_Create(dialog);
            v->view.layout = layout;
            const struct {
                int id;
                double l, t, w, h;
            } weights[] = {
                {IDC_QUERY_MODULEVIEW_LINE_RULE, 0, 0, 1.0, 0}, {IDC_QUERY_MODULEVIEW_LINE_LABEL, 0, 0, 0, 0},
                {IDC_QUERY_MODULEVIEW_LINE, 0, 0, 0, 0},        {IDC_QUERY_MODULEVIEW_BACKWARD, 0, 0, 0, 0},
                {IDC_QUERY_MODULEVIEW_FORWARD, 0, 0, 0, 0},     {IDC_QUERY_MODULEVIEW_SEARCH, 0, 0, 1.0, 0},
                {IDC_QUERY_MODULEVIEW_TEXT, 0, 0, 1.0, 1.0}};
            for (const auto &w : weights) WLayout_AddElem(layout, WDialog_Item(dialog, w.id), w.l, w.t, w.w, w.h);
            WDraw_SetText(dialog, "query");
            if (void *icon = WDraw_IconLoad("IDI_MARIVELO")) WDraw_SetIcon(dialog, icon);
            return 1;
        }
        case WDIALOG_MSG_DROPFILES:
            if (v && wparam) {
                std::string file(reinterpret_cast<const char *>(wparam));
                if (file.size() > 4095) file.resize(4095);
                QueryModuleView_Load(v, file.c_str());
            }
            return 1;
        case WDIALOG_MSG_COMMAND: {
            if (!v) return 0;
            int id = static_cast<int>(wparam & 0xffff);
            int code = static_cast<int>((wparam >> 16) & 0xffff);
            // Return in the search field searches forward.
            if (id == IDC_QUERY_MODULEVIEW_SEARCH && code == WDIALOG_NOTIFY_RETURN)
                id = IDC_QUERY_MODULEVIEW_FORWARD;
            if ((id == IDC_QUERY_MODULEVIEW_FORWARD || id == IDC_QUERY_MODULEVIEW_BACKWARD) &&
                code != WDIALOG_NOTIFY_CHANGE) {
                std::unique_ptr<char, void (*)(void *)> t(WText_String(v->searchField), std::free);
                std::string what = t ? t.get() : "";
                if (what.size() > 4095) what.resize(4095);
                QueryModuleView_Search(v, what.c_str(), id == IDC_QUERY_MODULEVIEW_FORWARD);
                return 1;
            }
            if (id == IDC_QUERY_MODULEVIEW_TEXT && code == WDIALOG_NOTIFY_SELCHANGE) {
                userSelection(v);
                return 0;
            }
            if (id == IDC_QUERY_MODULEVIEW_LINE && code == WDIALOG_NOTIFY_CHANGE) {
                if (changing) return 1;
                char *t = WText_String(v->lineField);
                int line = 0;
                bool read = t && std::sscanf(t, "%d", &line) == 1;
                std::free(t);
                if (read && v->module) {
                    typing = true;
                    QueryModuleView_GotoLine(v, line);
                    typing = false;
                    v->shownLine = -1;
                }
                return 1;
            }
            return 0;
        }
        default: return 0;
        }
    });
}

} // namespace

extern "C" {

QueryModuleView *QueryModuleView_Create(WDraw_Win *parent, const char *title) {
    return query::kernel::guard<QueryModuleView *>("QueryModuleView_Create", nullptr, [&]() -> QueryModuleView * {
        Query_CQLInit();
        auto made = std::make_unique<QueryModuleView>();
        auto ends = std::make_unique<LineEnds>();
        auto content = std::make_unique<Content>();
        std::unique_ptr<char, void (*)(void *)> name(copyOf(title ? title : ""), std::free);
        if (!name) throw std::bad_alloc();
        QueryModuleView *v = made.get();
        v->lineEnds = ends.get();
        v->text = content.get();
        v->title = name.get();
        v->moduleTime = static_cast<time_t>(-1);
        struct Building {
            ~Building() { underConstruction = nullptr; }
        } building;
        underConstruction = v;
        WDraw_Win *dialog = WDialog_Create(&IDD_QUERY_QUERYMODULEVIEW, parent, dialogProc);
        if (!dialog) return nullptr;
        // The window holds them now.
        made.release();
        ends.release();
        content.release();
        name.release();
        v->view.window = dialog;
        WDraw_SetWindowText(dialog, v->title);
        WDraw_SetUserData(dialog, v);
        v->view.kindName = "moduleView";
        underConstruction = nullptr;
        QueryView_Declare(&v->view);
        QueryView_SetSelectionCallback(&v->view, QueryModuleView_SelectionCallback);
        Query_InitFilepos();
        return v;
    });
}

void QueryModuleView_Destroy(QueryModuleView *v) {
    if (!v) return;
    QueryView_SetSelectionCallback(&v->view, nullptr);
    if (v->view.window) WDialog_Destroy(static_cast<WDraw_Win *>(v->view.window));
    std::free(v->module);
    std::free(v->directory);
    std::free(v->title);
    v->module = v->directory = v->title = nullptr;
    delete static_cast<LineEnds *>(v->lineEnds);
    delete static_cast<Content *>(v->text);
    v->lineEnds = v->text = nullptr;
    // The registry keeps the record's address: it stays, emptied.
    v->view.kindName = "";
}

void QueryModuleView_SetDirectory(QueryModuleView *v, const char *directory) {
    if (!v) return;
    // The text may be the view's own (Set(Get())): copy it first.
    char *copy = copyOf(directory);
    // Unloading is needed because Load compares only name and time: a file of the same name and
    // time in the new directory would pass for the one already shown.
    QueryModuleView_Load(v, nullptr);
    std::free(v->directory);
    v->directory = copy;
}

// The pointer belongs to the view and dies with the next SetDirectory; the module name likewise
// with the next Load that replaces or drops it.
const char *QueryModuleView_GetDirectory(QueryModuleView *v) { return v ? v->directory : nullptr; }
const char *QueryModuleView_GetModule(QueryModuleView *v) { return v ? v->module : nullptr; }

int QueryModuleView_Load(QueryModuleView *v, const char *module) {
    if (!v || !v->lineEnds) return 0;
    return query::kernel::guard("QueryModuleView_Load", 0, [&] {
        if (!module || !*module) {
            unload(v, nullptr);
            return 0;
        }
        std::string name = module; // may be the view's own text
        std::string path = joined(v, name.c_str());
        time_t when = modificationTime(path);
        if (v->module && name == v->module && when == v->moduleTime && when != static_cast<time_t>(-1)) return 1;
        std::free(v->module);
        v->module = nullptr;
        v->selStart = v->selStop = 0;
        std::string loaded;
        if (!readText(path, loaded)) {
            unload(v, path.c_str());
            return 0;
        }
        v->module = copyOf(name.c_str());
        text(v) = std::move(loaded);
        LineEnds &ends = lineEnds(v);
        ends.clear();
        const std::string &t = text(v);
        for (const char *p = t.data(), *end = p + t.size();
             (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
            ends.push_back(static_cast<int>(p - t.data()));
        content(v).cuts = cutsOf(t, ends);
        {
            Changing guard;
            if (content(v).cuts.empty()) {
                WTextView_SetText(v->textControl, t.data(), t.size());
            } else {
                const std::string shown = shownText(t, content(v).cuts);
                WTextView_SetText(v->textControl, shown.data(), shown.size());
            }
        }
        WDraw_SetWindowText(static_cast<WDraw_Win *>(v->view.window), v->module);
        showLine(v, 1);
        v->moduleTime = when;
        return 1;
    });
}

void QueryModuleView_SetModuleSelection(QueryModuleView *v, QueryReference *ref) {
    if (!v || !ref || ref->type != query_FilePositionType || !ref->value) return;
    auto *fp = static_cast<QueryFilePosition *>(CQL_ToPtr(ref->value));
    if (!fp->module) return;
    query::kernel::guard("QueryModuleView_SetModuleSelection", [&] {
        Changing guard;
        if (!QueryModuleView_Load(v, fp->module->name)) return;
        // Positions past the end, below 0 or reversed select what of them lies
        // in the text, in order; a missing stop (0) selects the start alone.
        int length = static_cast<int>(text(v).size());
        int start = std::clamp(fp->start, 0, length), stop = std::clamp(fp->stop, 0, length);
        if (fp->stop == 0) stop = start;
        if (stop < start) std::swap(start, stop);
        if (start == v->selStart && stop == v->selStop) return;
        v->selStart = start, v->selStop = stop;
        selectShown(v, start, stop);
        showLine(v, showSelectedLines(v, start));
    });
}

QueryReference *QueryModuleView_GetModuleSelection(QueryModuleView *v) {
    if (!v) return nullptr;
    if (v->module) {
        // The shown selection, unless it is still the one the view made of
        // selStart .. selStop (which may lie in a cut line's hidden bytes).
        int start = 0, stop = 0;
        WTextView_GetSel(v->textControl, &start, &stop);
        if (start != toShown(v, v->selStart, false) || stop != toShown(v, v->selStop, true)) {
            v->selStart = toFull(v, start, false);
            v->selStop = toFull(v, stop, true);
        }
    }
    CQL_Value fp = Query_FilePositionMake(v->module, v->selStart, v->selStop);
    QueryReference *ref = QueryReference_Create(fp, query_FilePositionType);
    if (fp) query_FilePositionType->free(fp);
    return ref;
}

void QueryModuleView_SelectionCallback(QueryView *view, QueryReference *selection) {
    // The cast holds only while `view` is the first member of QueryModuleView.
    auto *v = reinterpret_cast<QueryModuleView *>(view);
    if (!v || changing || !selection || selection->type != query_FilePositionType) return;
    QueryModuleView_SetModuleSelection(v, selection);
}

int QueryModuleView_LineOf(QueryModuleView *v, int offset) {
    if (!v || !v->lineEnds) return 1;
    const LineEnds &ends = lineEnds(v);
    return 1 + static_cast<int>(std::lower_bound(ends.begin(), ends.end(), offset) - ends.begin());
}

void QueryModuleView_GotoLine(QueryModuleView *v, int line) {
    if (!v || !v->module) return;
    query::kernel::guard("QueryModuleView_GotoLine", [&] {
        int at = offsetOfLine(v, line);
        Changing guard;
        v->selStart = v->selStop = at;
        selectShown(v, at, at);
        showLine(v, showSelectedLines(v, at));
    });
}

void QueryModuleView_Search(QueryModuleView *v, const char *what, int forward) {
    if (!v || !v->module || !what || !*what) {
        WDraw_Bell();
        return;
    }
    query::kernel::guard("QueryModuleView_Search", [&] {
        const std::string &t = text(v);
        std::string needle = what;
        int m = static_cast<int>(needle.size());
        int s = v->selStart;
        int hit = forward ? findForward(t, needle, s, -1) : findBackward(t, needle, 0, s);
        if (hit == s && v->selStop - v->selStart == m)
            hit = forward ? findForward(t, needle, s + 1, -1) : (s > 0 ? findBackward(t, needle, 0, s - 1) : -1);
        if (hit < 0) {
            WDraw_Bell();
            hit = forward ? (s > 0 ? findForward(t, needle, 0, s - 1) : -1) : findBackward(t, needle, s + 1, -1);
        }
        if (hit < 0) return;
        Changing guard;
        v->selStart = hit, v->selStop = hit + m;
        selectShown(v, v->selStart, v->selStop);
        std::unique_ptr<QueryReference, void (*)(QueryReference *)> ref(QueryModuleView_GetModuleSelection(v),
                                                                        QueryReference_Destroy);
        showLine(v, showSelectedLines(v, v->selStart));
        if (ref) Query_SetSelection(ref.get());
    });
}

int ShowSelectedLines(WDraw_Win *textControl, QueryReference *ref) {
    QueryModuleView *v = viewOfControl(textControl);
    if (!v || !ref || ref->type != query_FilePositionType || !ref->value) return 0;
    auto *fp = static_cast<QueryFilePosition *>(CQL_ToPtr(ref->value));
    return query::kernel::guard("ShowSelectedLines", 0, [&] {
        return showSelectedLines(v, std::clamp(fp->start, 0, static_cast<int>(text(v).size())));
    });
}

int SearchTextBackwards(WDraw_Win *textControl, const QueryFindText *find, int notFound) {
    QueryModuleView *v = viewOfControl(textControl);
    if (!v || !find || !find->text || !*find->text) return notFound;
    return query::kernel::guard("SearchTextBackwards", notFound, [&] {
        int hit = findBackward(text(v), find->text, find->start, find->end);
        return hit < 0 ? notFound : hit;
    });
}

} // extern "C"
