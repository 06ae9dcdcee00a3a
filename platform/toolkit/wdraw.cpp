// wdraw.cpp - the direct drawing calls: start-up, screen devices, attributes,
// text metrics, drawing on devices, pages, the bell and message boxes.
//
// Every call accepts NULL handles and does nothing (or answers zero) for
// them, so a caller without a window or device never crashes here.
#include "platform/kernel.hpp"
#include "platform/kernel/messages.hpp"
#include "platform/toolkit.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

// An attribute handle: the resolved attribute and the full description that
// WDraw_GetAttrData hands out (its texts point into `attr`).
struct WDraw_Attr {
    // Resolves the description first and then points `data` at the resolved copy, so the caller's
    // own strings may go away afterwards. The mask names all three groups even if the caller set
    // fewer, because `attr` holds defaults for the groups left out. An empty background goes back
    // to NULL, the reverse of what Attr::from does.
    explicit WDraw_Attr(const WDraw_AttrData *d) : attr(query::toolkit::Attr::from(d)) {
        data.mask = WDRAW_MASK_COLOR | WDRAW_MASK_FONT | WDRAW_MASK_LINE;
        data.color = attr.color.c_str();
        data.fontFamily = attr.fontFamily.c_str();
        data.fontStyle = attr.fontStyle;
        data.fontSize = attr.fontSize;
        data.lineStyle = attr.lineStyle;
        data.lineWidth = attr.lineWidth;
        data.background = attr.background.empty() ? nullptr : attr.background.c_str();
        data.reserved = 0;
    }
    // Not copyable: a member-wise copy would leave the text pointers in `data` aimed at the
    // strings of the source handle, dangling once that is freed.
    WDraw_Attr(const WDraw_Attr &) = delete;
    WDraw_Attr &operator=(const WDraw_Attr &) = delete;

    query::toolkit::Attr attr;
    WDraw_AttrData data{};
};

