// builtins_graph.cpp - the GraphCreate and GraphReport built-ins, graphs
// loaded from table files, and the graph builder they share.
//
// One table row gives one node (key, name, type, reference) and at most one
// link from it (to the node whose key is in node2). Column and type problems
// are warnings (the built-in returns false); undefined arguments stop the run.
#include "core/arguments.h"
#include "core/builtin_support.h"
#include "core/builtins.h"
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "core/table_reader.h"
#include "graph/graph.h"
#include "platform/kernel.hpp"
#include "report/postscript.h"
#include "report/report.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
typedef CQL_Table *(*QueryGraphLoadTableCallback)(CQL_Table *table);
void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback);
QueryGraph *QueryGraph_FromCQLFile(const char *file);
}

namespace query {
namespace {

QueryGraphLoadTableCallback loadTableCallback = nullptr;

struct GraphDeleter {
    void operator()(QueryGraph *g) const { QueryGraph_Destroy(g); }
};
using GraphPtr = std::unique_ptr<QueryGraph, GraphDeleter>;

struct ColumnNames {
    const char *node1, *name, *type, *node2, *ref; // ref may be NULL
};

// The label options of graphs labelled with their names: which end of a
// long name a label keeps (QUERY_GRAPH_LABEL_KEEP: "end", the default, keeps
// the last characters after a leading '*'; "start" the first ones before a
// trailing '*') and how many characters it has (QUERY_GRAPH_LABEL_CHARS, 1
// to 64, default 15). A bad value is a warning, and the default holds.
void applyLabelOptions(QueryGraph *g) {
    if (const char *keep = Fast_GetStringOption("QUERY_GRAPH_LABEL_KEEP"); keep && *keep) {
        if (std::strcmp(keep, "start") == 0) g->truncAtEnd = 1;
        else if (std::strcmp(keep, "end") == 0)
            g->truncAtEnd = 0;
        else
            warning("query:CqlBadOptionValue", {"CQL", "QUERY_GRAPH_LABEL_KEEP", keep, "end"});
    }
    if (const char *chars = Fast_GetStringOption("QUERY_GRAPH_LABEL_CHARS"); chars && *chars) {
        char *end = nullptr;
        errno = 0;
        const long n = std::strtol(chars, &end, 10);
        if (errno == 0 && end != chars && *end == '\0' && n >= 1 && n <= 64) g->labelMaxChars = static_cast<int>(n);
        else
            warning("query:CqlBadOptionValue", {"CQL", "QUERY_GRAPH_LABEL_CHARS", chars, "15"});
    }
}

// The graph builder: NULL after a warning when a column is missing or of the
// wrong type.
GraphPtr buildGraph(CQL_Table *table, const char *title, QueryShapes *shapes, const ColumnNames &names,
                    int labelMode) {
    tables::Column node1(table, names.node1), name(table, names.name), type(table, names.type),
        node2(table, names.node2);
    const std::pair<const tables::Column *, const char *> required[] = {
        {&node1, names.node1}, {&name, names.name}, {&type, names.type}, {&node2, names.node2}};
    for (const auto &[column, columnName] : required) {
        if (!column->exists()) {
            warning("query:CqlBadCol", {"CQL", columnName ? columnName : ""});
            return nullptr;
        }
    }
    for (const tables::Column *c : {&node1, &node2, &type}) {
        if (c->type() != CQL_integerType) {
            warning("query:CqlBadType", {"CQL", "integer"});
            return nullptr;
        }
    }
    tables::Column ref;
    if (names.ref) ref = tables::Column(table, names.ref);

    GraphPtr graph(QueryGraph_Create(title));
    if (!graph) return nullptr;
    int largest = 0;
    std::string holder, keyText;
    bool incomplete = false;
    tables::walkRows(table, [&](CQL_Cursor *row) {
        CQL_Value k = node1.cell(row);
        int key = tables::isUndefined(node1.type(), k) ? 0 : CQL_ToInt(k);
        if (key > largest) largest = key;
        const char *nodeName = "";
        if (labelMode == 1) {
            nodeName = tables::labelText(name.type(), name.cell(row), holder);
        } else if (labelMode == 2) {
            keyText = std::to_string(key);
            nodeName = keyText.c_str();
        }
        CQL_Value t = type.cell(row);
        int nodeType = tables::isUndefined(type.type(), t) ? 0 : CQL_ToInt(t);
        ReferencePtr reference(tables::rowReference(ref, row));
        // A node or link that could not be made (it said why) ends the graph.
        QueryGraphNode *node = QueryGraphNode_Create(graph.get(), key, nodeName, nodeType, reference.get());
        if (!node) {
            incomplete = true;
            return false;
        }
        CQL_Value target = node2.cell(row);
        if (!tables::isUndefined(node2.type(), target) && CQL_ToInt(target) != 0) {
            QueryGraphNode *to = QueryGraphNode_Get(graph.get(), CQL_ToInt(target));
            if (!to || (to != node && !QueryGraphLink_Create(graph.get(), node, to))) {
                incomplete = true;
                return false;
            }
        }
        return true;
    });
    if (incomplete) return nullptr;

    QueryGraph *g = graph.get();
    g->flattenMode = 1;
    g->labelMode = labelMode != 0 ? QUERY_GRAPH_LABELS : QUERY_GRAPH_SHAPES_ONLY;
    if (labelMode == 2)
        g->labelMaxChars = largest > 0 ? static_cast<int>(std::log10(static_cast<double>(largest))) + 1 : 1;
    else
        applyLabelOptions(g);
    const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
    g->charWidth = font.charWidth;
    g->charHeight = font.ascent + font.descent;
    g->textBase = font.ascent;
    QueryGraph_ShapesSet(g, shapes);
    return graph;
}

const ColumnNames kStandardNames = {"node1", "name", "type", "node2", "ref"};

CQL_Value graphCreate(std::vector<Argument> &a, const ColumnNames &names) {
    for (const Argument &arg : a)
        if (arg.undefined()) argumentError("query:CqlArgUndef");
    GraphPtr graph = buildGraph(a[0].table(), a[1].string(), Query_GraphShapesGet(), names, 1);
    if (!graph) return boolResult(false);
    if (ResultView shown = currentResultView()) {
        shown.ops->addGraph(shown.view, graph.release(), "", nullptr);
    }
    return boolResult(true);
}

} // namespace

CQL_Value builtinGraphCreate2(CQL_Expr *table, CQL_Expr *title) {
    std::vector<Argument> a;
    a.reserve(2);
    a.emplace_back(table);
    a.emplace_back(title);
    return graphCreate(a, kStandardNames);
}

CQL_Value builtinGraphCreate6(CQL_Expr **args) {
    std::vector<Argument> a;
    a.reserve(6);
    for (int i = 0; i < 6; ++i) a.emplace_back(args[i]);
    return graphCreate(a, {a[2].string(), a[3].string(), a[4].string(), a[5].string(), nullptr});
}

CQL_Value builtinGraphCreate7(CQL_Expr **args) {
    std::vector<Argument> a;
    a.reserve(7);
    for (int i = 0; i < 7; ++i) a.emplace_back(args[i]);
    return graphCreate(a, {a[2].string(), a[3].string(), a[4].string(), a[5].string(), a[6].string()});
}

CQL_Value builtinGraphReport(CQL_Expr **args) {
    // report, table, title, labelMode, separateScale, landscape
    std::vector<Argument> a;
    a.reserve(6);
    for (int i = 0; i < 6; ++i) a.emplace_back(args[i]);
    for (const Argument &arg : a)
        if (arg.undefined()) argumentError("query:CqlArgUndef");
    GraphPtr graph = buildGraph(a[1].table(), a[2].string(), Query_GraphShapesGet(),
                                {"node1", "name", "type", "node2", nullptr}, a[3].integer());
    if (!graph) return boolResult(false);
    QueryReport_Graph(a[0].integer(), graph.get(), a[2].string(), a[5].integer(), a[4].integer());
    return boolResult(true);
}

} // namespace query

