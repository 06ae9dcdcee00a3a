// failing_allocator.hpp - a replaced operator new that fails once, on the
// Nth allocation after it is armed, for the tests of memory exhaustion at the
// C face. Include it in exactly one source file of a test program: it
// defines the program's operators new and delete.
#ifndef QUERY_TESTS_SUPPORT_FAILING_ALLOCATOR_HPP
#define QUERY_TESTS_SUPPORT_FAILING_ALLOCATOR_HPP

#include <cstdlib>
#include <new>

namespace testsupport::allocation {

// -1: allocations never fail; else how many succeed before the one that fails.
inline long countdown = -1;
inline long counted = 0; // allocations since the last arm()
inline bool fired = false;

// Makes allocation `n` from now (0: the next one) fail; -1 makes none fail.
inline void arm(long n) {
    counted = 0;
    fired = false;
    countdown = n;
}
inline void disarm() { countdown = -1; }

inline void *allocate(std::size_t n) {
    ++counted;
    if (countdown == 0) {
        countdown = -1;
        fired = true;
        return nullptr;
    }
    if (countdown > 0) --countdown;
    return std::malloc(n ? n : 1);
}

} // namespace testsupport::allocation

void *operator new(std::size_t n) {
    if (void *p = testsupport::allocation::allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    if (void *p = testsupport::allocation::allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return testsupport::allocation::allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return testsupport::allocation::allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

#endif
