// qt_devices.cpp - the painter devices: attribute mapping, text metrics,
// printer pages and picture files.
#include "platform/toolkit/qt/qt_devices.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace query::toolkit::qt {

// Takes 0xRRGGBB apart: 0x336699 gives red 51, green 102, blue 153.
QColor colorOf(unsigned rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// Blends part by part, from `a` at share 0 to `b` at share 1: from 0 to 200 at 0.25 gives 50. The
// result is opaque, as alpha is not carried over.
QColor mix(const QColor &a, const QColor &b, double share) {
    auto part = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
    return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
}

QColor screenColor(unsigned rgb, const QPalette &palette) {
    unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    // Colours with a hue stay as given. Greys, black and white included, go onto the palette's
    // scale: black becomes its text colour, white its base colour, so drawings stay readable on a
    // dark desktop.
    if (r != g || g != b) return colorOf(rgb);
    return mix(palette.color(QPalette::Text), palette.color(QPalette::Base), r / 255.0);
}

namespace {
QPen penOf(const QColor &color, const Attr &a) {
    QPen pen(color);
    // At least 1, because Qt takes width 0 as a cosmetic pen, which ignores the painter's scaling.
    pen.setWidth(std::max(1, a.lineWidth));
    pen.setStyle(a.lineStyle == WDRAW_LINE_DASHED ? Qt::DashLine : Qt::SolidLine);
    // A flat cap ends the line at its end point; Qt's default square cap would add half the width.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Lowers the case of `s` but not of the suffix, so the suffix must be given in lower case; ".png"
// then matches "A.PNG" as well.
bool ends(const std::string &s, const char *suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}
} // namespace

// Maps a family name to fonts by parts of the name, fixed width first. "serif" counts just at the
// start, so that "sans-serif" falls through to the sans fonts.
QFont fontOf(const Attr &a) {
    std::string f;
    for (char c : a.fontFamily) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    QFont font;
    if (a.fixedWidth()) {
        font.setFamilies({"DejaVu Sans Mono", "Liberation Mono", "monospace"});
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else if (f.find("times") != std::string::npos || f.find("serif") == 0) {
        font.setFamilies({"DejaVu Serif", "Liberation Serif", "serif"});
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamilies({"DejaVu Sans", "Liberation Sans", "sans-serif"});
        font.setStyleHint(QFont::SansSerif);
    }
    // Points to pixels at 96 to the inch: size 10 gives 13.33, so 13, and size 12 gives 16. Qt
    // refuses a pixel size below 1, hence the max.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(a.fontSize * 96.0 / 72.0))));
    font.setBold(a.bold());
    return font;
}

QString textOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Needs no painter, so text can be measured outside beginPaint and endPaint. It uses the same
// fontOf() as text(), which keeps measured boxes and drawn text in step.
TextMetrics PainterDevice::measure(const Attr &attr, std::string_view text) {
    QFontMetrics fm(fontOf(attr));
    TextMetrics m;
    m.width = fm.horizontalAdvance(textOf(text));
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    return m;
}

void PainterDevice::rectangle(const Attr &attr, int x, int y, int width, int height, bool fill) {
    if (!painter || width <= 0 || height <= 0) return;
    if (fill) {
        painter->fillRect(x, y, width, height, color(attr.rgb));
    } else {
        painter->setPen(penOf(color(attr.rgb), attr));
        painter->setBrush(Qt::NoBrush);
        // Qt's outline with a pen of width 1 reaches one pixel beyond the given size. With 1 taken
        // off, a box of width 10 covers the same ten columns filled or outlined.
        painter->drawRect(x, y, width - 1, height - 1);
    }
}

void PainterDevice::line(const Attr &attr, int x1, int y1, int x2, int y2) {
    if (!painter) return;
    painter->setPen(penOf(color(attr.rgb), attr));
    painter->drawLine(x1, y1, x2, y2);
}

void PainterDevice::text(const Attr &attr, int x, int baseline, std::string_view text) {
    if (!painter) return;
    QFont font = fontOf(attr);
    QString s = textOf(text);
    if (!attr.background.empty()) {
        unsigned rgb = 0xffffff;
        // The box behind the text runs from the ascent above the baseline over the font's height.
        // A background name that cannot be looked up is left out and the text is still drawn.
        if (WDraw_LookupColor(attr.background.c_str(), &rgb)) {
            QFontMetrics fm(font);
            painter->fillRect(x, baseline - fm.ascent(), fm.horizontalAdvance(s), fm.height(), color(rgb));
        }
    }
    painter->setFont(font);
    painter->setPen(color(attr.rgb));
    painter->drawText(x, baseline, s);
}

void PainterDevice::polyline(const Attr &attr, std::span<const WDraw_Point> points, bool filled) {
    if (!painter || points.empty()) return;
    std::vector<QPoint> pts;
    pts.reserve(points.size());
    for (const WDraw_Point &p : points) pts.emplace_back(p.x, p.y);
    // Saved and restored around the call so that antialiasing does not carry over to the
    // rectangles and straight lines drawn later.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(penOf(color(attr.rgb), attr));
    if (filled) {
        painter->setBrush(color(attr.rgb));
        painter->drawPolygon(pts.data(), static_cast<int>(pts.size()));
    } else {
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
    painter->restore();
}

void PainterDevice::arc(const Attr &attr, int left, int top, int width, int height, int start, int extent,
                        bool fill) {
    if (!painter || width <= 0 || height <= 0) return;
    // Qt counts sixteenths of a degree, in the same direction.
    int a = start / 4, span = extent / 4;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(penOf(color(attr.rgb), attr));
    QRect r(left, top, width, height);
    if (fill) {
        painter->setBrush(color(attr.rgb));
        // A full turn is drawn as an ellipse, because a pie would also show the line from the
        // centre to its starting point.
        if (std::abs(extent) >= 360 * 64) painter->drawEllipse(r);
        else
            painter->drawPie(r, a, span);
    } else {
        painter->setBrush(Qt::NoBrush);
        painter->drawArc(r, a, span);
    }
    painter->restore();
}

// `r` is x, y, width, height and replaces an earlier clip rather than narrowing it.
void PainterDevice::clip(const int *r) {
    if (!painter) return;
    if (r) painter->setClipRect(r[0], r[1], r[2], r[3]);
    else
        painter->setClipping(false);
}

// Merely remembers the size; the printer's override also scales its painter to it.
void PainterDevice::setLogicalSize(int width, int height) {
    logicalWidth_ = width;
    logicalHeight_ = height;
}

void PainterDevice::size(int &width, int &height) const {
    width = std::max(0, logicalWidth_);
    height = std::max(0, logicalHeight_);
}

// ---- Printer ----

PrinterDevice::PrinterDevice() : printer(QPrinter::HighResolution) {}

PrinterDevice::~PrinterDevice() {
    // Qt requires a painter to be ended before the device it paints on is destroyed.
    if (own_.isActive()) own_.end();
}

void PrinterDevice::beginPaint() {
    if (own_.isActive()) return;
    // If the printer cannot be opened, `painter` is not set, and the drawing calls return at once
    // while it is null. A second call during a pass changes nothing.
    if (own_.begin(&printer)) painter = &own_;
}

void PrinterDevice::endPaint() {
    if (own_.isActive()) own_.end();
    painter = nullptr;
}

// Scales the page so that the logical size fits. The scaling needs an active painter, so call it
// after beginPaint; earlier calls just record the size.
void PrinterDevice::setLogicalSize(int width, int height) {
    PainterDevice::setLogicalSize(width, height);
    if (!painter || width <= 0 || height <= 0) return;
    QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio keeps the proportions: 800 by 600 on a page of 4800 by 6000 pixels gives
    // min(6, 10) = 6. At 600 dots an inch the limit below is 6.25, so 6 stands and the viewport is
    // 4800 by 3600.
    double scale = std::min(static_cast<double>(page.width()) / width, static_cast<double>(page.height()) / height);
    // Never blow a small picture up beyond its size at 96 pixels an inch.
    scale = std::min(scale, printer.resolution() / 96.0);
    painter->setViewport(0, 0, static_cast<int>(width * scale), static_cast<int>(height * scale));
    painter->setWindow(0, 0, width, height);
}

void PrinterDevice::newPage() { printer.newPage(); }

// ---- Picture ----

PictureDevice::~PictureDevice() {
    if (own_.isActive()) own_.end();
}

void PictureDevice::beginPaint() {
    if (own_.isActive()) return;
    if (own_.begin(&picture_)) painter = &own_;
}

void PictureDevice::endPaint() {
    if (own_.isActive()) own_.end();
    painter = nullptr;
}

// Without a logical size the area runs from the origin to the far edges of what was drawn, so a
// gap at the left or top is kept. QRect::right() is the last column inside: x 10 and width 50 give
// 59, hence a width of 60. An empty picture gives 1 by 1, as an image needs some size.
QRect PictureDevice::area() const {
    if (logicalWidth_ > 0 && logicalHeight_ > 0) return QRect(0, 0, logicalWidth_, logicalHeight_);
    QRect r = picture_.boundingRect();
    return QRect(0, 0, std::max(1, r.right() + 1), std::max(1, r.bottom() + 1));
}

QImage PictureDevice::image() {
    // The recording has to be ended before it can be played back. Further drawing needs a new
    // beginPaint.
    if (own_.isActive()) own_.end();
    painter = nullptr;
    QRect r = area();
    QImage img(r.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before the picture goes on top.
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, picture_);
    p.end();
    return img;
}

// Writes the recording to the file, as PNG for a name ending in .png and as SVG for others.
// Without a file name there is nothing to write, which counts as success.
bool PictureDevice::write() {
    if (file_.empty()) return true;
    if (own_.isActive()) own_.end();
    painter = nullptr;
    QString name = QString::fromLocal8Bit(file_.c_str());
    if (ends(file_, ".png")) return image().save(name, "PNG");
    QRect r = area();
    QSvgGenerator gen;
    gen.setFileName(name);
    gen.setSize(r.size());
    // The view box matches the size, so one drawing unit is one unit of the SVG.
    gen.setViewBox(r);
    QPainter p;
    if (!p.begin(&gen)) return false;
    p.fillRect(r, Qt::white);
    p.drawPicture(0, 0, picture_);
    return p.end();
}

} // namespace query::toolkit::qt
