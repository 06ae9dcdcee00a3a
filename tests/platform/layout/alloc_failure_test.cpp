// Memory exhaustion in the layout calls: with allocation N failing, for every
// N until a call makes fewer allocations than N, each call returns its
// failure (NULL from the makers; a pass leaves the DAG not laid out) with the
// reason recorded and shown once, or absorbs it; nothing escapes, and the same DAG laid out again without
// failure gives the layout it gives when nothing fails.
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/layout.h"
#include "support/failing_allocator.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace alloc = testsupport::allocation;

namespace {

int shown = 0; // failure messages the guard showed
void countShown(const char *) { ++shown; }

const std::vector<std::pair<int, int>> kEdges = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {0, 4}, {4, 5}, {5, 1}};
constexpr int kNodes = 6;

// Builds the DAG of kEdges (allocating nothing itself); false when a maker
// failed: what was made is in `dag` (NULL when that failed), for the caller
// to free.
bool build(SGB_Box *&dag) {
    SGB_Dispatch *dispatch = SGB_MakeDispatch(1, 1, 1, 8, 80);
    if (!dispatch) return false;
    dag = SGB_CreateDag(0, dispatch);
    if (!dag) return false;
    SGB_Box *nodes[kNodes];
    for (int i = 0; i < kNodes; ++i) {
        SGB_Box *b = SGB_CreateAt(nullptr, 0, 0, 40, 16);
        if (!b) return false;
        dag->ops->insert(dag, b, -1, -1);
        if (b->dag != dag) { // not listed: still the caller's
            SGB_DeleteBox(b);
            return false;
        }
        nodes[i] = b;
    }
    for (auto [u, v] : kEdges)
        if (!SGB_CreateSlave(nullptr, nodes[static_cast<size_t>(u)], nodes[static_cast<size_t>(v)])) return false;
    return true;
}

struct Layout {
    int ranks;
    long long crossings;
    int width, height;
    bool operator==(const Layout &) const = default;
};

Layout layOut(SGB_Box *dag) {
    SGB_SetArrows(dag);
    return {SGB_DagRankCount(dag), SGB_DagCrossings(dag), dag->width, dag->height};
}

TEST(LayoutMemory, EveryFailingAllocationIsReturnedWithItsReason) {
    query::kernel::setFailureSink(countShown);
    SGB_Box *reference = nullptr;
    ASSERT_TRUE(build(reference));
    const Layout expected = layOut(reference);
    SGB_DeleteBox(reference);
    ASSERT_GT(expected.ranks, 1);

    struct Case {
        const char *name;
        bool armBeforeBuilding;
    } cases[] = {{"making the boxes", true}, {"laying them out", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        for (long n = 0;; ++n) {
            SCOPED_TRACE(n);
            shown = 0;
            query::kernel::setLastError(EX_NONE, "");
            SGB_Box *dag = nullptr;
            if (c.armBeforeBuilding) alloc::arm(n);
            bool built = build(dag);
            if (!c.armBeforeBuilding) {
                ASSERT_TRUE(built);
                alloc::arm(n);
                layOut(dag);
            }
            alloc::disarm();
            if (!alloc::fired) {
                ASSERT_TRUE(built);
                SGB_DeleteBox(dag);
                break;
            }
            // Sorting absorbs a failed request for a buffer (it sorts in
            // place): nothing to show then, and the layout is whole.
            EXPECT_LE(shown, 1);
            EXPECT_EQ(Query_LastErrorCode(), shown ? EX_MEMORY : EX_NONE);
            failures += shown;
            if (built) {
                EXPECT_EQ(layOut(dag), expected);
            }
            SGB_DeleteBox(dag);
        }
        EXPECT_GT(failures, 3);
    }
    query::kernel::setFailureSink(nullptr);
}

} // namespace
