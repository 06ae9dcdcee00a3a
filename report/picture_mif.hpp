// picture_mif.hpp - the library's own C++ side of report/picture_mif.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_PICTURE_MIF_HPP
#define QUERY_REPORT_PICTURE_MIF_HPP

#include "report/picture_mif.h"

namespace query::picture {

// A drawable kind's writeMIF: describes `drawable` (laid out with the print
// fonts just before, as the MIF writer does) into a frame of the report,
// captioned with the drawable's label, and returns `result`.
template <class T>
int writeMIF(QueryReport *report, T *drawable, void (*describe)(T *, const QueryPictureOps *, void *),
             int result) noexcept {
    if (!drawable) return result;
    QueryDrawable *d = &drawable->header;
    QueryPictureMIF ctx{report, d->cls->label(d), nullptr};
    describe(drawable, &query_picture_mif_ops, &ctx);
    return result;
}

}  // namespace query::picture

#endif
