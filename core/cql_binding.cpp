// cql_binding.cpp - binding state and the runs of CQL texts.
//
// A run happens inside an exception frame: whatever reaches the frame is
// classified (syntax error, stop, input failure, anything else) into one
// message shown as an error, after the messages the run's built-ins added.
#include "core/cql_binding.h"

#include "core/builtins.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "graph/graph.h"
#include "graph/shapes.h"
#include "platform/kernel.hpp"
#include "report/postscript.h"
#include "report/report.h"
#include "drawables/drawable.h"
#include "query/version.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
struct FunctionSlots {
    CQL_Type type;
    CQL_Function *slots[4];
};

struct Binding {
    QueryCqlView *view = nullptr;
    std::vector<std::string> path;
    std::vector<const char *> pathView;
    std::string dataDirectory;
    bool hasDataDirectory = false;
    QueryShapes *shapes = nullptr;
    std::vector<std::unique_ptr<FunctionSlots>> functionSlots;
    FunctionSlots *lastSlots = nullptr;
    bool lastRunFailed = false;
    bool textStarted = false; // the run reached the engine (its parameters are this run's)
};

Binding &binding() {
    static Binding b;
    return b;
}

const char *const kFunctionNames[4] = {"Open", "Synchronize", "GetClipboard", "SetClipboard"};

// The run parameters that the text never read with param: a warning each,
// so that a misspelt NAME=VALUE is not lost. Said at the end of the run, also
// of one that failed (a parameter read under another name may be the cause).
void warnUnreadParameters() {
    if (!binding().textStarted) return;
    for (int i = 0;; ++i) {
        const char *name = CQL_GetUnreadParameter(i);
        if (!name) break;
        query::warning("query:CqlParamUnused", {"CQL", name});
    }
}

// Classifies what reached a run's frame and shows it as an error. In mode 0
// (each message shown at once) the failure goes straight to the error display,
// so a failed batch run never reports its failure as information. `otherText`
// is the text of any other exception, NULL for memory exhaustion (said as the
// C face's guard says it). Without memory for the texts the guard's own
// message says that the run failed.
void reportFailure(query::kernel::Frame &frame, const query::kernel::Exception *e, bool fileRun, const char *file,
                   const char *name, const char *otherText) {
    binding().lastRunFailed = true;
    query::kernel::guard("Query_CqlEval", [&] {
        std::vector<std::string> texts;
        if (e) frame.caught(*e);
        else if (otherText)
            frame.caught(EX_INTERNAL, otherText);
        else
            frame.caught(EX_MEMORY, "");
        warnUnreadParameters();
        if (_Exception_Raised(EX_PARSER)) {
            auto *record = static_cast<const ParserErrorRecord *>(_exception_Value);
            ParserErrorRecord r = record ? *record : ParserErrorRecord{};
            std::string source = r.source && *r.source ? r.source : name;
            std::string reason = r.reason && *r.reason ? r.reason : query::word("query:ParseErrorWord");
            texts.push_back(
                query::message("query:ParseError2", {"cql", std::to_string(r.offset), std::to_string(r.line),
                                                     std::to_string(r.column), source, reason}));
        } else if (_Exception_Raised(EX_CQL_EVAL)) {
            texts.push_back(query::word("query:CQL_ABORT"));
        } else if (fileRun && _Exception_Raised(EX_CIO)) {
            texts.push_back(
                query::message("query:OpenFileError", {"query_c_cql", file ? file : "", query::readReason(file)}));
        } else if (_Exception_Raised(EX_MEMORY)) {
            // Said with the text's name: a bare "out of memory" says not which run.
            texts.push_back(query::message("query:RunOutOfMemory", {"CQL", name}));
        } else {
            Exception_TextHandler handler =
                _Exception_GetHandler(_exception_Raised, EX_HANDLER_STRING(_exception_Raised, _exception_Value));
            const char *text = handler ? handler() : nullptr;
            texts.push_back(text && *text ? std::string(text) : query::word("query:CQL_ABORT"));
        }
        for (auto &t : texts) query::stopText(t.c_str());
        if (QueryMessage_GetMode() != 0) QueryMessage_Show();
    });
}

