// picture.hpp - the library's own C++ side of drawables/picture.h: not part of the
// installed C face.
#ifndef QUERY_DRAWABLES_PICTURE_HPP
#define QUERY_DRAWABLES_PICTURE_HPP

#include "drawables/picture.h"

#include <memory>

namespace query::picture {

// A PostScript context for one printPS call, destroyed (and so written out)
// at the end of the scope.
class PostScript {
public:
    explicit PostScript(FILE *out) : ps_(QueryPicturePS_Create(out)) {}
    ~PostScript() { QueryPicturePS_Destroy(ps_); }
    PostScript(const PostScript &) = delete;
    PostScript &operator=(const PostScript &) = delete;
    explicit operator bool() const { return ps_ != nullptr; }
    void *context() const { return ps_; }
    static const QueryPictureOps *ops() { return &query_picture_ps_ops; }

private:
    QueryPicturePS *ps_;
};

}  // namespace query::picture

#endif
