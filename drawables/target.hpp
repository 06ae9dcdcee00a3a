// target.hpp - the library's own C++ side of drawables/target.h: an open
// target as a scope, and the shared output operations of the drawable
// kinds, which run a kind's one description on the target of the stream or
// report they are given.
#ifndef QUERY_DRAWABLES_TARGET_HPP
#define QUERY_DRAWABLES_TARGET_HPP

#include "drawables/target.h"
#include "platform/kernel.hpp"

namespace query::target {

// A target opened for one output operation and closed (its bytes written
// out) at the end of the scope.
class Scope {
public:
    Scope() = default;
    ~Scope() { QueryTarget_Close(&target_); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // Opens the target with `opener` (one of target.h's openers) and its
    // arguments after the target; false when there is nothing to write to.
    template <class... P, class... A>
    bool open(int (*opener)(QueryTarget *, P...), A... args) {
        open_ = opener(&target_, args...) != 0;
        return open_;
    }
    explicit operator bool() const { return open_; }
    const QueryPictureOps *picture() const { return target_.picture; }
    const QueryBlockOps *block() const { return target_.block; }
    void *context() const { return target_.context; }

private:
    QueryTarget target_{};
    bool open_ = false;
};

// A kind's one description, of its running content (block vocabulary) or
// of its picture (picture vocabulary).
using BlockDescribe = void (*)(QueryDrawable *, const QueryBlockOps *, void *);
using PictureDescribe = void (*)(QueryDrawable *, const QueryPictureOps *, void *);

inline void describeOn(const Scope &t, QueryDrawable *d, BlockDescribe describe) {
    if (t.block()) describe(d, t.block(), t.context());
}
inline void describeOn(const Scope &t, QueryDrawable *d, PictureDescribe describe) {
    if (t.picture()) describe(d, t.picture(), t.context());
}

// Runs Describe on the target `opener` opens with `args`, under the C face's
// guard (the output operations are reached from C through the class
// tables); false when no target opened (or the description failed).
template <auto Describe, class... P, class... A>
bool runOn(QueryDrawable *d, int (*opener)(QueryTarget *, P...), A... args) {
    return query::kernel::guard("QueryDrawable", false, [&] {
        Scope t;
        if (!t.open(opener, args...)) return false;
        describeOn(t, d, Describe);
        return true;
    });
}

// The output operations of every kind, over its one description: printPS
// on the PostScript target of the stream; writeHTML on the HTML report's
// page (1 when written, else `Unwritten`); writeMIF and writeRTF on the MIF
// or RTF report, frames captioned with the drawable's label (the kind's
// `Result` either way). A kind without an HTML form (a picture: the HTML
// report shows its PostScript as an EPS picture) has noHTML.
template <auto Describe>
void printPS(QueryDrawable *d, FILE *out) {
    runOn<Describe>(d, QueryTarget_OpenPS, out);
}
template <auto Describe, int Unwritten>
int writeHTML(QueryDrawable *d, QueryReport *report) {
    return runOn<Describe>(d, QueryTarget_OpenHTML, report) ? 1 : Unwritten;
}
inline int noHTML(QueryDrawable *, QueryReport *) { return 0; }
template <auto Describe, int Result>
int writeMIF(QueryDrawable *d, QueryReport *report) {
    runOn<Describe>(d, QueryTarget_OpenMIF, report, static_cast<QueryMifBuffer *>(nullptr), d->cls->label(d));
    return Result;
}
template <auto Describe, int Result>
int writeRTF(QueryDrawable *d, QueryReport *report) {
    runOn<Describe>(d, QueryTarget_OpenRTF, report, d->cls->label(d));
    return Result;
}

// Where a print target puts the baseline of a one-line text anchored at y
// as `align` says (picture.h: BASELINE, MIDDLE, BOTTOM, TOP) in `font`.
inline int baseline(int y, int align, const QueryFontMetrics &font) {
    switch (align & QUERY_PICTURE_VMASK) {
    case QUERY_PICTURE_MIDDLE: return y + font.descent;
    case QUERY_PICTURE_BOTTOM: return y - font.descent;
    case QUERY_PICTURE_TOP: return y + font.ascent;
    default: return y;
    }
}

} // namespace query::target

#endif
