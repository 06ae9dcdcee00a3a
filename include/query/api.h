/* The export marks of libquery's C face.
 *
 * libquery.so is built with hidden visibility: only what a public header
 * declares between QUERY_BEGIN_DECLS and QUERY_END_DECLS (or marks QUERY_API)
 * is exported, so the library's C++ inside never becomes part of its ABI.
 * The same headers compile as C for programs that use the library. */
#ifndef QUERY_API_H
#define QUERY_API_H

#if defined(__GNUC__)
#define QUERY_API __attribute__((visibility("default")))
#define QUERY_VISIBILITY_PUSH_ _Pragma("GCC visibility push(default)")
#define QUERY_VISIBILITY_POP_ _Pragma("GCC visibility pop")
#else
#define QUERY_API
#define QUERY_VISIBILITY_PUSH_
#define QUERY_VISIBILITY_POP_
#endif

/* Opens and closes a block of exported C declarations. */
#ifdef __cplusplus
#define QUERY_BEGIN_DECLS \
    extern "C" {          \
    QUERY_VISIBILITY_PUSH_
#define QUERY_END_DECLS   \
    QUERY_VISIBILITY_POP_ \
    }
#else
#define QUERY_BEGIN_DECLS QUERY_VISIBILITY_PUSH_
#define QUERY_END_DECLS QUERY_VISIBILITY_POP_
#endif

#endif
