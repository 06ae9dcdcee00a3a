/*
 * report.h - reports: documents written piece by piece (title, numbered
 * sections, paragraphs with links, anchors, page breaks, drawables and
 * graphs) in one of four formats, through integer handles.
 *
 * A report is a QueryReport whose first field points to its format's writer,
 * a static table of twelve operations. Callers never call a writer directly:
 * they go through the QueryReport_* dispatcher, which checks the handle, keeps
 * the section numbers and opens and closes paragraphs. Handles are indexes in
 * one process-wide list; an ended report leaves its slot empty, so a handle is
 * never reused.
 *
 * While at least one report is open the numeric locale is "C": every number
 * written with a fraction uses '.'. The user's locale is saved when the first
 * report opens and given back when the last one closes.
 *
 * Writers: "ps" (report/ps_writer.cpp), "html" (report/html.cpp), "mif"
 * (report/mif.cpp) and "rtf" (report/rtf.cpp); an unknown format creates
 * nothing (QueryReport_Create returns -1).
 */
#ifndef QUERY_REPORT_REPORT_H
#define QUERY_REPORT_REPORT_H

#include "query/api.h"
#include <limits.h>
#include <stdio.h>

#include "drawables/drawable.h"

QUERY_BEGIN_DECLS

typedef struct QueryReportWriter QueryReportWriter;

/* Sections nest at most this deep. */
#define QUERY_REPORT_MAX_DEPTH 256
/* At most this many reports per process: handles are never reused and are
 * ints, so every handle an int holds can be given. */
#define QUERY_REPORT_MAX_REPORTS INT_MAX

/* The common part of every report. A writer allocates a record that starts
 * with it (zero-filled) followed by its own fields, and fills it with
 * QueryReport_Init. */
struct QueryReport {
    const QueryReportWriter *writer;
    int handle;                                 /* index in the report list */
    FILE *out;                                  /* the main output file (HTML: the contents file) */
    FILE *pageOut;                              /* HTML only: the current page file */
    int sectionNumbers[QUERY_REPORT_MAX_DEPTH]; /* open section's number per level, level 0 first */
    int sectionCount;                           /* sections started at the innermost open level */
    int sectionDepth;                           /* index of the innermost open level; -1 when none */
    int pageNumber;      /* HTML: current page file (from 1); PostScript: pages begun (from 0) */
    int pageY;           /* PostScript: height used on the current page, in points */
    int paragraphOpen;   /* 1 while a paragraph is open */
    int sectionsRefused; /* sections refused beyond the depth limit and not yet ended */
};

/* The class of a format: its name, then twelve operations in this order. Each
 * receives the report first. The dispatcher calls them; SectionEnd is never
 * called (section ends write nothing). */
struct QueryReportWriter {
    const char *formatName; /* "html", "mif", "ps", "rtf" */
    /* Writes the trailer, closes the files and frees the report. */
    void (*End)(QueryReport *r);
    /* The new heading's numbers are sectionNumbers[0..sectionDepth]. */
    void (*SectionStart)(QueryReport *r, const char *title, const char *style);
    void (*SectionEnd)(QueryReport *r);
    void (*NewPage)(QueryReport *r);
    void (*Anchor)(QueryReport *r, const char *name);
    void (*ParagraphStart)(QueryReport *r, const char *text, const char *style);
    void (*ParagraphCont)(QueryReport *r, const char *text);
    void (*ParagraphLink)(QueryReport *r, const char *text, const char *target);
    void (*ParagraphEnd)(QueryReport *r);
    /* landscape: 0 portrait, 1 turned 90 degrees; separateScale: 0 one
     * shrink factor for both directions, else one per direction. The
     * drawable stays the caller's. */
    void (*Table)(QueryReport *r, QueryDrawable *table, int landscape, int separateScale);
    void (*Drawable)(QueryReport *r, QueryDrawable *d, int landscape, int separateScale);
    void (*Graph)(QueryReport *r, QueryGraph *g, const char *caption, int landscape, int separateScale);
};

/* The int flags of QueryReport_Table, _Drawable and _Graph. Sizes in reports
 * are points (1/72 inch). */