// The common run: `open` gives the input (may raise), `label` the view's label.
template <typename Open>
void run(QueryCqlView *view, int reset, const char *label, bool fileRun, const char *file, const char *name,
         Open open, int count, const char **names, const char **values) {
    Binding &b = binding();
    b.view = view;
    b.lastRunFailed = false;
    b.textStarted = false;
    // Functions a text defines belong to that text: forget what the last run's
    // text gave, so a lookup never hands out a function of a text that is gone.
    for (auto &s : b.functionSlots)
        for (auto &slot : s->slots) slot = nullptr;
    _parser_ErrorMode = 1;
    QueryMessage_Reset();
    CIO_Input *input = nullptr;
    {
        query::kernel::Frame frame;
        try {
            input = open();
            if (const query::ResultViewOps *ops = query::resultViewOps(); view && reset && ops)
                ops->reset(view, label);
            b.textStarted = true;
            CQL_Eval(input, count, names, values);
            warnUnreadParameters();
            if (const query::ResultViewOps *ops = query::resultViewOps(); view && ops) ops->show(view);
        } catch (const query::kernel::Exception &e) {
            reportFailure(frame, &e, fileRun, file, name, "");
        } catch (const std::bad_alloc &) {
            reportFailure(frame, nullptr, fileRun, file, name, nullptr);
        } catch (const std::exception &e) {
            reportFailure(frame, nullptr, fileRun, file, name, e.what());
        } catch (...) {
            reportFailure(frame, nullptr, fileRun, file, name, "");
        }
    }
    if (input) {
        if (fileRun) FileInput_Close(input);
        else
            CIO_InputDestroy(input);
    }
    QueryMessage_Show();
}
} // namespace

extern "C" void Query_CQLInit(void) {
    query::kernel::guard("Query_CQLInit", [] {
        query::declareBuiltins(1);
        QueryMessage_SetMode(1);
    });
}

extern "C" void Query_CQLInitBatch(void) {
    query::kernel::guard("Query_CQLInitBatch", [] { query::declareBuiltins(0); });
}

extern "C" const char *Query_Version(int *major, int *minor, int *patch) {
    if (major) *major = QUERY_VERSION_MAJOR;
    if (minor) *minor = QUERY_VERSION_MINOR;
    if (patch) *patch = QUERY_VERSION_PATCH;
    return QUERY_VERSION_STRING;
}

extern "C" void Query_Shutdown(void) {
    query::kernel::guard("Query_Shutdown", [] {
        // Reports first: their writers still use the dictionary and the fonts.
        QueryReport_EndAll();
        QueryMessage_Show();
        Binding &b = binding();
        Query_GraphShapesSet(nullptr);
        // The handles of the text's functions go with the engine.
        b.functionSlots.clear();
        b.lastSlots = nullptr;
        b.view = nullptr;
        CQL_Terminate();
        QueryDraw_Terminate();
        QueryMessage_Reset();
        Msg_Unload();
    });
}

extern "C" void Query_Init(void) {}
extern "C" void Query_Extend(void) {}

extern "C" void Query_SetCQLView(QueryCqlView *view) { binding().view = view; }

namespace query {
namespace {
const ResultViewOps *attachedViewOps = nullptr;
} // namespace
void attachResultView(const ResultViewOps *ops) noexcept { attachedViewOps = ops; }
const ResultViewOps *resultViewOps() noexcept { return attachedViewOps; }
ResultView currentResultView() noexcept { return {binding().view, attachedViewOps}; }
} // namespace query

extern "C" void Query_SetCQLPath(const char *path, const char *defaultDir) {
    // Build the new list before dropping the old one, so that arguments
    // pointing into the current list stay valid. Without memory for it, the
    // old list stays.
    query::kernel::guard("Query_SetCQLPath", [&] {
        std::vector<std::string> list;
        if (!path) {
            if (defaultDir) list.emplace_back(defaultDir);
        } else {
            if ((path[0] == ';' || path[0] == '\0') && defaultDir) list.emplace_back(defaultDir);
            std::string text = path;
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = text.find(';', start);
                if (end == std::string::npos) end = text.size();
                if (end > start) list.push_back(text.substr(start, end - start));
                start = end + 1;
            }
        }
        std::vector<const char *> pointers;
        for (auto &d : list) pointers.push_back(d.c_str());
        Binding &b = binding();
        b.path.swap(list);
        b.pathView.swap(pointers);
    });
}

extern "C" const char *const *Query_GetCQLPath(int *count) {
    Binding &b = binding();
    if (count) *count = static_cast<int>(b.pathView.size());
    return b.pathView.data();
}

