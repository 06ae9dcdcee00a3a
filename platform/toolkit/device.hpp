// device.hpp - the C++ side of the drawing toolkit: drawing attributes as
// values, the Device interface every drawing target implements, windows that
// devices paint on, and the hooks through which a window system plugs in.
//
// The C handles of toolkit.h are these objects: a WDraw_Dev is a Device, a
// WDraw_Win a Window, a WDraw_Attr holds an Attr.
#ifndef QUERY_PLATFORM_TOOLKIT_DEVICE_HPP
#define QUERY_PLATFORM_TOOLKIT_DEVICE_HPP

#include "platform/toolkit.h"

#include <cctype>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The C handle types. Only query::toolkit::Device and Window derive from them.
struct WDraw_Dev {
    virtual ~WDraw_Dev() = default;

protected:
    WDraw_Dev() = default;
};

struct WDraw_Win {
    virtual ~WDraw_Win() = default;

protected:
    WDraw_Win() = default;
};

namespace query::toolkit {

// A drawing attribute, resolved: colour (name as given and its RGB value),
// font and line. Defaults: black, courier 10 plain, solid line of width 1.
struct Attr {
    std::string color = "black";
    unsigned rgb = 0x000000;
    bool knownColor = true; // false: the name is no X11 colour; draws black
    std::string fontFamily = "courier";
    int fontStyle = WDRAW_STYLE_PLAIN;
    int fontSize = 10;
    int lineStyle = WDRAW_LINE_SOLID;
    int lineWidth = 1;
    std::string background; // empty: none

    // The defaults overridden by the groups `data` sets (NULL: defaults).
    static Attr from(const WDraw_AttrData *data);
    bool bold() const { return fontStyle >= WDRAW_STYLE_BOLD; }
    // True for the fixed-width families (courier, fixed, anything "mono").
    // Inline: the window system module measures with it too.
    bool fixedWidth() const {
        std::string f;
        for (char c : fontFamily) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return f.find("courier") != std::string::npos || f.find("fixed") != std::string::npos ||
               f.find("mono") != std::string::npos;
    }
};

struct TextMetrics {
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

// The fixed model metrics used by the recording device, so that layouts are
// the same on every machine. With s the font size:
//   fixed-width families: every byte advances 0.6 s;
//   every other family (helvetica, times, ...): the advance of the byte in
//     Helvetica's widths (thousandths of s; bytes outside 32..126 count 556),
//     bold the same as plain;
//   width = round(sum of advances), ascent = round(0.8 s), descent =
//   round(0.2 s).
// For courier 10: 6 units a character, ascent 8, descent 2.
TextMetrics modelMetrics(const Attr &attr, std::string_view text);

// Everything a drawing target does. Coordinates are device units, y downward;
// arc angles in 64ths of a degree counter-clockwise from 3 o'clock.
class Device : public WDraw_Dev {
public:
    ~Device() override = default;

    virtual TextMetrics measure(const Attr &attr, std::string_view text) = 0;
    virtual void rectangle(const Attr &attr, int x, int y, int width, int height, bool fill) = 0;
    virtual void line(const Attr &attr, int x1, int y1, int x2, int y2) = 0;
    virtual void text(const Attr &attr, int x, int baseline, std::string_view text) = 0;
    // Absolute points; filled closes the shape and paints its inside.
    virtual void polyline(const Attr &attr, std::span<const WDraw_Point> points, bool filled) = 0;
    virtual void arc(const Attr &attr, int left, int top, int width, int height, int start, int extent,
                     bool fill) = 0;
    // A button's face in the box (x, y, width, height): filled with `face`
    // within width - 1 and height - 1, its upper and left edges in `light`,
    // its lower and right ones in `shadow` (the two swapped when pressed).
    // A window's device draws it in the desktop's style instead. Inline: the
    // window system module falls back on it.
    virtual void buttonFace(const Attr &face, const Attr &light, const Attr &shadow, int x, int y, int width,
                            int height, bool pressed) {
        int right = x + width - 2, bottom = y + height - 2;
        rectangle(face, x, y, width - 2, height - 2, true);
        const Attr &lowerRight = pressed ? light : shadow;
        const Attr &upperLeft = pressed ? shadow : light;
        line(lowerRight, x, bottom, right, bottom);
        line(lowerRight, right, bottom, right, y);
        line(upperLeft, x, bottom, x, y);
        line(upperLeft, x, y, right, y);
    }

    virtual void beginPaint() {}
    virtual void endPaint() {}
    // Restricts drawing to a rectangle; NULL lifts the restriction.
    virtual void clip(const int *rect4) { (void)rect4; }
    virtual void setLogicalSize(int width, int height) { (void)width, (void)height; }
    virtual void newPage() {}
    // The drawing area: the logical size when one was set, else the natural one.
    virtual void size(int &width, int &height) const { width = 0, height = 0; }
};

// A window that a device paints on. The GraphX tree shown in it is kept here
// so that a window system can find the tree from its control.
class Window : public WDraw_Win {
public:
    ~Window() override = default;
    virtual Device *device() = 0;
    virtual void size(int &width, int &height) const = 0;
    GraphX_Tree *tree = nullptr;
};

// A window without a screen: a fixed size over a device the caller owns.
// Tests and headless runs use it; GraphX_Print paints through one.
class OffscreenWindow : public Window {
public:
    OffscreenWindow(Device *device, int width, int height) : device_(device), width_(width), height_(height) {}
    Device *device() override { return device_; }
    void size(int &width, int &height) const override { width = width_, height = height_; }
    void resize(int width, int height) { width_ = width, height_ = height; }

private:
    Device *device_;
    int width_;
    int height_;
};

inline Device *device(WDraw_Dev *d) { return static_cast<Device *>(d); }
inline Window *window(WDraw_Win *w) { return static_cast<Window *>(w); }
// The attribute held by a handle (the defaults for NULL).
const Attr &attr(const WDraw_Attr *a);

// ---- Hooks for a window system -----------------------------------------------
// Makes the devices of WDraw_ScreenDevCreate (empty: recording devices).
using ScreenDeviceFactory = std::function<std::unique_ptr<Device>(WDraw_Win *window)>;
void setScreenDeviceFactory(ScreenDeviceFactory factory);
// Shows WDialog_DisplayMessage texts (empty: the standard error stream).
using MessageSink = std::function<void(const char *title, const char *text, int kind)>;
void setMessageSink(MessageSink sink);
// Rings the bell (empty: counted only).
void setBellSink(std::function<void()> sink);
// How often WDraw_Bell rang since the program started.
unsigned long bellCount();

} // namespace query::toolkit

#endif