#define QUERY_PORTRAIT 0        /* landscape: the page upright */
#define QUERY_LANDSCAPE 1       /* landscape: the drawable turned 90 degrees */
#define QUERY_ONE_SCALE 0       /* separateScale: one shrink factor for both directions */
#define QUERY_SEPARATE_SCALES 1 /* separateScale: one factor per direction */

/* A new report of `format` ("ps", "html", "mif", "rtf", "pdf") in `fileName` with an
 * optional title; its handle (0 or more), or -1 when nothing was created (an
 * unknown or NULL format: outside a CQL run with the warning
 * "query:CqlBadFormat", which names the formats there are; an unwritable
 * file with "query:CqlCannotWriteFile"). When the last component of
 * fileName has no '.', "." and the format are appended. Texts are copied.
 * Handles are not reused: a process can create up to QUERY_REPORT_MAX_REPORTS
 * reports. */
int QueryReport_Create(const char *format, const char *fileName, const char *title);

/* The dispatcher. A handle that is not an open report gives
 * "query:CqlNonExRep": inside a CQL run the run is then stopped (CQL_Abort),
 * outside one the call does nothing more. Texts are borrowed; NULL texts
 * count as "". */
void QueryReport_End(int handle);
/* QueryReport_End that says how it went: 0 when every byte of the report
 * reached its files, -1 when a write failed (after "query:CqlCannotWriteFile")
 * or the handle is not an open report. */
int QueryReport_EndStatus(int handle);
/* Ends every report still open (a run stopped before its ReportEnd), so each
 * file gets its trailer and nothing written is lost. Returns how many. */
int QueryReport_EndAll(void);
void QueryReport_SectionStart(int handle, const char *title, const char *style);
void QueryReport_SectionEnd(int handle);
void QueryReport_NewPage(int handle);
void QueryReport_Anchor(int handle, const char *name);
void QueryReport_ParagraphStart(int handle, const char *text, const char *style);
void QueryReport_ParagraphCont(int handle, const char *text);
void QueryReport_ParagraphLink(int handle, const char *text, const char *target);
void QueryReport_ParagraphEnd(int handle);
void QueryReport_Table(int handle, QueryDrawable *table, int landscape, int separateScale);
void QueryReport_Drawable(int handle, QueryDrawable *drawable, int landscape, int separateScale);
void QueryReport_Graph(int handle, QueryGraph *graph, const char *caption, int landscape, int separateScale);

/* The open report of `handle`, or NULL (no message). */
QueryReport *QueryReport_Get(int handle);

/* For writers' create functions: fills the common part (handle = the index
 * the report will get). Returns 0. */
int QueryReport_Init(QueryReport *report, const QueryReportWriter *writer);
/* Creates (or truncates) a file for writing; NULL after reporting
 * "query:CqlCannotWriteFile" ("report", name) as an error diagnostic. Does
 * not stop the run. */
FILE *QueryReport_FileOpenWrite(const char *fileName);
/* Closes a file opened with QueryReport_FileOpenWrite (NULL is allowed),
 * after which every byte written is checked: 0 when all reached the file;
 * 1 after reporting "query:CqlCannotWriteFile" ("report", fileName) as an
 * error diagnostic (a full disk, a write error), or "query:CqlFileRemoved"
 * ("report", fileName) when the file had no name left (it or its directory was
 * removed while it was written). Does not stop the run. */
int QueryReport_FileClose(FILE *f, const char *fileName);

/* Writers' create functions: a new report or NULL (after a message). */
QueryReport *QueryReport_CreatePS(const char *fileName, const char *title);
QueryReport *QueryReport_CreateHTML(const char *fileName, const char *title);
QueryReport *QueryReport_CreateMIF(const char *fileName, const char *title);
QueryReport *QueryReport_CreateRTF(const char *fileName, const char *title);
/* PDF: a PostScript report that Ghostscript converts when it ends. */
QueryReport *QueryReport_CreatePDF(const char *fileName, const char *title);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/report.hpp"
#endif

#endif
