// qt_devices.hpp - drawing devices of the Qt window system: the toolkit's
// attributes as pens, brushes and fonts, text measured with QFontMetrics.
//
// Device units are screen pixels. Fonts are sized in pixels (a point is
// 96/72 pixel), so a printer or picture that scales its logical page to the
// paper scales the text with everything else.
#ifndef QUERY_PLATFORM_TOOLKIT_QT_DEVICES_HPP
#define QUERY_PLATFORM_TOOLKIT_QT_DEVICES_HPP

#include "platform/toolkit/device.hpp"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <memory>
#include <string>

namespace query::toolkit::qt {

QFont fontOf(const Attr &attr);
QString textOf(std::string_view text);
QColor colorOf(unsigned rgb);
// `a` mixed with `b`: share 0 gives a, 1 gives b.
QColor mix(const QColor &a, const QColor &b, double share);
// A colour as the screen shows it with `palette`: black, white and the greys
// between are the palette's text colour mixed with its base colour by their
// lightness (black the text, white the base, gray75 three quarters of the way
// to the base); every other colour stays. With a light palette of black text
// on white the drawing keeps its colours; a dark palette turns it over.
QColor screenColor(unsigned rgb, const QPalette &palette);

// Draws on the painter it is given; without one, drawing calls do nothing.
class PainterDevice : public Device {
public:
    TextMetrics measure(const Attr &attr, std::string_view text) override;
    void rectangle(const Attr &attr, int x, int y, int width, int height, bool fill) override;
    void line(const Attr &attr, int x1, int y1, int x2, int y2) override;
    void text(const Attr &attr, int x, int baseline, std::string_view text) override;
    void polyline(const Attr &attr, std::span<const WDraw_Point> points, bool filled) override;
    void arc(const Attr &attr, int left, int top, int width, int height, int start, int extent, bool fill) override;
    void clip(const int *rect4) override;
    void setLogicalSize(int width, int height) override;
    void size(int &width, int &height) const override;

    QPainter *painter = nullptr;

protected:
    // The colour that `rgb` is drawn in: itself; a screen device follows its
    // palette.
    virtual QColor color(unsigned rgb) const { return colorOf(rgb); }
    int logicalWidth_ = -1, logicalHeight_ = -1;
};

// Paper: each paint pass opens the printer; the logical page is scaled to
// fit the printable area.
class PrinterDevice : public PainterDevice {
public:
    PrinterDevice();
    ~PrinterDevice() override;
    void beginPaint() override;
    void endPaint() override;
    void setLogicalSize(int width, int height) override;
    void newPage() override;
    QPrinter printer;

private:
    QPainter own_;
};

// A picture kept as painter commands and written at the end as SVG (or PNG
// when the file name ends in .png), or put on the clipboard.
class PictureDevice : public PainterDevice {
public:
    explicit PictureDevice(std::string file) : file_(std::move(file)) {}
    ~PictureDevice() override;
    void beginPaint() override;
    void endPaint() override;
    QImage image();
    bool write();
    const std::string &file() const { return file_; }

private:
    QRect area() const;
    QPicture picture_;
    QPainter own_;
    std::string file_;
};

} // namespace query::toolkit::qt

#endif
