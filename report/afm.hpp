// afm.hpp - the library's own C++ side of report/afm.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_AFM_HPP
#define QUERY_REPORT_AFM_HPP

#include "report/afm.h"

#include <string_view>

namespace query::afm {
// Reads the metrics of an AFM text into `metrics` as Query_ReadAfmMetrics
// does once the file is read (widths reset, missing vertical metrics from
// the font's built-in values).
void parse(std::string_view text, const char *fontName, QueryAfmMetrics *metrics);
} // namespace query::afm

#endif
