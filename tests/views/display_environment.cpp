// The window tests of this program share one display: a process opens it
// once (the first suite that needs it) and it is closed when all tests ran.
#include "platform/toolkit.h"

#include <gtest/gtest.h>

namespace {
struct DisplayEnvironment : ::testing::Environment {
    void TearDown() override { WDraw_CloseDisplay(); }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(
    new DisplayEnvironment);
} // namespace
