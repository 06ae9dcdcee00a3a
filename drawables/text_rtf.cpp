// text_rtf.cpp - the text drawable's RTF form: the whole text as one
// paragraph in the report's Normal style.
#include "drawables/text.h"
#include "report/rtf.h"

#include <cstdio>

extern "C" int QueryText_WriteRTF(QueryText *text, QueryReport *report) {
    if (!report || !report->out || !text) return 1;
    std::fprintf(report->out, "\\pard\\plain %s {\n", QueryReport_RtfStyle(report, "Normal", "\\nowidctlpar"));
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(text);
    QueryReport_RtfString(report->out, d->cls->label(d), -1);
    std::fputs("\\par }\n", report->out);
    return 1;
}
