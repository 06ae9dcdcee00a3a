// Tests of references: ownership of the held value, equality by type and
// value, and matching through a type's "QueryCompare" interface function or
// plain equality.
#include "values/reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Test types whose values are heap ints, so copies and frees are checked by
// the sanitizers. Each test that matches uses a type of its own, since the
// engine is asked for "QueryCompare" once per type for the program's life.
int readNone(CQL_IOStream *, CQL_Value *) { return 0; }
void writeNone(FILE *, CQL_Value) {}
CQL_Value fromTextNone(const char *) { return 0; }
char *toTextNone(CQL_Value) { return nullptr; }
CQL_Value boxCopy(CQL_Value v) { return v ? CQL_FromPtr(new int(*static_cast<int *>(CQL_ToPtr(v)))) : 0; }
void boxFree(CQL_Value v) { delete static_cast<int *>(CQL_ToPtr(v)); }
CQL_Value boxNull() { return 0; }
int boxIsNull(CQL_Value v) { return v == 0; }
int boxEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return a == b;
    return *static_cast<int *>(CQL_ToPtr(a)) == *static_cast<int *>(CQL_ToPtr(b));
}
int boxLess(CQL_Value, CQL_Value) { return 0; }

CQL_TypeDesc boxType(const char *name) {
    return {name,    name,    readNone, writeNone, fromTextNone, toTextNone, boxCopy,
            boxCopy, boxFree, boxNull,  boxIsNull, boxEqual,     boxLess};
}

CQL_TypeDesc plainBox = boxType("RefPlainBox");
CQL_TypeDesc comparedBox = boxType("RefComparedBox");
CQL_TypeDesc lateBox = boxType("RefLateBox");
CQL_TypeDesc otherBox = boxType("RefOtherBox");

struct Ref {
    QueryReference *r;
    Ref(int v, CQL_Type t) {
        int *box = new int(v);
        r = QueryReference_Create(CQL_FromPtr(box), t);
        delete box;
    }
    ~Ref() { QueryReference_Destroy(r); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
};

int boxed(CQL_Value v) { return v ? *static_cast<int *>(CQL_ToPtr(v)) : -999; }

// The "QueryCompare" of comparedBox: records its arguments, answers from the
// candidate's value (100 + n gives n, so the result is passed on unchanged).
std::vector<std::vector<int>> compareCalls;
CQL_Value boxCompare(const CQL_Value *args) {
    compareCalls.push_back({boxed(args[0]), boxed(args[1]), boxed(args[2])});
    int c = boxed(args[0]);
    return CQL_FromInt(c >= 90 ? c - 100 : 0);
}

class References : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CQL_Init();
        for (CQL_TypeDesc *t : {&plainBox, &comparedBox, &lateBox, &otherBox}) CQL_DeclareType(t);
        CQL_Type three[3] = {&comparedBox, &comparedBox, &comparedBox};
        CQL_DeclareInterfaceFunction(boxCompare, "QueryCompare", CQL_integerType, 3, three);
    }
    void SetUp() override { compareCalls.clear(); }
};

} // namespace

TEST_F(References, CreateCopyDestroyOwnTheirValues) {
    Ref a(7, &plainBox);
    ASSERT_NE(a.r, nullptr);
    EXPECT_EQ(a.r->type, &plainBox);
    EXPECT_EQ(boxed(a.r->value), 7); // the box given to Create is already freed
    QueryReference *copy = QueryReference_Copy(a.r);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->value, a.r->value);
    EXPECT_EQ(boxed(copy->value), 7);
    QueryReference_Destroy(copy);

    EXPECT_EQ(QueryReference_Copy(nullptr), nullptr);
    QueryReference_Destroy(nullptr);
    EXPECT_EQ(QueryReference_Create(0, nullptr), nullptr);

    char text[] = "abc";
    QueryReference *s = QueryReference_Create(CQL_FromPtr(text), CQL_stringType);
    text[0] = 'X';
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(s->value)), "abc");
    QueryReference_Destroy(s);
}

