// cql - runs CQL query texts through libquery.
//
// Information the library shows goes to standard output, errors to standard
// error, each text followed by one line end. The exit status is 0 when no
// error was shown, 1 when one was, 2 for a usage error.
#include "core/cql_binding.h"
#include "core/messages.h"
#include "platform/cql.h"
#include "platform/kernel.h"
#include "report/report.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
bool errorShown = false;

void showText(int kind, const char *text) {
    FILE *out = kind == 0 ? stderr : stdout;
    if (kind == 0) errorShown = true;
    std::fputs(text, out);
    std::fputc('\n', out);
    std::fflush(out);
}

const char *kUsage =
    "usage: cql [--batch | --interactive] [--db FILE] [--data-dir DIR] [--cql-path PATH]\n"
    "           [--option NAME=VALUE]... (FILE | -e TEXT) [NAME=VALUE]...\n";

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
        "  --interactive     interactive mode: messages are collected and shown at the end\n"
        "  --db FILE         run SQL queries on this SQLite database (opened read-only)\n"
        "  --data-dir DIR    the data directory of QueryDataFile(name)\n"
        "  --cql-path PATH   ';'-separated directories searched for CQL files;\n"
        "                    a leading ';' puts the current directory first\n"
        "  --option N=V      set a library option: QUERY_EPS_TO_HTML, MENU_PATH,\n"
        "                    QUERY_OPEN_FILEPOS, QUERY_DICTIONARY, QUERY_HOME\n"
        "                    (an environment variable of the same name works too);\n"
        "                    QUERY_EPS_TO_HTML defaults to the installed eps2png, which\n"
        "                    turns the pictures of HTML reports into PNG images\n"
        "                    (an empty value makes no images); QUERY_GHOSTSCRIPT is\n"
        "                    the Ghostscript of PDF reports (default: gs on PATH)\n"
        "  -h, --help        this text\n"
        "\n"
        "Information goes to standard output, errors to standard error.\n"
        "Exit status: 0 no error was shown, 1 an error was shown, 2 usage error.\n"
        "\n"
        "Example:  cql --data-dir examples/data examples/metrics.cql limit=20\n",
        stdout);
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
}  // namespace

int main(int argc, char **argv) {
    bool interactive = false;
    const char *db = nullptr, *dataDir = nullptr, *cqlPath = nullptr, *text = nullptr, *file = nullptr;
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
            help();
            return 0;
        } else if (a == "--batch") {
            interactive = false;
        } else if (a == "--interactive") {
            interactive = true;
        } else if (a == "--db" || a == "--data-dir" || a == "--cql-path" || a == "--option" || a == "-e") {
            const char *v = needValue(a.c_str());
            if (!v) return usage(a + " needs a value");
            if (a == "--db") db = v;
            else if (a == "--data-dir") dataDir = v;
            else if (a == "--cql-path") cqlPath = v;
            else if (a == "-e") { text = v; ++i; break; }
            else {
                std::string name, value;
                if (!splitAssignment(v, name, value)) return usage(std::string("bad option \"") + v + "\" (NAME=VALUE expected)");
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

    for (auto &[name, value] : options) Fast_SetStringOption(name.c_str(), value.c_str());
    // HTML reports show their charts through the installed converter unless
    // the user named another one (or none, with an empty value).
    if (!Fast_GetStringOption("QUERY_EPS_TO_HTML")) {
        char *converter = Fast_GetInstalSubDir("data\\query\\bin\\eps2png");
        if (converter && Path_FileType(converter) == PATH_TYPE_REGULAR)
            Fast_SetStringOption("QUERY_EPS_TO_HTML", converter);
        std::free(converter);
    }
    Query_SetErrorCallback(showText);
    if (interactive)
        Query_CQLInit();
    else
        Query_CQLInitBatch();
    if (db && CQL_SetDatabase(db) != 0) {
        showText(0, (std::string("cql: cannot open the database \"") + db + "\" (read-only SQLite file expected)").c_str());
        CQL_Terminate();
        return 1;
    }
    if (dataDir) Query_SetDataDirectory(dataDir);
    if (cqlPath) Query_SetCQLPath(cqlPath, ".");

    if (text) {
        Query_CqlEvalString(nullptr, text, 0);
    } else {
        std::vector<const char *> names, values;
        for (auto &[n, v] : params) {
            names.push_back(n.c_str());
            values.push_back(v.c_str());
        }
        char *path = Query_CQLFile(file);
        Query_CqlEval(nullptr, path, 0, static_cast<int>(names.size()), names.data(), values.data());
        std::free(path);
    }
    // A run stopped before its ReportEnd still leaves complete files.
    QueryReport_EndAll();
    CQL_Terminate();
    return errorShown ? 1 : 0;
}
