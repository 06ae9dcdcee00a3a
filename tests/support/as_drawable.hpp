// as_drawable.hpp - a kind's record (table, text, list) as the drawable it
// is. Every record begins with its QueryDrawable header, so a cast is the way
// to the functions that take any drawable and to the class operations:
//   asDrawable(table)            the record as a QueryDrawable *
//   ops(table).layout(rect, fonts, 0)   a class operation called on the record
#ifndef QUERY_TESTS_SUPPORT_AS_DRAWABLE_HPP
#define QUERY_TESTS_SUPPORT_AS_DRAWABLE_HPP

#include "drawables/drawable.h"

#include <cstdio>

namespace testsupport {

template <class Kind>
QueryDrawable *asDrawable(Kind *record) {
    return reinterpret_cast<QueryDrawable *>(record);
}

// The class operations of one record; copy gives the copy as the same kind.
template <class Kind>
struct Ops {
    QueryDrawable *d;
    Kind *copy() const { return reinterpret_cast<Kind *>(d->cls->copy(d)); }
    const char *label() const { return d->cls->label(d); }
    int layout(int rect[4], QueryFontMetrics *fonts, int mode) const { return d->cls->layout(d, rect, fonts, mode); }
    void draw(GraphX_Tree *canvas) const { d->cls->draw(d, canvas); }
    void click(int event, GraphX_Tree *canvas, int x, int y) const { d->cls->click(d, event, canvas, x, y); }
    void printPS(FILE *out) const { d->cls->printPS(d, out); }
    int writeHTML(QueryReport *report) const { return d->cls->writeHTML(d, report); }
    int writeMIF(QueryReport *report) const { return d->cls->writeMIF(d, report); }
    int writeRTF(QueryReport *report) const { return d->cls->writeRTF(d, report); }
};

template <class Kind>
Ops<Kind> ops(Kind *record) {
    return {asDrawable(record)};
}

} // namespace testsupport

#endif
