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

// A description of a drawable's running content on a block target.
using BlockDescribe = void (*)(QueryDrawable *, const QueryBlockOps *, void *);

// The output operations of a kind that describes itself with the block
// vocabulary. `Unwritten` is what writeHTML says when the report has no
// page to write to.
template <BlockDescribe Describe>
void printBlocks(QueryDrawable *d, FILE *out) {
    if (!out) return;
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenPS, out)) Describe(d, t.block(), t.context());
    });
}
template <BlockDescribe Describe, int Unwritten>
int writeBlocksHTML(QueryDrawable *d, QueryReport *report) {
    return query::kernel::guard("QueryDrawable", Unwritten, [&] {
        Scope t;
        if (!t.open(QueryTarget_OpenHTML, report)) return Unwritten;
        Describe(d, t.block(), t.context());
        return 1;
    });
}
template <BlockDescribe Describe>
int writeBlocksMIF(QueryDrawable *d, QueryReport *report) {
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenMIF, report, nullptr, d->cls->label(d)))
            Describe(d, t.block(), t.context());
    });
    return 1;
}
template <BlockDescribe Describe>
int writeBlocksRTF(QueryDrawable *d, QueryReport *report) {
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenRTF, report, d->cls->label(d))) Describe(d, t.block(), t.context());
    });
    return 1;
}

// A description of a drawable's picture on a picture target.
using PictureDescribe = void (*)(QueryDrawable *, const QueryPictureOps *, void *);

// The output operations of a kind that describes itself with the picture
// vocabulary: PostScript, and a frame captioned with its label in MIF and
// RTF (the kind's `Result`). It has no HTML form (the HTML report shows its
// PostScript as a picture).
template <PictureDescribe Describe>
void printPicture(QueryDrawable *d, FILE *out) {
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenPS, out)) Describe(d, t.picture(), t.context());
    });
}
inline int noHTML(QueryDrawable *, QueryReport *) { return 0; }
template <PictureDescribe Describe, int Result>
int writePictureMIF(QueryDrawable *d, QueryReport *report) {
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenMIF, report, nullptr, d->cls->label(d)))
            Describe(d, t.picture(), t.context());
    });
    return Result;
}
template <PictureDescribe Describe, int Result>
int writePictureRTF(QueryDrawable *d, QueryReport *report) {
    query::kernel::guard("QueryDrawable", [&] {
        Scope t;
        if (t.open(QueryTarget_OpenRTF, report, d->cls->label(d))) Describe(d, t.picture(), t.context());
    });
    return Result;
}

}  // namespace query::target

#endif
