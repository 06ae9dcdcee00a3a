// menus.cpp - menus of the CQL path (directory menus and action files) and
// the commands and variables that action-file entries use.
#include "interaction/menus.h"

#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "platform/cql.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"
#include "resources/resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Small helpers ----

struct Words {
    // Owned, and null when the text could not be parsed; count() then gives 0, so the commands
    // treat it like a text without words.
    Action_StringList *list;
    explicit Words(const char *text) : list(Action_CommandStringListParse(text)) {}
    ~Words() { Action_CommandStringListDestroy(list); }
    Words(const Words &) = delete;
    Words &operator=(const Words &) = delete;
    int count() const { return list ? list->count : 0; }
    // Does not test the list or the index, so callers compare with count() first.
    const char *operator[](int i) const { return list->words[i]; }
};

struct Text {
    // Takes over a malloc'd text and frees it at the end of the scope. Null means that expanding
    // the variables failed, which callers test before use.
    char *p;
    explicit Text(char *text) : p(text) {}
    ~Text() { std::free(p); }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
};

struct ContextHolder {
    Action_EvalContext *c;
    explicit ContextHolder(Action_EvalContext *context) : c(context) {}
    ~ContextHolder() { Action_EvalContextDestroy(c); }
    ContextHolder(const ContextHolder &) = delete;
    ContextHolder &operator=(const ContextHolder &) = delete;
};

// The tool context the commands expand their variables with.
Action_ToolContext *&registeredTool() {
    // Holds the first context given to QueryView_AddActions. It serves commands as long as
    // query_toolContext, which goes first, is null.
    static Action_ToolContext *tool = nullptr;
    return tool;
}
Action_ToolContext *actionTool() { return query_toolContext ? query_toolContext : registeredTool(); }

void addText(Action_EvalContext *c, const char *name, const std::string &value) {
    // The size includes the terminating zero. Parameters that are plain pointers, such as menus
    // and views, are added with size 0 instead.
    Action_EvalContextAddParam(c, name, Action_EvalContextConstantParam, value.size() + 1,
                               const_cast<char *>(value.c_str()));
}

std::string parentOf(const std::string &path) {
    std::unique_ptr<char, void (*)(void *)> p(Path_Parent(path.c_str()), std::free);
    std::string s = p ? p.get() : "";
    return s;
}

// If the two cannot be joined, the bare name is the result.
std::string joined(const std::string &dir, const std::string &name) {
    std::unique_ptr<char, void (*)(void *)> p(Path_Append(dir.c_str(), name.c_str()), std::free);
    std::string s = p ? p.get() : name;
    return s;
}

