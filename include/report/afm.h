/*
 * afm.h - font metrics read from AFM (Adobe Font Metrics) files.
 *
 * The print fonts measure text with the widths of the printer's fonts. They
 * come from the installation's data/query/psfonts/<font>.afm files, mapped
 * to character codes through the report encoding, ISOLatin1Encoding with
 * "hyphen" at 45 (code 0 also takes "space"), which is the encoding the
 * PostScript prologs give the fonts.
 */
#ifndef QUERY_REPORT_AFM_H
#define QUERY_REPORT_AFM_H

#include "query/api.h"
QUERY_BEGIN_DECLS

/* Every number read is clamped to +-QUERY_AFM_MAX_VALUE (widths to 0 ..
 * QUERY_AFM_MAX_VALUE), so that scaled by a point size it stays far inside
 * an int; a file larger than QUERY_AFM_MAX_BYTES, or not a regular file, is
 * not read. */
#define QUERY_AFM_MAX_VALUE 32767
#define QUERY_AFM_MAX_BYTES (8 << 20)

/* All values in AFM units (thousandths of the font size). */
typedef struct QueryAfmMetrics {
    int widths[256]; /* advance of each code; 0 for codes without a glyph */
    int xHeight;
    int descender; /* the file's Descender, sign inverted (positive below the baseline) */
    int ascender;
    int maxWidth; /* largest width of any glyph listed, encoded or not; 0 when none */
} QueryAfmMetrics;

/* Reads <installation>/data/query/psfonts/<fontName>.afm. 0 when read; 1 when
 * the file cannot be opened: "query:FileRead" ("font", path) is written to
 * the standard error stream and the record is left as it was. A file that
 * lacks XHeight, Ascender or Descender gets the built-in value of the font
 * (QueryAfm_Builtin) for it. */
int Query_ReadAfmMetrics(const char *fontName, QueryAfmMetrics *metrics);

/* Fills `metrics` with built-in metrics: Courier's (every glyph 600) for a
 * name starting with "Courier", else Times-Roman's. Used when a font's file
 * is missing. */
void QueryAfm_Builtin(const char *fontName, QueryAfmMetrics *metrics);

/* The glyph name of a code in the report encoding: ISOLatin1Encoding with
 * "hyphen" at 45 (where that vector has "minus"), as the prologs re-encode
 * the fonts; code 0: "space". NULL for .notdef. */
const char *QueryAfm_GlyphName(int code);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/afm.hpp"
#endif

#endif
