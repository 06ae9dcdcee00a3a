// Test main: gives every test program the build's environment (installation
// data of the build tree, source and build directories, the cql program, a
// headless Qt platform), then runs GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    setenv("QUERY_HOME", QUERY_TEST_BUILD_DIR, 0);
    setenv("QUERY_SOURCE_DIR", QUERY_TEST_SOURCE_DIR, 0);
    setenv("QUERY_BUILD_DIR", QUERY_TEST_BUILD_DIR, 0);
    setenv("QUERY_CQL", QUERY_TEST_CQL, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The test programs carry the library's objects, so the window system
    // module is not beside "the library": name it.
    setenv("QUERY_QT_MODULE", QUERY_TEST_BUILD_DIR "/libquery_qt.so", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