TEST_F(References, EqualNeedsSameTypeAndEqualValues) {
    Ref a(5, &plainBox), b(5, &plainBox), c(6, &plainBox), other(5, &otherBox);
    EXPECT_EQ(QueryReference_Equal(a.r, b.r), 1); // separate copies
    EXPECT_EQ(QueryReference_Equal(a.r, c.r), 0);
    EXPECT_EQ(QueryReference_Equal(a.r, other.r), 0);
    EXPECT_EQ(QueryReference_Equal(a.r, nullptr), 0);
    EXPECT_EQ(QueryReference_Equal(nullptr, nullptr), 0);

    // The same bits under two types are never equal.
    QueryReference *i = QueryReference_Create(CQL_FromInt(1), CQL_integerType);
    QueryReference *t = QueryReference_Create(CQL_FromInt(1), CQL_booleanType);
    QueryReference *i2 = QueryReference_Create(CQL_FromInt(1), CQL_integerType);
    EXPECT_EQ(QueryReference_Equal(i, t), 0);
    EXPECT_EQ(QueryReference_Compare(i, t, nullptr), 0);
    EXPECT_EQ(QueryReference_Equal(i, i2), 1);
    QueryReference_Destroy(i);
    QueryReference_Destroy(t);
    QueryReference_Destroy(i2);
}

TEST_F(References, CompareWithoutQueryCompareIsEquality) {
    Ref target(3, &plainBox), same(3, &plainBox), differ(4, &plainBox), other(3, &otherBox);
    EXPECT_EQ(QueryReference_Compare(same.r, target.r, nullptr), 1);
    EXPECT_EQ(QueryReference_Compare(differ.r, target.r, nullptr), 0);
    EXPECT_EQ(QueryReference_Compare(same.r, target.r, differ.r), 1); // best is ignored
    EXPECT_EQ(QueryReference_Compare(other.r, target.r, nullptr), 0);
    EXPECT_EQ(QueryReference_Compare(nullptr, target.r, nullptr), 0);
    EXPECT_EQ(QueryReference_Compare(same.r, nullptr, nullptr), 0);
    // Two types alternating (the remembered entry changes each time).
    Ref o2(3, &otherBox);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(QueryReference_Compare(same.r, target.r, nullptr), 1);
        EXPECT_EQ(QueryReference_Compare(o2.r, other.r, nullptr), 1);
    }
}

TEST_F(References, CompareCallsQueryCompareAndPassesItsResult) {
    Ref target(50, &comparedBox), exact(101, &comparedBox), better(99, &comparedBox), none(10, &comparedBox);
    EXPECT_EQ(QueryReference_Compare(exact.r, target.r, nullptr), 1);
    EXPECT_EQ(QueryReference_Compare(better.r, target.r, nullptr), -1);
    EXPECT_EQ(QueryReference_Compare(none.r, target.r, better.r), 0);
    Ref odd(95, &comparedBox);
    EXPECT_EQ(QueryReference_Compare(odd.r, target.r, nullptr), -5); // not normalised
    ASSERT_EQ(compareCalls.size(), 4u);
    // Without best the third argument is the type's undefined value (NULL here).
    EXPECT_EQ(compareCalls[0], (std::vector<int>{101, 50, -999}));
    EXPECT_EQ(compareCalls[2], (std::vector<int>{10, 50, 99}));
}

TEST_F(References, BestOfAnotherTypeFallsBackToEquality) {
    Ref target(50, &comparedBox), equal(50, &comparedBox), exact(101, &comparedBox), best(1, &otherBox);
    EXPECT_EQ(QueryReference_Compare(equal.r, target.r, best.r), 1);
    EXPECT_EQ(QueryReference_Compare(exact.r, target.r, best.r), 0);
    EXPECT_TRUE(compareCalls.empty());

    // The engine's own string type, with a best of the integer type.
    QueryReference *a = QueryReference_Create(CQL_FromPtr("m.c"), CQL_stringType);
    QueryReference *b = QueryReference_Create(CQL_FromPtr("m.c"), CQL_stringType);
    QueryReference *n = QueryReference_Create(CQL_FromInt(1), CQL_integerType);
    EXPECT_EQ(QueryReference_Compare(a, b, n), 1);
    QueryReference_Destroy(a);
    QueryReference_Destroy(b);
    QueryReference_Destroy(n);
}

TEST_F(References, QueryCompareIsLookedUpOncePerType) {
    Ref target(50, &lateBox), exact(101, &lateBox);
    EXPECT_EQ(QueryReference_Compare(exact.r, target.r, nullptr), 0); // no QueryCompare: equality
    CQL_Type three[3] = {&lateBox, &lateBox, &lateBox};
    CQL_DeclareInterfaceFunction(boxCompare, "QueryCompare", CQL_integerType, 3, three);
    EXPECT_EQ(QueryReference_Compare(exact.r, target.r, nullptr), 0); // the failed lookup stays
    EXPECT_TRUE(compareCalls.empty());
}
