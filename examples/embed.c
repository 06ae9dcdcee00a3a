/* embed.c - a C host of libquery: one report with a section, a 1,000-row
 * table, a histogram, a pie chart and a 30-node graph, in every format.
 *
 *   cc -std=c99 embed.c $(pkg-config --cflags --libs libquery) -o embed
 *   ./embed OUTDIR        writes OUTDIR/embed.ps, .html, .mif, .rtf, .pdf, and
 *                         OUTDIR/rows.ps from a CQL run over the host's rows
 *
 * Exit status: 0 when every report was written, 1 otherwise. */
#include <libquery/query.h>

#include <stdio.h>
#include <string.h>

static int errors = 0;

/* Every message of the library comes here: its level, key and text. */
static void onMessage(void *user, int level, const char *key, const char *text) {
    FILE *log = (FILE *)user;
    if (level == QUERY_LEVEL_ERROR) ++errors;
    fprintf(log, "[%s] %s: %s\n", level == QUERY_LEVEL_ERROR ? "error" : "note", key[0] ? key : "-", text);
}

static int writeReport(const char *format, const char *path) {
    const QueryType *types[3];
    const char *names[3] = {"name", "count", "share"};
    const char *widths[3] = {"12", "6", "8.2"};
    char label[32];
    float values[2];
    int i, h;
    QueryTable *table;
    QueryHisto *histo;
    QueryPie *pie;
    QueryGraph *graph;

    h = QueryReport_Create(format, path, "Embedded");
    if (h < 0) return -1;
    QueryReport_SectionStart(h, "From a C host", NULL);
    QueryReport_ParagraphStart(h, "A table, two charts and a graph.", NULL);
    QueryReport_ParagraphEnd(h);

    types[0] = query_StringType;
    types[1] = query_IntegerType;
    types[2] = query_NumberType;
    table = QueryTable_Create("Rows", 3, types, names, widths);
    for (i = 0; table && i < 1000; ++i) {
        CQL_Value row[3];
        sprintf(label, "row %d", i);
        row[0] = CQL_FromPtr(label);
        row[1] = CQL_FromInt(i);
        row[2] = CQL_FromFloat((float)i / 8.0f);
        QueryTable_AddRow(table, row, NULL);
    }
    if (table) QueryReport_Table(h, (QueryDrawable *)table, QUERY_PORTRAIT, QUERY_ONE_SCALE);
    QueryTable_Destroy(table);

    histo = QueryHisto_Create("Histogram", 2, NULL, 10, "count", 5, "6.1", 0.0f, 10.0f, 2.5f);
    for (i = 0; histo && i < 5; ++i) {
        sprintf(label, "group %d", i);
        values[0] = (float)i * 1.5f;
        values[1] = 10.0f - (float)i * 2.0f;
        QueryHisto_AddRow(histo, label, values, NULL);
    }
    if (histo) QueryReport_Drawable(h, (QueryDrawable *)histo, QUERY_PORTRAIT, QUERY_ONE_SCALE);
    QueryHisto_Destroy(histo);

    pie = QueryPie_Create("Pie", 200, 150, "20");
    for (i = 0; pie && i < 4; ++i) {
        sprintf(label, "slice %d", i);
        QueryPie_AddRow(pie, label, (float)(i + 1), NULL);
    }
    if (pie) QueryReport_Drawable(h, (QueryDrawable *)pie, QUERY_PORTRAIT, QUERY_ONE_SCALE);
    QueryPie_Destroy(pie);

    /* A tree of 30 nodes, each named; the installed shapes come on first need. */
    graph = QueryGraph_Create("Thirty nodes");
    if (graph) {
        QueryGraph_SetLabelMode(graph, QUERY_GRAPH_LABELS);
        for (i = 1; i <= 30; ++i) {
            QueryGraphNode *node;
            sprintf(label, "node%d", i);
            node = QueryGraphNode_Create(graph, i, label, i % 3, NULL);
            if (node && i > 1) QueryGraphLink_Create(graph, QueryGraphNode_Get(graph, i / 2), node);
        }
        QueryReport_Graph(h, graph, "The graph", QUERY_PORTRAIT, QUERY_ONE_SCALE);
        QueryGraph_Destroy(graph);
    }
    return QueryReport_EndStatus(h);
}

/* A CQL run over the host's own rows: the table and a parameter reach the
 * text as data. */
static int runQuery(const char *dir) {
    const char *columns[1] = {"name"};
    CQL_Type columnTypes[1];
    const char *names[2] = {"dir", "title"};
    const char *values[2];
    CQL_Table *rows;
    int i;
    columnTypes[0] = CQL_stringType;
    rows = CQL_InternalTableCreate(1, columns, columnTypes);
    if (!rows) return -1;
    for (i = 0; i < 20; ++i) {
        char name[16];
        CQL_Value v;
        sprintf(name, "host row %d", i);
        v = CQL_FromPtr(name);
        rows->ops->appendRow(rows, &v);
    }
    CQL_SetHostTable("rows", rows);
    CQL_tableType->free(CQL_FromPtr(rows)); /* the engine keeps its own reference */
    values[0] = dir;
    values[1] = "Rows from the host";
    Query_CqlEvalStringParams(NULL,
                              "let r = ReportCreate(param(\"title\"), param(\"dir\") + \"/rows\", \"ps\");\n"
                              "TableReport(r, hostTable(\"rows\"), \"Rows\", [\"name\"], [\"20\"], 0);\n"
                              "ReportEnd(r);\n",
                              0, 2, names, values);
    return Query_LastRunFailed() ? -1 : 0;
}

int main(int argc, char **argv) {
    static const char *const formats[] = {"ps", "html", "mif", "rtf", "pdf"};
    char path[4096];
    int major, i, failed = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: embed OUTDIR\n");
        return 2;
    }
    Query_Version(&major, NULL, NULL);
    if (major != QUERY_VERSION_MAJOR) return 1;
    Query_SetMessageCallback(onMessage, stderr);
    Query_CQLInitBatch();
    for (i = 0; i < 5; ++i) {
        snprintf(path, sizeof path, "%s/embed.%s", argv[1], formats[i]);
        if (writeReport(formats[i], path) != 0) {
            fprintf(stderr, "embed: the %s report was not written\n", formats[i]);
            failed = 1;
        }
    }
    if (runQuery(argv[1]) != 0) {
        fprintf(stderr, "embed: the CQL run failed\n");
        failed = 1;
    }
    Query_Shutdown();
    return failed || errors ? 1 : 0;
}
