// recording.hpp - a device that keeps every drawing call, so tests (and the
// headless screen) can read back exactly what was drawn. Text is measured
// with the fixed model metrics of device.hpp.
#ifndef QUERY_PLATFORM_TOOLKIT_RECORDING_HPP
#define QUERY_PLATFORM_TOOLKIT_RECORDING_HPP

#include "platform/toolkit/device.hpp"

#include <string>
#include <vector>

namespace query::toolkit {

class RecordingDevice : public Device {
public:
    enum class Kind { Rectangle, Line, Text, Polyline, Arc, BeginPaint, EndPaint, Clip, LogicalSize, NewPage };

    struct Call {
        Kind kind;
        Attr attr;                       // the attribute in use (drawing calls)
        std::vector<int> args;           // the numbers in call order (see str())
        std::string text;                // Text
        std::vector<WDraw_Point> points; // Polyline, absolute
        bool fill = false;
        // One line, for tests:
        //   rect COLOR x y w h [fill]        line COLOR x1 y1 x2 y2
        //   text COLOR x baseline "text"     polyline COLOR x,y x,y ... [fill]
        //   arc COLOR left top w h start extent [fill]
        //   begin | end | clip x y w h | noclip | size w h | newpage
        std::string str() const;
    };

    explicit RecordingDevice(int width = 0, int height = 0) : width_(width), height_(height) {}

    TextMetrics measure(const Attr &attr, std::string_view text) override;
    void rectangle(const Attr &attr, int x, int y, int width, int height, bool fill) override;
    void line(const Attr &attr, int x1, int y1, int x2, int y2) override;
    void text(const Attr &attr, int x, int baseline, std::string_view text) override;
    void polyline(const Attr &attr, std::span<const WDraw_Point> points, bool filled) override;
    void arc(const Attr &attr, int left, int top, int width, int height, int start, int extent, bool fill) override;
    void beginPaint() override;
    void endPaint() override;
    void clip(const int *rect4) override;
    void setLogicalSize(int width, int height) override;
    void newPage() override;
    void size(int &width, int &height) const override;

    const std::vector<Call> &calls() const { return calls_; }
    // Every call's str(), one per line.
    std::string dump() const;
    // The str() of the calls of one kind, in order.
    std::vector<std::string> lines(Kind kind) const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    int width_;
    int height_;
    int logicalWidth_ = -1;
    int logicalHeight_ = -1;
};

} // namespace query::toolkit

#endif