namespace query::toolkit {

namespace {

// Helvetica advances of the bytes 32..126, thousandths of the font size.
const short kHelvetica[95] = {278,  278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,
                              556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                              1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                              667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                              222,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                              556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
// Used for each byte outside 32..126. The text is measured byte by byte, so a character of two
// UTF-8 bytes counts as 1112 thousandths.
constexpr int kHelveticaOther = 556;
constexpr int kFixedAdvance = 600;

// An empty function means that nothing is installed: screen devices are then recorders, messages
// go to the standard streams, and the bell is merely counted.
struct Hooks {
    ScreenDeviceFactory screenDevices;
    MessageSink messages;
    std::function<void()> bell;
    unsigned long bells = 0;
};
// Built on first use, so the setters work even when they are called during the static
// initialisation of another source file.
Hooks &hooks() {
    static Hooks h;
    return h;
}

// Rounds halves away from zero. Integer division truncates toward zero, so the 5 has to carry the
// sign of the value: 25 gives 30 / 10 = 3, and -25 gives -30 / 10 = -3.
int roundTenths(long long tenths) { return static_cast<int>((tenths + (tenths >= 0 ? 5 : -5)) / 10); }

} // namespace

// Reads just the groups named in the mask; fields of the other groups keep the defaults of Attr,
// whatever the caller left in them. NULL gives a fully default attribute.
Attr Attr::from(const WDraw_AttrData *data) {
    Attr a;
    if (!data) return a;
    if (data->mask & WDRAW_MASK_COLOR) {
        a.color = data->color ? data->color : "black";
        // The background has no mask bit of its own and is taken together with the colour.
        a.background = data->background ? data->background : "";
    }
    if (data->mask & WDRAW_MASK_FONT) {
        a.fontFamily = data->fontFamily ? data->fontFamily : "courier";
        a.fontStyle = data->fontStyle;
        // Sizes of zero or less are replaced by 10, so the text metrics never scale by a
        // non-positive size taken from the caller.
        a.fontSize = data->fontSize > 0 ? data->fontSize : 10;
    }
    if (data->mask & WDRAW_MASK_LINE) {
        a.lineStyle = data->lineStyle;
        a.lineWidth = data->lineWidth > 0 ? data->lineWidth : 1;
    }
    // Runs after the mask handling, so a default colour is resolved too. For an unknown name `rgb`
    // is set to a fixed 0 rather than whatever the lookup left there, and `knownColor` tells the
    // two cases apart.
    a.knownColor = WDraw_LookupColor(a.color.c_str(), &a.rgb) != 0;
    if (!a.knownColor) a.rgb = 0x000000;
    return a;
}

// Measures without a device, from the advance tables. "Hi" at size 12 in a proportional font sums
// 722 + 222 = 944, and (944 * 12 + 500) / 1000 gives a width of 11. The ascent is 0.8 of the size,
// 96 tenths rounded to 10, and the descent 0.2, 24 tenths rounded to 2.
TextMetrics modelMetrics(const Attr &attr, std::string_view text) {
    long long sum = 0;
    bool fixed = attr.fixedWidth();
    for (unsigned char c : text) {
        if (fixed) sum += kFixedAdvance;
        else
            sum += (c >= 32 && c <= 126) ? kHelvetica[c - 32] : kHelveticaOther;
    }
    // Widened to long long so that the product of a long text's sum and the size is not computed
    // in int.
    long long s = attr.fontSize;
    TextMetrics m;
    m.width = static_cast<int>((sum * s + 500) / 1000);
    m.ascent = roundTenths(8 * s);
    m.descent = roundTenths(2 * s);
    return m;
}

const Attr &attr(const WDraw_Attr *a) {
    // Static, because the function returns a reference that must outlive the call.
    static const Attr defaults;
    return a ? a->attr : defaults;
}

// Passing nullptr to one of these setters removes the hook and brings back the behaviour without a
// window system; closing the display relies on that.
void setScreenDeviceFactory(ScreenDeviceFactory factory) { hooks().screenDevices = std::move(factory); }
void setMessageSink(MessageSink sink) { hooks().messages = std::move(sink); }
void setBellSink(std::function<void()> sink) { hooks().bell = std::move(sink); }
unsigned long bellCount() { return hooks().bells; }

} // namespace query::toolkit

using query::toolkit::Attr;
using query::toolkit::Device;

extern "C" {

const char *wdraw_ForegroundColor = "black";
const char *wdraw_ButtonColor = "gray75";
const char *wdraw_ButtonLightColor = "white";
const char *wdraw_ButtonShadowColor = "gray50";
const char *wdraw_ButtonTextColor = "black";

void WDraw_Init(void) {}

// The caller owns the result and frees it with WDraw_ScreenDevFree. With no factory installed the
// drawing goes to a recorder, so code that draws needs no special case for running without a
// display.
WDraw_Dev *WDraw_ScreenDevCreate(WDraw_Win *window) {
    return query::kernel::guard<WDraw_Dev *>("WDraw_ScreenDevCreate", nullptr, [&]() -> WDraw_Dev * {
        auto &factory = query::toolkit::hooks().screenDevices;
        if (factory) return factory(window).release();
        return new query::toolkit::RecordingDevice();
    });
}

void WDraw_ScreenDevFree(WDraw_Dev *device) { delete device; }

WDraw_Attr *WDraw_ScreenAttrCreate(const WDraw_AttrData *data) {
    return query::kernel::guard<WDraw_Attr *>("WDraw_ScreenAttrCreate", nullptr,
                                              [&] { return new WDraw_Attr(data); });
}

void WDraw_ScreenAttrFree(WDraw_Attr *attr) { delete attr; }
WDraw_Attr *WDraw_AttrCreate(const WDraw_AttrData *data) { return WDraw_ScreenAttrCreate(data); }
void WDraw_AttrFree(WDraw_Attr *attr) { delete attr; }

// The answer points into the handle and is valid until the handle is freed. The device plays no
// part.
const WDraw_AttrData *WDraw_GetAttrData(const WDraw_Attr *attr, WDraw_Dev *) { return attr ? &attr->data : nullptr; }

void WDraw_GetTextMetrics(WDraw_Dev *device, const WDraw_Attr *attr, const char *text, WDraw_TextMetrics *out) {
    if (!out) return;
    std::string_view t = text ? text : "";
    // A device measures with its own fonts, and without one the table model answers. If measuring
    // fails, the guard yields a default TextMetrics, so `out` is still filled in.
    const query::toolkit::TextMetrics m =
        query::kernel::guard<query::toolkit::TextMetrics>("WDraw_GetTextMetrics", {}, [&] {
            return device ? query::toolkit::device(device)->measure(query::toolkit::attr(attr), t)
                          : query::toolkit::modelMetrics(query::toolkit::attr(attr), t);
        });
    out->width = m.width;
    out->ascent = m.ascent;
    out->descent = m.descent;
}

void WDraw_GetWidgetMetrics(WDraw_Win *window, int *width, int *height) {
    int w = 0, h = 0;
    if (window) query::toolkit::window(window)->size(w, h);
    if (width) *width = w;
    if (height) *height = h;
}

void WDraw_GetDevMetrics(WDraw_Dev *device, int *width, int *height) {
    int w = 0, h = 0;
    if (device) query::toolkit::device(device)->size(w, h);
    if (width) *width = w;
    if (height) *height = h;
}

// The drawing calls: exceptions from a device (allocation in a recorder,
// a window system's failure) stop at this boundary, under the C face's guard.
#define WDRAW_GUARD(device, body)                                  \
    do {                                                           \
        if (!(device)) return;                                     \
        query::kernel::guard("the drawing device", [&] { body; }); \
    } while (0)

// WDRAW_GUARD returns from the enclosing function when the device is NULL, so it fits only
// functions returning void, and statements placed after it may not run. Commas in its body must
// stay inside parentheses, or the preprocessor splits the argument.
void WDraw_DrawRectangle(WDraw_Dev *device, const WDraw_Attr *attr, int x, int y, int width, int height, int fill) {
    WDRAW_GUARD(device, query::toolkit::device(device)->rectangle(query::toolkit::attr(attr), x, y, width, height,
                                                                  fill != 0));
}

void WDraw_DrawLine(WDraw_Dev *device, const WDraw_Attr *attr, int x1, int y1, int x2, int y2) {
    WDRAW_GUARD(device, query::toolkit::device(device)->line(query::toolkit::attr(attr), x1, y1, x2, y2));
}

void WDraw_DrawText(WDraw_Dev *device, const WDraw_Attr *attr, int x, int baseline, const char *text) {
    WDRAW_GUARD(device,
                query::toolkit::device(device)->text(query::toolkit::attr(attr), x, baseline, text ? text : ""));
}

void WDraw_DrawPolyline(WDraw_Dev *device, const WDraw_Attr *attr, const WDraw_Point *points, int count, int style,
                        int relative) {
    // The count is tested before the vector is built, since `points + count` would not be a valid
    // range for a negative count.
    if (!points || count < 1 || !device) return;
    query::kernel::guard("WDraw_DrawPolyline", [&] {
        // Works on a copy, as the caller's points are const and the relative form has to be
        // rewritten.
        std::vector<WDraw_Point> abs(points, points + count);
        if (relative)
            for (int i = 1; i < count; ++i) {
                // Running sum from the first point, which is absolute: (10,10), (5,0), (0,5)
                // becomes (10,10), (15,10), (15,15). The loop must go upwards, because each step
                // needs its predecessor already converted.
                abs[i].x += abs[i - 1].x;
                abs[i].y += abs[i - 1].y;
            }
        query::toolkit::device(device)->polyline(query::toolkit::attr(attr), abs, style == 2);
    });
}

void WDraw_DrawArc(WDraw_Dev *device, const WDraw_Attr *attr, int left, int top, int width, int height, int start,
                   int extent, int fill) {
    WDRAW_GUARD(device, query::toolkit::device(device)->arc(query::toolkit::attr(attr), left, top, width, height,
                                                            start, extent, fill != 0));
}

void WDraw_DrawButtonFace(WDraw_Dev *device, const WDraw_Attr *face, const WDraw_Attr *light,
                          const WDraw_Attr *shadow, int x, int y, int width, int height, int pressed) {
    WDRAW_GUARD(device,
                query::toolkit::device(device)->buttonFace(query::toolkit::attr(face), query::toolkit::attr(light),
                                                           query::toolkit::attr(shadow), x, y, width, height,
                                                           pressed != 0));
}

WDraw_Dev *WDraw_WindowDevice(WDraw_Win *window) {
    return window ? query::toolkit::window(window)->device() : nullptr;
}

// Hands back the device even if its beginPaint failed. WDraw_EndPaint looks the device up from the
// window again, so the caller passes the window to both calls.
WDraw_Dev *WDraw_BeginPaint(WDraw_Win *window) {
    WDraw_Dev *device = WDraw_WindowDevice(window);
    if (device) query::kernel::guard("WDraw_BeginPaint", [&] { query::toolkit::device(device)->beginPaint(); });
    return device;
}

void WDraw_EndPaint(WDraw_Win *window) {
    WDraw_Dev *device = WDraw_WindowDevice(window);
    WDRAW_GUARD(device, query::toolkit::device(device)->endPaint());
}

void WDraw_Bell(void) {
    auto &h = query::toolkit::hooks();
    // Counted before the sink runs, so bells without a sink and bells whose sink fails are
    // included in bellCount().
    ++h.bells;
    query::kernel::guard("WDraw_Bell", [&] {
        if (h.bell) h.bell();
    });
}

void WPrint_SetLogicalSize(WDraw_Dev *device, int width, int height) {
    WDRAW_GUARD(device, query::toolkit::device(device)->setLogicalSize(width, height));
}

void WPrint_NewPage(WDraw_Dev *device) { WDRAW_GUARD(device, query::toolkit::device(device)->newPage()); }

int WDialog_DisplayMessage(void *, const char *title, const char *text, int kind, int, int) {
    const char *t = title ? title : "";
    const char *m = text ? text : "";
    // A window system that fails to show the box leaves the text to the
    // standard streams, and so does the message of that failure (which the
    // library shows through this call again).
    static bool showing = false;
    // Any call that arrives while a sink is still running takes the stream path below, which ends
    // the recursion.
    if (!showing) {
        struct Showing {
            Showing() { showing = true; }
            ~Showing() { showing = false; }
        } scope;
        // `scope` lives longer than this guard call, so `showing` is still set while the guard
        // reports a failure of the sink. Its destructor clears the flag on the early return as
        // well as on the way to the streams.
        const bool shown = query::kernel::guard("WDialog_DisplayMessage", false, [&] {
            auto &sink = query::toolkit::hooks().messages;
            if (!sink) return false;
            sink(t, m, kind);
            return true;
        });
        if (shown) return 1;
    }
    FILE *out = kind == WDIALOG_ERROR ? stderr : stdout;
    std::fprintf(out, "%s: %s\n", t, m);
    // Flushed at once, because stdout is buffered when it goes to a file or a pipe.
    std::fflush(out);
    return 1;
}

} // extern "C"

namespace {
// The kernel's error and information displays show their boxes here.
// Without a window system the kernel writes the text itself.
[[maybe_unused]] const bool kMessageBox =
    (query::kernel::setMessageBox([](const char *title, const char *text, bool error) {
         // Tested here although WDialog_DisplayMessage copes without a sink: it would print the
         // text and this function would answer true, so the kernel would not write the message in
         // its own way.
         if (!query::toolkit::hooks().messages) return false;
         WDialog_DisplayMessage(nullptr, title, text, error ? WDIALOG_ERROR : WDIALOG_MESSAGE, 0, 0);
         return true;
     }),
     true);
} // namespace
