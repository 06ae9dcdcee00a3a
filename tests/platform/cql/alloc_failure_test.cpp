// Memory exhaustion in the engine's table calls that a host makes: with
// allocation N failing, for every N until a call makes fewer allocations than
// N, the call returns NULL with the reason recorded for Query_LastErrorCode
// and Query_LastErrorText, and nothing escapes into the host.
#include "platform/cql.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "support/failing_allocator.hpp"

#include <gtest/gtest.h>

namespace alloc = testsupport::allocation;

namespace {

void quiet(const char *) {}

const char *kNames[] = {"node", "name", "size"};
const CQL_Type *types() {
    static const CQL_Type t[] = {CQL_integerType, CQL_stringType, CQL_numberType};
    return t;
}

void freeTable(CQL_Table *t) { CQL_tableType->free(CQL_FromPtr(t)); }

TEST(TableMemory, EachTableCallReturnsNullWithTheReason) {
    query::kernel::setFailureSink(quiet);
    CQL_Table *shared = CQL_InternalTableCreate(3, kNames, types());
    ASSERT_NE(shared, nullptr);
    struct Case {
        const char *name;
        bool (*call)(CQL_Table *shared); // true when the call gave its result
    } cases[] = {
        {"CQL_InternalTableCreate",
         [](CQL_Table *) {
             CQL_Table *t = CQL_InternalTableCreate(3, kNames, types());
             if (t) freeTable(t);
             return t != nullptr;
         }},
        {"CQL_Row_First",
         [](CQL_Table *t) {
             CQL_Cursor *cursor = nullptr;
             CQL_Cursor *row = CQL_Row_First(t, &cursor);
             if (cursor) cursor->ops->release(cursor);
             return row != nullptr;
         }},
        {"columnAccessor",
         [](CQL_Table *t) {
             CQL_Accessor *a = t->ops->columnAccessor(t, "name");
             if (a) t->ops->releaseAccessor(t, a);
             return a != nullptr;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        for (long n = 0;; ++n) {
            query::kernel::setLastError(EX_NONE, "");
            alloc::arm(n);
            const bool made = c.call(shared);
            alloc::disarm();
            if (!alloc::fired) {
                EXPECT_TRUE(made);
                break;
            }
            if (made) continue; // the failure was absorbed
            ++failures;
            EXPECT_EQ(Query_LastErrorCode(), EX_MEMORY) << n;
            EXPECT_STRNE(Query_LastErrorText(), "") << n;
        }
        EXPECT_GT(failures, 0);
    }
    freeTable(shared);
    query::kernel::setFailureSink(nullptr);
}

} // namespace