extern "C" char *Query_CQLFile(const char *name) {
    if (!name) return nullptr;
    return query::kernel::guard<char *>("Query_CQLFile", nullptr, [&]() -> char * {
        if (char *full = Path_Fullname(name)) {
            if (Path_FileType(full) == PATH_TYPE_REGULAR) return full;
            std::free(full);
        }
        for (const auto &dir : binding().path) {
            if (char *joined = Path_Append(dir.c_str(), name)) {
                if (Path_FileType(joined) == PATH_TYPE_REGULAR) return joined;
                std::free(joined);
            }
        }
        return strdup(name);
    });
}

extern "C" void Query_SetDataDirectory(const char *dir) {
    query::kernel::guard("Query_SetDataDirectory", [&] {
        // Made before the old value goes: dir may be it.
        std::unique_ptr<char, void (*)(void *)> full(Path_Fullname(dir), std::free);
        Binding &b = binding();
        b.dataDirectory = full ? full.get() : "";
        b.hasDataDirectory = full != nullptr;
    });
}

extern "C" const char *Query_GetDataDirectory(void) {
    Binding &b = binding();
    return b.hasDataDirectory ? b.dataDirectory.c_str() : nullptr;
}

extern "C" char *Query_DataFile(const char *name) {
    return query::kernel::guard<char *>("Query_DataFile", nullptr,
                                        [&] { return Path_Append(Query_GetDataDirectory(), name); });
}

extern "C" void Query_GraphShapesSet(QueryShapes *shapes) {
    Binding &b = binding();
    if (b.shapes == shapes) return;
    if (b.shapes) QueryShapes_Destroy(b.shapes);
    b.shapes = shapes;
}

extern "C" QueryShapes *Query_GraphShapesGet(void) {
    Binding &b = binding();
    // The installed shapes on first need, as cql loads them; the plain box
    // when they cannot be read.
    if (!b.shapes)
        if (const QueryShapes *installed = QueryGraph_InstalledShapes())
            b.shapes = QueryShapes_Copy(const_cast<QueryShapes *>(installed));
    if (!b.shapes) b.shapes = QueryShapes_Create(5, 0, 10, 10, 20, 10);
    return b.shapes;
}

extern "C" QueryShapes *Query_GraphShapesCopy(void) {
    Binding &b = binding();
    if (!b.shapes) return nullptr;
    return QueryShapes_Copy(b.shapes);
}

extern "C" CQL_Function *Query_CQLGetFunction(int which, CQL_Type type) {
    if (which < 0 || which > 3) return nullptr;
    return query::kernel::guard<CQL_Function *>("Query_CQLGetFunction", nullptr, [&] {
        Binding &b = binding();
        FunctionSlots *slots = nullptr;
        if (b.lastSlots && b.lastSlots->type == type) {
            slots = b.lastSlots;
        } else {
            for (auto &s : b.functionSlots)
                if (s->type == type) slots = s.get();
            if (!slots) {
                b.functionSlots.push_back(std::make_unique<FunctionSlots>(FunctionSlots{type, {}}));
                slots = b.functionSlots.back().get();
            }
            b.lastSlots = slots;
        }
        if (!slots->slots[which]) {
            CQL_Type types[1] = {type};
            slots->slots[which] = CQL_GetFunctionHandler(kFunctionNames[which], nullptr, 1, types);
        }
        return slots->slots[which];
    });
}

extern "C" void Query_CqlEval(QueryCqlView *view, const char *file, int reset, int count, const char **names,
                              const char **values) {
    query::kernel::guard("Query_CqlEval", [&] {
        run(
            view, reset, file, true, file, file ? file : "", [file] { return FileInput_Open(file); }, count, names,
            values);
    });
}

extern "C" void Query_CqlEvalString(QueryCqlView *view, const char *text, int reset) {
    Query_CqlEvalText(view, text, nullptr, reset);
}

extern "C" void Query_CqlEvalText(QueryCqlView *view, const char *text, const char *name, int reset) {
    query::kernel::guard("Query_CqlEvalText", [&] {
        run(
            view, reset, "CQL", false, nullptr, name ? name : "string",
            [text, name] { return StringInput_Create(text, name); }, 0, nullptr, nullptr);
    });
}

extern "C" void Query_CqlEvalStringParams(QueryCqlView *view, const char *text, int reset, int count,
                                          const char **names, const char **values) {
    query::kernel::guard("Query_CqlEvalStringParams", [&] {
        run(
            view, reset, "CQL", false, nullptr, "string", [text] { return StringInput_Create(text, nullptr); },
            count, names, values);
    });
}

extern "C" int Query_LastRunFailed(void) { return binding().lastRunFailed ? 1 : 0; }
