// text_rtf.cpp - the text drawable's RTF form: the whole text as one
// paragraph in the report's Normal style.
#include "drawables/text.h"
#include "report/rtf.h"

#include <cstdio>

extern "C" int QueryText_WriteRTF(QueryDrawable *text, QueryReport *report) {
    if (!report || !report->out || !text) return 1;
    std::fprintf(report->out, "\\pard\\plain %s {\n", QueryReport_RtfStyle(report, "Normal", "\\nowidctlpar"));
    QueryReport_RtfString(report->out, text->cls->label(text), -1);
    std::fputs("\\par }\n", report->out);
    return 1;
}