extern "C" void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback) {
    query::loadTableCallback = callback;
}

extern "C" QueryGraph *QueryGraph_FromCQLFile(const char *file) {
    using namespace query;
    const char *name = file ? file : "stdin";
    // Without memory the guard says so, and the result is an empty graph as
    // for a file that cannot be read.
    QueryGraph *loaded = kernel::guard<QueryGraph *>("QueryGraph_FromCQLFile", nullptr, [&]() -> QueryGraph * {
        CQL_IOStream *stream = CQL_IOopen(file, "r");
        if (!stream) {
            Query_CQLError(0, message("query:OpenFileError", {"CQL", name, file ? readReason(file) : ""}).c_str());
            QueryMessage_Show();
            return QueryGraph_Create(file);
        }
        std::unique_ptr<CQL_IOStream, void (*)(CQL_IOStream *)> closer(stream, CQL_IOclose);
        CQL_Table *table = CQL_InternalTableLoad(stream, name);
        auto releaseTable = [](CQL_Table *t) {
            if (t) CQL_tableType->free(CQL_FromPtr(t));
        };
        if (!table) {
            // The loader says why (file and line).
            if (const char *why = CQL_LastError(); why && *why) Query_CQLError(0, why);
            QueryMessage_Show();
            return QueryGraph_Create(file);
        }
        const char *titleAttribute = table->ops->attribute(table, "TITLE");
        std::string title = titleAttribute ? titleAttribute : name;
        // The callback owns the table it is given: it returns it, or frees it
        // and returns its replacement (as the FilePosition conversion does).
        if (loadTableCallback) table = loadTableCallback(table);
        if (!table) {
            QueryMessage_Show();
            return QueryGraph_Create(file);
        }
        std::unique_ptr<CQL_Table, decltype(releaseTable)> holder(table, releaseTable);
        GraphPtr graph = buildGraph(table, title.c_str(), Query_GraphShapesGet(), kStandardNames, 1);
        if (!graph) {
            QueryMessage_Show();
            return QueryGraph_Create(file);
        }
        return graph.release();
    });
    if (loaded) return loaded;
    QueryMessage_Show();
    return QueryGraph_Create(file);
}
