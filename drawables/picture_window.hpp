// picture_window.hpp - a window onto a picture: a picture target that passes
// to another target the part of a picture that lies inside a rectangle of
// the picture, moved so that the rectangle's corner is the origin. For
// formats that cannot clip (RTF drawing groups) a large picture is printed
// in windows, a page each.
#ifndef QUERY_DRAWABLES_PICTURE_WINDOW_HPP
#define QUERY_DRAWABLES_PICTURE_WINDOW_HPP

#include "drawables/picture.h"

namespace query::picture {

// The context of windowOps. What crosses the window's edges is cut there:
// lines and outlines end at the edge, filled polygons and rectangles keep
// their part inside (a filled or open arc that crosses an edge is drawn as
// its polygon or polyline), a text keeps the characters that lie wholly
// inside, and a text line or button that crosses the upper or lower edge is
// left out (the neighbouring window, which overlaps this one, shows it).
// frameStart opens a frame of the window's size, but no larger than what is
// left of the picture from the window's corner on.
//
// A window that only measures draws nothing (it asks the inner target for
// its fonts alone): pictureWidth and pictureHeight are then the size that
// frameStart was given.
struct Window {
    const QueryPictureOps *inner = nullptr;
    void *context = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool measureOnly = false;
    int pictureWidth = 0, pictureHeight = 0;
    // The part of the window that the picture covers (set by frameStart).
    int clipWidth = 0, clipHeight = 0;
};

extern const QueryPictureOps windowOps;

} // namespace query::picture

#endif