bool endsWith(const std::string &s, const char *suffix) {
    size_t n = std::strlen(suffix);
    // The name must be longer than the suffix: "a.cql" matches ".cql", but a file called just
    // ".cql" does not.
    return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

// While a CQL text runs for an action, the engine's evaluation context is a
// copy of the action's context with the run's directory (and file).
class EvalContextScope {
public:
    // Saves the engine's context first, then installs either the action's own or, when there is a
    // directory or file to add, a copy that takes them. The action's context is thus left
    // unchanged for later commands.
    EvalContextScope(Action_EvalContext *action, const std::string *dir, const std::string *file)
        : saved_(CQL_GetEvalContext()) {
        if (dir || file) {
            copy_ = Action_EvalContextCopy(action);
            if (copy_ && dir) addText(copy_, QUERY_CQL_EVAL_DIR, *dir);
            if (copy_ && file) addText(copy_, QUERY_CQL_EVAL_FILE, *file);
            CQL_SetEvalContext(copy_);
        } else {
            CQL_SetEvalContext(action);
        }
    }
    ~EvalContextScope() {
        // The engine must let go of the copy before it is destroyed. The copy stays null when the
        // action's own context was used, and that one is not destroyed here.
        CQL_SetEvalContext(saved_);
        Action_EvalContextDestroy(copy_);
    }
    EvalContextScope(const EvalContextScope &) = delete;
    EvalContextScope &operator=(const EvalContextScope &) = delete;

private:
    void *saved_;
    Action_EvalContext *copy_ = nullptr;
};

void showErrorMessage(const char *key, const std::vector<std::string> &args) {
    QueryMessage_Add(query::message(key, args).c_str());
    QueryMessage_ShowError();
}

// ---- Commands ----

// The commands run under the guard: a command that fails says so and
// reports its failure (1) to the action layer.
int cmdCqlEval(const char *arguments, Action_EvalContext *c) {
    return query::kernel::guard("CQLEVAL", 1, [&] {
        Words w(arguments);
        if (w.count() == 0) return 1;
        auto *view = static_cast<QueryCqlView *>(Action_EvalContextGetParam(c, QUERY_EVAL_VIEW));
        int reset = 1;
        int at = 0;
        if (std::strcmp(w[0], "NOVIEW") == 0) view = nullptr, at = 1;
        else if (std::strcmp(w[0], "EXTEND") == 0)
            reset = 0, at = 1;
        if (at >= w.count()) return 1;
        Action_ToolContext *tool = actionTool();
        const bool hasDir = Action_EvalContextHasParam(c, QUERY_MENU_EVAL_DIR);
        const char *dirParam = static_cast<const char *>(Action_EvalContextGetParam(c, QUERY_MENU_EVAL_DIR));
        std::string dir = dirParam ? dirParam : "";

        if (std::strcmp(w[at], "FILE") != 0) {
            // A text: the rest of the words, one blank between them.
            std::string source;
            for (int i = at; i < w.count(); ++i) {
                if (i > at) source += ' ';
                source += w[i];
            }
            Text text(Action_ToolContextDecodeVariables(tool, c, source.c_str()));
            if (!text.p) return 1;
            EvalContextScope scope(c, hasDir && dirParam ? &dir : nullptr, nullptr);
            Query_SetCursorBusy();
            Query_CqlEvalString(view, text.p, reset);
            Query_ResetCursor();
            return 0;
        }
        if (at + 1 >= w.count()) return 1;
        Text expanded(Action_ToolContextDecodeVariables(tool, c, w[at + 1]));
        if (!expanded.p) return 1;
        std::string file = hasDir && dirParam ? joined(dir, expanded.p) : std::string(expanded.p);
        if (Path_FileType(file.c_str()) != PATH_TYPE_REGULAR) {
            showErrorMessage("query:OpenFileError", {"cql", file, query::readReason(file.c_str())});
            return 1;
        }
        std::vector<std::string> names, values;
        for (int i = at + 2; i < w.count(); ++i) {
            const char *word = w[i];
            const char *eq = std::strchr(word, '=');
            if (!eq || eq == word) {
                showErrorMessage("query:BadParam", {"cql", word});
                return 1;
            }
            names.emplace_back(word, eq);
            values.emplace_back(eq + 1);
        }
        std::vector<const char *> n, v;
        for (size_t i = 0; i < names.size(); ++i) {
            n.push_back(names[i].c_str());
            v.push_back(values[i].c_str());
        }
        std::string fileDir = parentOf(file);
        EvalContextScope scope(c, &fileDir, &file);
        Query_SetCursorBusy();
        Query_CqlEval(view, file.c_str(), reset, static_cast<int>(n.size()), n.data(), v.data());
        Query_ResetCursor();
        return 0;
    });
}

int cmdShell(const char *arguments, Action_EvalContext *c) {
    Query_SetCursorBusy();
    // Each variable's value reaches the command as one argument of its own:
    // the shell reads only the text the menu's author wrote.
    int rc = Action_ShellCommand(actionTool(), c, arguments);
    Query_ResetCursor();
    return rc;
}

int cmdMessage(const char *arguments, Action_EvalContext *c) {
    return query::kernel::guard("MESSAGE", 1, [&] {
        Words w(arguments);
        if (w.count() == 0) return 1;
        // The words are expanded before the first message is added, so one that cannot be expanded
        // fails the command without showing half of the texts.
        std::vector<std::string> texts;
        for (int i = 0; i < w.count(); ++i) {
            Text t(Action_ToolContextDecodeVariables(actionTool(), c, w[i]));
            if (!t.p) return 1;
            texts.emplace_back(t.p);
        }
        // Collected, so that the texts appear together in one box.
        int mode = QueryMessage_SetMode(1);
        for (const std::string &t : texts) QueryMessage_Add(t.c_str());
        QueryMessage_Show();
        // Puts back the mode found before, so messages of other code are shown as they were.
        QueryMessage_SetMode(mode);
        return 0;
    });
}

// The help viewer raises what it cannot show: that is shown as an error.
int cmdHelp(const char *arguments, Action_EvalContext *c) {
    return query::kernel::guard("HELP", 1, [&] {
        Words w(arguments);
        // Takes exactly one word, the key; none or several is a failure.
        if (w.count() != 1) return 1;
        Text key(Action_ToolContextDecodeVariables(actionTool(), c, w[0]));
        if (!key.p) return 1;
        try {
            query::kernel::Frame frame;
            Help_Display(key.p);
        } catch (const query::kernel::Exception &e) {
            Query_DisplayError(e.text().c_str());
        }
        // Reached also after an error of the viewer: the user has seen it, so the action layer
        // gets no failure.
        return 0;
    });
}

// ---- Variables ----

// The one result buffer of the variables: the action layer copies each
// result before it expands the next reference.
std::string &buffer() {
    static std::string b;
    return b;
}

const char *result(const std::string &text) {
    // Overwrites the previous result, so the returned pointer is valid until the next variable is
    // expanded.
    buffer() = text;
    return buffer().c_str();
}

// The text form of `value` through its type; "" when the type has none.
std::string textOf(CQL_Type type, CQL_Value value) {
    if (!type || !type->toText) return "";
    char *t = type->toText(value);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

// The parameter is set up by QueryView_LoadMenu and answered by currentSelection. No selection,
// one without a type and one of the void type are all reported as null, so callers have a single
// case to test.
QueryReference *selectionOf(Action_EvalContext *c) {
    auto *ref = static_cast<QueryReference *>(Action_EvalContextGetParam(c, QUERY_SELECTION_PARAM));
    if (!ref || !ref->type || ref->type == CQL_voidType) return nullptr;
    return ref;
}

// Calls the CQL function `name` with string arguments (or one argument of
// `type`); its text when it exists and returns a string, else "".
std::string callFunction(Action_EvalContext *c, const char *name, int argc, const CQL_Type *types,
                         const CQL_Value *args) {
    CQL_Type resultType = nullptr;
    // The lookup goes by name and argument types together, so the same name can lead to different
    // functions for different selections.
    CQL_Function *f = CQL_GetFunctionHandler(name, &resultType, argc, types);
    // A function with another result type is not called at all, since its value could not be read
    // as a text.
    if (!f || resultType != CQL_stringType) return "";
    std::string text;
    // The function runs with the action's context. The three ways out after this point, the normal
    // end and both handlers, put the saved one back.
    void *saved = CQL_GetEvalContext();
    CQL_SetEvalContext(c);
    try {
        query::kernel::Frame frame;
        CQL_Value v = CQL_EvalSeparateFunction(f, args);
        const char *s = static_cast<const char *>(CQL_ToPtr(v));
        // Copied before the next line frees the value that the text belongs to.
        text = s ? s : "";
        if (CQL_stringType->free) CQL_stringType->free(v);
    } catch (const query::kernel::Exception &e) {
        // Restored before the message is shown, so the failed call's context is no longer in force
        // while the user reads it.
        CQL_SetEvalContext(saved);
        // What the call had to say, as an error; the variable is empty.
        if (!*QueryMessage_Pending()) QueryMessage_Add(e.text().c_str());
        QueryMessage_ShowError();
        return "";
    } catch (...) {
        CQL_SetEvalContext(saved);
        QueryMessage_ShowError();
        return "";
    }
    CQL_SetEvalContext(saved);
    return text;
}

const char *varCqlVariable(Action_EvalContext *, const Action_StringList *words, void *) {
    if (!words || words->count != 1) return result("");
    CQL_Value value = 0;
    // A null type means that there is no such variable, and the reference expands to an empty
    // text.
    CQL_Type type = CQL_GetGlobalVariable(words->words[0], &value);
    return result(type ? textOf(type, value) : "");
}

const char *varCqlFunction(Action_EvalContext *c, const Action_StringList *words, void *) {
    if (!words || words->count < 1) return result("");
    // The first word is the function's name, the rest are its arguments, taken as strings: the
    // words f, a, b call f with two strings.
    int argc = words->count - 1;
    std::vector<CQL_Type> types(static_cast<size_t>(argc), CQL_stringType);
    std::vector<CQL_Value> args;
    // The arguments are the word pointers themselves, without copies; the word list has to stay
    // until the call has returned.
    for (int i = 1; i < words->count; ++i) args.push_back(reinterpret_cast<CQL_Value>(words->words[i]));
    return result(callFunction(c, words->words[0], argc, types.data(), args.data()));
}

const char *varDataDirectory(Action_EvalContext *, const Action_StringList *, void *) {
    const char *d = Query_GetDataDirectory();
    return result(d ? d : "");
}

const char *varMenuDirectory(Action_EvalContext *c, const Action_StringList *, void *) {
    const char *d = static_cast<const char *>(Action_EvalContextGetParam(c, QUERY_MENU_EVAL_DIR));
    return result(d ? d : "");
}

const char *varSelection(Action_EvalContext *c, const Action_StringList *, void *) {
    QueryReference *ref = selectionOf(c);
    return result(ref ? textOf(ref->type, ref->value) : "");
}

const char *varSelectionType(Action_EvalContext *c, const Action_StringList *, void *) {
    QueryReference *ref = selectionOf(c);
    return result(ref && ref->type->name ? ref->type->name : "");
}

const char *varSelectionURL(Action_EvalContext *c, const Action_StringList *, void *) {
    QueryReference *ref = selectionOf(c);
    if (!ref) return result("");
    CQL_Type type = ref->type;
    CQL_Value value = ref->value;
    // The selection is passed with its own type, so this finds the URLString for that type; a type
    // without one gives an empty text.
    return result(callFunction(c, "URLString", 1, &type, &value));
}

// ---- Loading menus ----

void *currentSelection() { return Query_GetSelection(); }

// A CQL file entry of a directory menu.
struct FileEntry {
    // May be null; pickFile then evaluates the file itself.
    QueryMenuEvalFile evalFile;
    QueryView *owner;
    QueryCqlView *evalView;
    // A copy of its own: the DirNode tree it comes from is gone once the menu has been loaded.
    std::string path;
};

std::deque<FileEntry> &fileEntries() {
    // A deque because push_back leaves the existing elements in place: WMenu_Key holds the address
    // of each entry. Entries are not removed, so the addresses stay good and the size can number
    // the keys.
    static std::deque<FileEntry> entries;
    return entries;
}

QueryCqlView *asCqlView(QueryView *v) {
    return v && v->kindName && std::strcmp(v->kindName, "cqlView") == 0 ? reinterpret_cast<QueryCqlView *>(v)
                                                                        : nullptr;
}

void pickFile(void *data) {
    auto *e = static_cast<FileEntry *>(data);
    if (!e) return;
    // The caller's function goes first. Without it the file runs in the given view, else in the
    // owner if that is a CQL view, else without a view.
    if (e->evalFile) {
        e->evalFile(e->owner, e->path.c_str(), 0, nullptr, nullptr);
        return;
    }
    QueryCqlView *view = e->evalView ? e->evalView : asCqlView(e->owner);
    Query_SetCursorBusy();
    Query_CqlEval(view, e->path.c_str(), 1, 0, nullptr, nullptr);
    Query_ResetCursor();
}

void openFileError(const std::string &path) {
    Query_DisplayError(
        query::message("query:OpenFileError", {"QueryMenu", path, query::readReason(path.c_str())}).c_str());
}

// The problems of the action file being read, shown together when it is done.
std::vector<std::string> &problems() {
    // Static because onParseError gets nothing but the input and the message, and so has no other
    // way to reach the load it belongs to.
    static std::vector<std::string> p;
    return p;
}

void onParseError(CIO_Input *input, const char *message) {
    query::kernel::guard("QueryView_LoadMenu", [&] {
        problems().push_back(query::message("query:Menu_ParseError",
                                            {"QueryMenu", CIO_InputName(input) ? CIO_InputName(input) : "",
                                             std::to_string(CIO_InputLine(input)),
                                             std::to_string(CIO_InputColumn(input)), message ? message : ""}));
    });
}

// Reads the action file `path` with `context` (which names the menu its
// MENU sections go into).
void loadActionFile(const std::string &path, Action_EvalContext *context) {
    if (Path_FileType(path.c_str()) != PATH_TYPE_REGULAR) {
        // Not even opened: a pipe or a device would never end.
        openFileError(path);
        return;
    }
    CIO_Input *input = nullptr;
    try {
        // An open that raises and one that returns null are treated alike: both end in the message
        // below.
        query::kernel::Frame frame;
        input = TextFileInput_Open(path.c_str());
    } catch (...) {
        input = nullptr;
    }
    if (!input) {
        openFileError(path);
        return;
    }
    // Set before the entries are read, as the menuDirectory variable and CQLEVAL look it up. This
    // changes the context passed in, which is why MenuLoad::actions hands over a copy.
    addText(context, QUERY_MENU_EVAL_DIR, parentOf(path));
    Action_ParserList *parsers = Action_ParserListCreate();
    Action_ParserListAddAction(parsers, "MENU", WMenu_ParseMenuDescription);
    // Starts each file with no problems, so a message can only name the file being read.
    problems().clear();
    Action_LoadActions(actionTool(), context, parsers, input, onParseError);
    Action_ParserListDestroy(parsers);
    FileInput_Close(input);
    if (!problems().empty()) {
        std::string all;
        for (const std::string &p : problems()) all += (all.empty() ? "" : "\n") + p;
        problems().clear();
        Query_DisplayError(all.c_str());
    }
}

// A directory read into memory first, so that a directory without any CQL
// file or action file below it gives no empty menu.
struct DirNode {
    // The default suits the root and the subdirectories, which scan fills; files and action files
    // are given their kind when they are added.
    enum Kind { File, Actions, Directory } kind = Directory;
    std::string name;
    std::string path;
    std::vector<DirNode> children;
    // Looks through the whole tree below: a directory whose subdirectories hold no CQL or action
    // file is empty too, however many of them there are. Files and action files themselves are not
    // empty.
    bool empty() const {
        if (kind != Directory) return false;
        for (const DirNode &c : children)
            if (!c.empty()) return false;
        return true;
    }
};

// The root has depth 0, so the deepest directory still read has depth 31.
constexpr int kMaxDirectoryDepth = 32;

bool readable(const std::string &dir) {
    DIR *d = ::opendir(dir.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

// Fills `node` from the directory at node.path. Symbolic links to
// directories are not followed, so a link loop ends nothing but itself.
void scan(DirNode &node, int depth) {
    if (!readable(node.path)) {
        openFileError(node.path);
        return;
    }
    Path_ChildWalk *walk = nullptr;
    for (const char *name = Path_Child_First(node.path.c_str(), &walk); name; name = Path_Child_Next(walk)) {
        std::string n = name;
        if (n.empty() || n[0] == '.') continue;
        std::string full = joined(node.path, n);
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth + 1 >= kMaxDirectoryDepth) continue;
            DirNode child;
            child.name = n;
            child.path = full;
            scan(child, depth + 1);
            node.children.push_back(std::move(child));
            continue;
        }
        // A link to a regular file serves as the file.
        if (S_ISLNK(st.st_mode) && (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
        if (!S_ISREG(st.st_mode)) continue;
        if (endsWith(n, ".cql")) node.children.push_back(DirNode{DirNode::File, n, full, {}});
        else if (endsWith(n, ".menu"))
            node.children.push_back(DirNode{DirNode::Actions, n, full, {}});
    }
    Path_Child_End(walk);
}

struct MenuLoad {
    QueryView *owner;
    QueryMenuEvalFile evalFile;
    QueryCqlView *evalView;
    Action_EvalContext *context; // the start of every action file's context

    void actions(const std::string &path, WMenu *into) {
        // One copy for each action file, because the target menu and the file's directory are
        // written into it; the next file starts from the unchanged context.
        ContextHolder c(Action_EvalContextCopy(context));
        if (!c.c) return;
        Action_EvalContextAddParam(c.c, QUERY_MENU_CONTEXT, Action_EvalContextConstantParam, 0, into);
        loadActionFile(path, c.c);
    }

    // The submenu of `node` in `parent`; the action files directly in a
    // directory of the CQL path add their menus to the bar.
    void directory(const DirNode &node, WMenu *parent, WMenu *bar) {
        if (node.empty()) return;
        bool hasEntries = false;
        for (const DirNode &c : node.children)
            if (c.kind != DirNode::Actions && !c.empty()) hasEntries = true;
        WMenu *menu = nullptr;
        if (hasEntries || !bar) {
            menu = WMenu_CreateMenu(parent, node.name.c_str(), node.name.c_str());
            if (!menu) return;
        }
        for (const DirNode &c : node.children) {
            switch (c.kind) {
            case DirNode::Directory: directory(c, menu, nullptr); break;
            case DirNode::Actions: actions(c.path, bar ? bar : menu); break;
            case DirNode::File: {
                std::string key = "cqlfile:" + std::to_string(fileEntries().size() + 1) + ":" + c.path;
                if (!WMenu_CreateEntry(menu, c.name.c_str(), key.c_str())) break;
                fileEntries().push_back(FileEntry{evalFile, owner, evalView, c.path});
                WMenu_Key(key.c_str(), pickFile, &fileEntries().back());
                break;
            }
            }
        }
    }
};

// The text after the last '/' (trailing ones left out), or the whole path.
std::string lastComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/a/b//" has become "/a/b" by now and gives "b". The size test keeps "/" from turning into
    // an empty menu name, and a path without a slash is its own name.
    size_t slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// The function Query_MenuInit hands to its menus: a picked file runs in the owner if that is a CQL
// view, otherwise with a null view, and resets what was shown.
void evalInOwner(void *owner, const char *file, int count, const char **names, const char **values) {
    Query_SetCursorBusy();
    Query_CqlEval(asCqlView(static_cast<QueryView *>(owner)), file, 1, count, names, values);
    Query_ResetCursor();
}

} // namespace

extern "C" {

void QueryView_AddActions(Action_ToolContext *context) {
    if (!context) return;
    // Later contexts get the same commands and variables but do not replace the first as the
    // fallback of actionTool.
    if (!registeredTool()) registeredTool() = context;
    Action_ToolContextAddCommand(context, "CQLEVAL", cmdCqlEval);
    Action_ToolContextAddCommand(context, "SHELL", cmdShell);
    Action_ToolContextAddCommand(context, "MESSAGE", cmdMessage);
    Action_ToolContextAddCommand(context, "HELP", cmdHelp);
    Action_ToolContextAddVariable(context, "CQLVariable", varCqlVariable, nullptr);
    Action_ToolContextAddVariable(context, "CQLFunction", varCqlFunction, nullptr);
    Action_ToolContextAddVariable(context, "dataDirectory", varDataDirectory, nullptr);
    Action_ToolContextAddVariable(context, "menuDirectory", varMenuDirectory, nullptr);
    Action_ToolContextAddVariable(context, "selection", varSelection, nullptr);
    Action_ToolContextAddVariable(context, "selectionType", varSelectionType, nullptr);
    Action_ToolContextAddVariable(context, "selectionURL", varSelectionURL, nullptr);
}

void QueryView_LoadMenu(QueryView *owner, QueryMenuEvalFile evalFile, const char *path, QueryCqlView *evalView,
                        Action_EvalContext *base) {
    // Needs query_toolContext itself; a context known only through QueryView_AddActions does not
    // suffice for loading.
    if (!query_toolContext || !path || !*path) return;
    // Without memory the menus made so far stay, and the guard says so.
    query::kernel::guard("QueryView_LoadMenu", [&] {
        // A new context or a copy, so the parameters added below do not appear in the caller's
        // base.
        ContextHolder c(base ? Action_EvalContextCopy(base) : Action_EvalContextCreate());
        if (!c.c) return;
        WMenu *bar = owner ? static_cast<WMenu *>(owner->menuBar) : nullptr;
        Action_EvalContextAddParam(c.c, QUERY_MENU_CONTEXT, Action_EvalContextConstantParam, 0, bar);
        void *popup = owner && owner->window
                          ? WDialog_Item(static_cast<WDraw_Win *>(owner->window), IDC_QUERY_CQLVIEW_ITEM)
                          : nullptr;
        Action_EvalContextAddParam(c.c, QUERY_POPUP_MENU_CONTEXT, Action_EvalContextConstantParam, 0, popup);
        // Passes a function instead of a pointer to a selection: the selection changes after the
        // menus are loaded, and entries need the one of the moment.
        Action_EvalContextAddParam(c.c, QUERY_SELECTION_PARAM, Action_EvalContextComputedParam, 0,
                                   reinterpret_cast<void *>(&currentSelection));
        // Without a view nothing is added, so one that base already carries stays in force for
        // CQLEVAL.
        if (evalView) Action_EvalContextAddParam(c.c, QUERY_EVAL_VIEW, Action_EvalContextConstantParam, 0, evalView);
        MenuLoad load{owner, evalFile, evalView, c.c};
        if (Path_FileType(path) == PATH_TYPE_DIRECTORY) {
            DirNode root;
            root.name = lastComponent(path);
            root.path = path;
            // Runs before any menu is made, so that directory() can tell empty branches
            // beforehand. Errors of unreadable directories are shown even when there is no bar to
            // fill.
            scan(root, 0);
            if (bar) load.directory(root, bar, bar);
            return;
        }
        // Anything that is not a directory is taken as an action file; a path that does not exist
        // gets its message from loadActionFile.
        load.actions(path, bar);
    });
}

void Query_MenuInit(void *tool, Action_ToolContext *context, QueryView *owner, Action_EvalContext *base) {
    query::kernel::guard("Query_MenuInit", [&] {
        Query_Init();
        Query_CQLInit();
        Query_ToolInit(tool, context);
        // Registered before the first menu is loaded, so the commands and variables that entries
        // name are known by then. The loads come last because they do nothing while
        // query_toolContext is null.
        QueryView_AddActions(context);
        Query_SetCQLPath(Fast_GetStringOption("MENU_PATH"), nullptr);
        int count = 0;
        const char *const *path = Query_GetCQLPath(&count);
        // The names are copied, so the loop does not depend on the engine's array staying
        // unchanged while action files are loaded.
        std::vector<std::string> dirs(path, path + count);
        // The null view leaves the choice to evalInOwner. The directories are loaded in path
        // order, which is also the order of their menus.
        for (const std::string &d : dirs) QueryView_LoadMenu(owner, evalInOwner, d.c_str(), nullptr, base);
    });
}

} // extern "C"
