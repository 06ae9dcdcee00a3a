// recording.cpp - the recording device: every drawing call is kept in order
// with the attribute it used.
#include "platform/toolkit/recording.hpp"

#include <sstream>

namespace query::toolkit {

// Keeps each drawing request as a Call in one list, in the order received, and turns such records
// into text that can be compared. The drawing methods append a record with the attribute, numbers,
// text or points they were given and draw nothing. dump() and lines() later walk the list and
// format each record here, by its kind. The logical size is the one request that also changes
// state: size() reports it from then on.
std::string RecordingDevice::Call::str() const {
    std::ostringstream s;
    auto nums = [&](size_t from) {
        for (size_t i = from; i < args.size(); ++i) s << ' ' << args[i];
    };
    switch (kind) {
    case Kind::Rectangle:
        s << "rect " << attr.color;
        nums(0);
        if (fill) s << " fill";
        break;
    case Kind::Line:
        s << "line " << attr.color;
        nums(0);
        break;
    case Kind::Text:
        s << "text " << attr.color;
        nums(0);
        s << " \"" << text << '"';
        break;
    case Kind::Polyline:
        s << "polyline " << attr.color;
        for (const WDraw_Point &p : points) s << ' ' << p.x << ',' << p.y;
        if (fill) s << " fill";
        break;
    case Kind::Arc:
        s << "arc " << attr.color;
        nums(0);
        if (fill) s << " fill";
        break;
    case Kind::BeginPaint: s << "begin"; break;
    case Kind::EndPaint: s << "end"; break;
    case Kind::Clip:
        // A clip without numbers is the record of clipping being switched off.
        if (args.empty()) s << "noclip";
        else {
            s << "clip";
            nums(0);
        }
        break;
    case Kind::LogicalSize:
        s << "size";
        nums(0);
        break;
    case Kind::NewPage: s << "newpage"; break;
    }
    return s.str();
}

// Measuring is a question, not a drawing call, so it leaves no record.
TextMetrics RecordingDevice::measure(const Attr &attr, std::string_view text) { return modelMetrics(attr, text); }

void RecordingDevice::rectangle(const Attr &attr, int x, int y, int width, int height, bool fill) {
    calls_.push_back({Kind::Rectangle, attr, {x, y, width, height}, {}, {}, fill});
}

void RecordingDevice::line(const Attr &attr, int x1, int y1, int x2, int y2) {
    calls_.push_back({Kind::Line, attr, {x1, y1, x2, y2}, {}, {}, false});
}

void RecordingDevice::text(const Attr &attr, int x, int baseline, std::string_view text) {
    // The characters are copied, because a string_view does not keep them alive after the call.
    calls_.push_back({Kind::Text, attr, {x, baseline}, std::string(text), {}, false});
}

void RecordingDevice::polyline(const Attr &attr, std::span<const WDraw_Point> points, bool filled) {
    // The points are copied for the same reason: the span merely refers to the caller's array.
    calls_.push_back({Kind::Polyline, attr, {}, {}, {points.begin(), points.end()}, filled});
}

void RecordingDevice::arc(const Attr &attr, int left, int top, int width, int height, int start, int extent,
                          bool fill) {
    calls_.push_back({Kind::Arc, attr, {left, top, width, height, start, extent}, {}, {}, fill});
}

void RecordingDevice::beginPaint() { calls_.push_back({Kind::BeginPaint, {}, {}, {}, {}, false}); }
void RecordingDevice::endPaint() { calls_.push_back({Kind::EndPaint, {}, {}, {}, {}, false}); }

void RecordingDevice::clip(const int *rect4) {
    Call c{Kind::Clip, {}, {}, {}, {}, false};
    // `rect4` is either null, for no clipping, or points to four numbers: x, y, width and height.
    if (rect4) c.args.assign(rect4, rect4 + 4);
    calls_.push_back(std::move(c));
}

void RecordingDevice::setLogicalSize(int width, int height) {
    logicalWidth_ = width;
    logicalHeight_ = height;
    calls_.push_back({Kind::LogicalSize, {}, {width, height}, {}, {}, false});
}

void RecordingDevice::newPage() { calls_.push_back({Kind::NewPage, {}, {}, {}, {}, false}); }

void RecordingDevice::size(int &width, int &height) const {
    // The logical width is -1 until setLogicalSize() is called, so a logical width of 0 counts as
    // set. Until then the constructor's size is given.
    if (logicalWidth_ >= 0) {
        width = logicalWidth_;
        height = logicalHeight_;
    } else {
        width = width_;
        height = height_;
    }
}

std::string RecordingDevice::dump() const {
    std::string out;
    // Every record ends with a line feed, the last one included; an empty list gives an empty
    // string.
    for (const Call &c : calls_) out += c.str() + '\n';
    return out;
}

std::vector<std::string> RecordingDevice::lines(Kind kind) const {
    std::vector<std::string> out;
    for (const Call &c : calls_)
        if (c.kind == kind) out.push_back(c.str());
    return out;
}

} // namespace query::toolkit
