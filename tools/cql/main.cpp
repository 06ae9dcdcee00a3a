// cql - runs CQL query texts through libquery.
//
// Standard output carries only what the text prints. Every text the library
// shows (information, warnings, errors, the stop notice) goes to standard
// error, each followed by one line end; the library tells each text's kind.
// A run that showed warnings or errors ends with a line counting them. The
// exit status is 0 when no error was shown, 1 when one was (also when the run
// went on after it; with --strict also when a warning was) or when standard
// output could not be written whole (checked at its last flush and close), 2
// for a usage error.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "graph/shapes.h"
#include "interaction/menus.h"
#include "platform/actions.h"
#include "platform/cql.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "report/report.h"
#include "tools/cql/help.hpp"
#include "views/cql_view.h"
#include "views/desktop.h"
#include "views/filepos.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
typedef CQL_Table *(*QueryGraphLoadTableCallback)(CQL_Table *table);
void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback);
}

namespace {
// The errors and warnings shown (information is not counted).
int errorsShown = 0;
int warningsShown = 0;
// Interactive runs show texts in boxes too (unless taking snapshots); every
// text also goes to standard error, so print output alone is on stdout.
bool textsInBoxes = false;

// Every text the library shows, one by one with its kind (a run's collected
// texts too): counted and written to standard error with one line end.
void writeText(int kind, const char *text) {
    if (kind == QUERY_KIND_ERROR) ++errorsShown;
    else if (kind == QUERY_KIND_WARNING)
        ++warningsShown;
    std::fflush(stdout); // printed lines stay before the message that follows them
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// What the library would show in a box: a run's collected texts together.
void showBox(int kind, const char *text) {
    if (textsInBoxes)
        WDialog_DisplayMessage(nullptr,
                               kind == QUERY_KIND_ERROR     ? "Query Error"
                               : kind == QUERY_KIND_WARNING ? "Query Warning"
                                                            : "Query Message",
                               text, kind == QUERY_KIND_ERROR ? WDIALOG_ERROR : WDIALOG_MESSAGE, 0, 0);
}

// A text of cql itself, shown as the library's are.
void showText(int kind, const char *text) {
    writeText(kind, text);
    showBox(kind, text);
}

// "cql: 2 warnings, 1 error" on standard error when a run showed any.
void closingCount() {
    if (!errorsShown && !warningsShown) return;
    std::string line = "cql: ";
    auto part = [&](int n, const char *what) {
        if (!n) return;
        if (line.size() > 5) line += ", ";
        line += std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    part(warningsShown, "warning");
    part(errorsShown, "error");
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The exit status of a run: 1 when an error was shown, or a warning in a
// strict run.
int runStatus(bool strict) {
    closingCount();
    return errorsShown || (strict && warningsShown) ? 1 : 0;
}

const char *kUsage =
    "usage: cql [--batch | --interactive [--select N] [--snapshot DIR]] [--strict] [--db FILE|URI]\n"
    "           [--data-dir DIR] [--source-dir DIR] [--cql-path PATH] [--option NAME=VALUE]...\n"
    "           (FILE | -e TEXT) [NAME=VALUE]...\n"
    "       cql --help [NAME]\n";

void help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\n"
        "Runs a CQL query text through libquery: its built-ins turn query results into\n"
        "tables, charts, graphs and reports.\n"
        "\n"
        "  FILE              the CQL file to run (found along the CQL path too)\n"
        "  -e TEXT           run TEXT instead of a file\n"
        "  NAME=VALUE        run parameters of a FILE run, read in the text with param(\"NAME\")\n"
        "  --batch           no windows: reports are written, messages shown as they come (default)\n"
        "  --interactive     interactive mode: the results appear in a window (the index\n"
        "                    of results above, the picked table, chart or text below);\n"
        "                    messages are collected and shown in a box at the end and\n"
        "                    written to standard error; cql ends when the window is\n"
        "                    closed. Needs a display (DISPLAY), or QT_QPA_PLATFORM=offscreen\n"
        "  --select N        (interactive) pick index line N after the run, as a click would\n"
        "  --snapshot DIR    (interactive) after the run write every shown view to\n"
        "                    DIR/KIND.png (cqlView.png) and exit; no box waits for a click;\n"
        "                    DIR and its parents are created when missing\n"
        "  --strict          warnings count as errors for the exit status (the run\n"
        "                    goes on as they let it); the option QUERY_STRICT=1 too\n"
        "  --db FILE|URI     run SQL queries on this SQLite database (opened read-only),\n"
        "                    or on the PostgreSQL server of a postgresql:// URI (each\n"
        "                    query in a read-only transaction; QUERY_PG_TIMEOUT, seconds,\n"
        "                    limits each statement)\n"
        "  --data-dir DIR    the data directory of QueryDataFile(name)\n"
        "  --source-dir DIR  (interactive) the directory that the module names of file\n"
        "                    positions are read against (default: the CQL file's)\n"
        "  --cql-path PATH   ';'-separated directories searched for CQL files;\n"
        "                    a leading ';' puts the current directory first; in an\n"
        "                    interactive run its directories and action files (*.menu)\n"
        "                    give the result view's menus (without --cql-path: the\n"
        "                    option MENU_PATH)\n"
        "  --option N=V      set a library option: QUERY_EPS_TO_HTML, MENU_PATH,\n"
        "                    QUERY_OPEN_FILEPOS, QUERY_DICTIONARY, QUERY_HOME,\n"
        "                    QUERY_PG_TIMEOUT, QUERY_STRICT\n"
        "                    (an environment variable of the same name works too);\n"
        "                    QUERY_EPS_TO_HTML defaults to the installed eps2png, which\n"
        "                    turns the pictures of HTML reports into PNG images\n"
        "                    (an empty value makes no images); QUERY_GHOSTSCRIPT is\n"
        "                    the Ghostscript of PDF reports (default: gs on PATH)\n"
        "  -h, --help        this text\n"
        "  --help NAME       the reference of the built-in function NAME: its\n"
        "                    declarations, arguments, result, messages, an example\n"
        "\n"
        "Standard output carries only what the text prints; information, warnings\n"
        "and errors go to standard error, and a run that showed warnings or errors\n"
        "ends with a line counting them (cql: 2 warnings, 1 error).\n"
        "Exit status: 0 no error was shown, 1 an error was shown (or, with --strict,\n"
        "a warning), 2 usage error (also an unknown NAME of --help).\n"
        "The manual: docs/ of the sources, man cql once installed.\n"
        "\n"
        "Examples: cql --data-dir examples/data examples/metrics.cql limit=20\n"
        "          cql --interactive --data-dir examples/data examples/metrics.cql\n",
        stdout);
}

// Every shown view as DIR/KIND.png.
bool writeSnapshots(const char *dir) {
    WDraw_ProcessEvents();
    int count = 0;
    QueryView *const *views = QueryView_GetViews(&count);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        auto *w = static_cast<WDraw_Win *>(views[i]->window);
        if (!WDraw_IsVisible(w)) continue;
        std::string file = std::string(dir) + "/" + (views[i]->kindName ? views[i]->kindName : "view") + ".png";
        if (!WDraw_SaveWindowImage(w, file.c_str())) {
            showText(QUERY_KIND_ERROR, ("cql: cannot write the snapshot \"" + file + "\"").c_str());
            ok = false;
        }
    }
    return ok;
}

// The installed node shapes become the shapes of new graphs; a file that
// cannot be read or is wrong is an error, and graphs keep the empty set.
void loadShapes() {
    char *path = Fast_GetInstalSubDir("data\\query\\shapes\\query.shapes");
    std::string file = path ? path : "";
    std::free(path);
    std::string why;
    CIO_Input *input = query::kernel::installedTextInput(file.c_str(), query::kernel::kInstalledFileLimit, why);
    if (!input) {
        showText(0, ("cql: cannot read the node shapes \"" + file + "\": " + why).c_str());
        return;
    }
    QueryShapes *shapes = QueryShapes_Parse(input, [](const char *source, int line, int column, const char *reason) {
        showText(0, (std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                     ": error: " + reason)
                        .c_str());
    });
    FileInput_Close(input);
    if (shapes) Query_GraphShapesSet(shapes);
}

int usage(const std::string &problem) {
    std::fprintf(stderr, "cql: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// NAME=VALUE with NAME a letter or '_' followed by letters, digits or '_'.
bool splitAssignment(const std::string &word, std::string &name, std::string &value) {
    auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = word.substr(0, eq);
    value = word.substr(eq + 1);
    if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}
} // namespace

// A password in a server URI given on the command line is overwritten with
// '*' in the argument itself (the program keeps its copy), so that what ps
// shows of the running program holds none. (The moments before this runs,
// and the shell's history, still see it: PGPASSWORD or ~/.pgpass keep a
// password off the command line.)
static void hidePassword(char *arg) {
    std::string_view a = arg;
    if (a.rfind("postgresql://", 0) != 0 && a.rfind("postgres://", 0) != 0) return;
    size_t start = a.find("://") + 3, end = a.find_first_of("@/", start);
    if (end != std::string_view::npos && a[end] == '@') {
        size_t colon = a.find(':', start);
        if (colon != std::string_view::npos && colon < end)
            for (size_t k = colon + 1; k < end; ++k) arg[k] = '*';
    }
    for (size_t q = a.find('?'); q != std::string_view::npos; q = a.find('&', q + 1)) {
        if (a.compare(q + 1, 9, "password=") != 0) continue;
        for (size_t k = q + 10; k < a.size() && a[k] != '&'; ++k) arg[k] = '*';
    }
}

static int runCql(int argc, char **argv) {
    bool interactive = false;
    bool strict = false;
    int select = 0;
    const char *snapshot = nullptr;
    std::string dbName;
    const char *db = nullptr, *dataDir = nullptr, *sourceDir = nullptr, *cqlPath = nullptr, *text = nullptr,
               *file = nullptr;
    std::vector<std::pair<std::string, std::string>> options, params;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        auto needValue = [&](const char *what) -> const char * {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            if (i + 1 < argc) return printReference(argv[i + 1]);
            help();
            return 0;
        } else if (a == "--batch") {
            interactive = false;
        } else if (a == "--interactive") {
            interactive = true;
        } else if (a == "--strict") {
            strict = true;
        } else if (a == "--select" || a == "--snapshot") {
            const char *v = needValue(a.c_str());
            if (!v) return usage(a + " needs a value");
            if (a == "--snapshot") {
                snapshot = v;
            } else {
                char *end = nullptr;
                long n = std::strtol(v, &end, 10);
                if (!*v || *end || n < 1 || n > 1000000)
                    return usage(std::string("bad line number \"") + v + "\" for --select");
                select = static_cast<int>(n);
            }
        } else if (a == "--db" || a == "--data-dir" || a == "--source-dir" || a == "--cql-path" || a == "--option" ||
                   a == "-e") {
            const char *v = needValue(a.c_str());
            if (!v) return usage(a + " needs a value");
            if (a == "--db") {
                dbName = v;
                db = dbName.c_str();
                hidePassword(argv[i]);
            } else if (a == "--data-dir")
                dataDir = v;
            else if (a == "--source-dir")
                sourceDir = v;
            else if (a == "--cql-path")
                cqlPath = v;
            else if (a == "-e") {
                text = v;
                ++i;
                break;
            } else {
                std::string name, value;
                if (!splitAssignment(v, name, value))
                    return usage(std::string("bad option \"") + v + "\" (NAME=VALUE expected)");
                options.emplace_back(name, value);
            }
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return usage("unknown option \"" + a + "\"");
        } else {
            file = argv[i];
            ++i;
            break;
        }
    }
    if (!text && !file) return usage("no CQL file or -e TEXT given");
    for (; i < argc; ++i) {
        std::string name, value;
        if (!splitAssignment(argv[i], name, value))
            return usage(std::string("bad parameter \"") + argv[i] + "\" (NAME=VALUE expected)");
        params.emplace_back(name, value);
    }
    if (text && !params.empty()) return usage("NAME=VALUE parameters are given to FILE runs only");
    if ((select || snapshot) && !interactive) return usage("--select and --snapshot need --interactive");
    if (snapshot && Path_FileType(snapshot) != PATH_TYPE_DIRECTORY) {
        // Made as mkdir -p makes it.
        std::error_code failure;
        std::filesystem::create_directories(snapshot, failure);
        if (Path_FileType(snapshot) != PATH_TYPE_DIRECTORY)
            return usage(std::string("--snapshot: cannot make the directory \"") + snapshot + "\"" +
                         (failure ? ": " + failure.message() : std::string(": it is a file")));
    }
    if (dataDir && Path_FileType(dataDir) != PATH_TYPE_DIRECTORY)
        return usage(std::string("--data-dir: \"") + dataDir + "\" is no directory");

    for (auto &[name, value] : options) Fast_SetStringOption(name.c_str(), value.c_str());
    if (const char *s = Fast_GetStringOption("QUERY_STRICT"); s && *s && std::strcmp(s, "0") != 0) strict = true;
    // HTML reports show their charts through the installed converter unless
    // the user named another one (or none, with an empty value).
    if (!Fast_GetStringOption("QUERY_EPS_TO_HTML")) {
        char *converter = Fast_GetInstalSubDir("data\\query\\bin\\eps2png");
        if (converter && Path_FileType(converter) == PATH_TYPE_REGULAR)
            Fast_SetStringOption("QUERY_EPS_TO_HTML", converter);
        std::free(converter);
    }
    Query_SetTextCallback(writeText);
    Query_SetErrorCallback(showBox);
    // A message dictionary the user chose is read now, so that one that cannot
    // be read is said before the run (the library says why) and the exit
    // status tells of it; the run goes on, every message showing its key.
    if (const char *dic = Fast_GetStringOption("QUERY_DICTIONARY");
        dic && *dic && !Msg_MessagesLoad(nullptr, "query"))
        ++errorsShown;
    // The CQL path; an interactive run without --cql-path takes the option
    // MENU_PATH, whose directories and action files give the view's menus.
    if (cqlPath) Query_SetCQLPath(cqlPath, ".");
    else if (interactive && Fast_GetStringOption("MENU_PATH"))
        Query_SetCQLPath(Fast_GetStringOption("MENU_PATH"), nullptr);
    QueryCqlView *view = nullptr;
    QueryViews *views = nullptr;
    Action_ToolContext *actions = nullptr;
    if (interactive) {
        // Windows only for interactive runs: the window system is loaded here.
        if (!WDraw_OpenDisplay(&argc, argv)) {
            std::fprintf(stderr, "cql: %s\n", WDraw_DisplayError());
            return 1;
        }
        textsInBoxes = !snapshot;
        // Snapshots wait for nobody: input dialogs are pictured and closed.
        if (snapshot) WDialog_SetSnapshotDirectory(snapshot);
        void *tool[1] = {nullptr};
        // The commands and variables of menu entries (the file positions add
        // theirs when they are declared).
        actions = Action_ToolContextCreate();
        Query_ToolInit(tool, actions);
        QueryView_AddActions(actions);
        Query_CQLInit();
        Query_InitFilepos();
        // The result view, the graph view and the module view, wired.
        views = QueryViews_Open(file, sourceDir);
        if (!views) {
            std::fprintf(stderr, "cql: the result view cannot be opened\n");
            return 1;
        }
        view = views->resultView;
        // Shown first, so the run's message box appears over it.
        QueryView_Map(&view->view);
    } else {
        Query_CQLInitBatch();
    }
    loadShapes();
    // Graph tables with module, start and stop columns get FilePositions.
    QueryGraph_SetLoadTableCallback(QueryGraph_FilePositionToReference);
    if (!interactive) Query_InitFilepos(); // interactive runs declared it before loading menus
    if (db && CQL_SetDatabase(db) != 0) {
        // The engine's message names the database (a server's password
        // replaced by ***) and says why.
        showText(0, (std::string("cql: ") + CQL_LastError()).c_str());
        CQL_Terminate();
        return runStatus(strict);
    }
    if (dataDir) Query_SetDataDirectory(dataDir);

    if (text) {
        Query_CqlEvalText(view, text, "-e", view ? 1 : 0);
    } else {
        std::vector<const char *> names, values;
        for (auto &[n, v] : params) {
            names.push_back(n.c_str());
            values.push_back(v.c_str());
        }
        char *path = Query_CQLFile(file);
        Query_CqlEval(view, path, view ? 1 : 0, static_cast<int>(names.size()), names.data(), values.data());
        std::free(path);
    }
    if (view) {
        if (select) QueryCqlView_SelectItem(view, select);
        QueryView_Map(&view->view);
        if (snapshot) {
            writeSnapshots(snapshot);
        } else {
            WDraw_MainLoop();
        }
    }
    // A run stopped before its ReportEnd still leaves complete files.
    QueryReport_EndAll();
    QueryViews_Close(views);
    WDraw_CloseDisplay();
    CQL_Terminate();
    query_toolContext = nullptr;
    Action_ToolContextDestroy(actions);
    return runStatus(strict);
}

// Standard output carries the run's results: when its last flush or its
// close fails, or a write before them failed, the output is incomplete and
// the run fails, with the reason.
static bool closeStandardOutput() {
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    int reason = errno;
    bool closed = std::fclose(stdout) == 0;
    if (!closed && written) reason = errno;
    if (written && closed) return true;
    std::fprintf(stderr, "cql: cannot write standard output: %s\n",
                 reason ? std::strerror(reason) : "a write failed");
    return false;
}

int main(int argc, char **argv) {
    int status = runCql(argc, argv);
    if (!closeStandardOutput() && status == 0) status = 1;
    return status;
}
