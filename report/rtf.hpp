// rtf.hpp - the library's own C++ side of report/rtf.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_RTF_HPP
#define QUERY_REPORT_RTF_HPP

#include "report/rtf.h"

#include "drawables/picture_window.hpp"

#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace query::rtf {

// A drawing unit is 15 twips and a print font's point size 1.33 RTF font
// size units (half points) until a frame wider than the text shrinks them.
constexpr float kTwipsPerUnit = 15.0f;
constexpr float kFontScale = 1.33f;
// A colour number with this bit set is no number of the style file's
// colours: its low 24 bits are the RTF colour value itself (red + 256 green
// + 65536 blue), as the grey of a chart's series in grey output.
constexpr int kLiteralColour = 1 << 24;

// The RTF report: the common part first, then the writer's own fields.
// Standard layout, so that a QueryReport pointer to `common` is one to the
// record.
struct RtfReport {
    QueryReport common;
    std::string fileName;                                // the document's path, for messages
    std::unordered_map<std::string, std::string> styles; // style and colour values
    std::string scratchText;                             // building style and colour keys
    int tableCount = 0;                                  // tables written so far
    int frameCount = 0;                                  // drawing frames written so far
    int nextShapeId = 1026;                              // \shplid of the next shape, group or text box
    int penColor = -1;                                   // colour number of later shapes' lines; -1: none
    float penWidth = -1.0f;                              // their line width in points; negative: none
    float textWidth = 9200.0f;                           // usable text width in twips
    float textHeight = 14570.0f;                         // usable text height in twips
    float twipsPerUnit = kTwipsPerUnit;
    float fontScale = kFontScale; // print font point size to RTF font size value
    bool fixedScale = false;      // frames keep the scale above, however wide (page tiles)
    bool greyCharts = false;      // charts' series in grey, not the style file's colours
    bool pageBeforeFrame = false; // the next frame starts a page (its paragraph breaks before)
    // The window of a picture that the next drawing shows (a page tile of a
    // graph), and its frame's caption; NULL: the whole picture.
    query::picture::Window *window = nullptr;
    std::string windowCaption;
    // The picture vocabulary's state: the caption the target was opened
    // with, the caption of the open frame (that one, or the picture's
    // title) and the pens saved by `save`.
    std::string frameCaption;
    std::string pictureCaption;
    std::vector<std::pair<float, int>> savedPens;
    // The block vocabulary's table: the text not yet written, the start of
    // every body row, and the body rows begun (-1: no table open, or one
    // without columns).
    std::string tableText;
    std::string tableRow;
    int tableRows = -1;
};
static_assert(std::is_standard_layout_v<RtfReport>);
static_assert(offsetof(RtfReport, common) == 0);

// The report `r` as an RTF report, or NULL when it is another format's.
RtfReport *asRtf(QueryReport *r);

// The style value of key (fallback when missing).
const std::string &style(const RtfReport *r, const std::string &key, const std::string &fallback);

// Appends at most `length` bytes of text (all when -1; never past the NUL)
// with the escapes of QueryReport_RtfString, without its line end.
void appendEscaped(std::string &out, const char *text, int length);

// A free-form shape (as QueryReport_RtfPolyline) through count points (x, y
// pairs): `closed` adds the segment back to the first point, so that the
// shape is a closed polygon; a `dashing` above 0 is the lineDashing property
// of its line (1: dashes, 6: long dashes, ...), 0 a solid line.
void freeForm(QueryReport *report, const int *points, int count, int fillColor, bool closed, int dashing);

// Reads a style file's text into `styles` (later entries replace earlier
// ones). False, with the reason in `problem`, when it is malformed: a key of
// more than 30 characters, a key without a value, a paragraph value that is
// not control words only, or a colour value that is not a number from 0 to
// 16777215.
bool parseStyles(const std::string &text, std::unordered_map<std::string, std::string> &styles,
                 std::string &problem);
// Checks a start file's text: it opens with "{\rtf" and leaves exactly the
// document group open. False, with the reason, otherwise.
bool checkStart(const std::string &text, std::string &problem);

} // namespace query::rtf

#endif
