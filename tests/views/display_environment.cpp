// The window tests of this program share one display: a process opens it
// once (the first suite that needs it) and it is closed when all tests ran.
#include "display.hpp"

#include "platform/toolkit.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace viewtest {
void openDisplayOrExit() {
    if (WDraw_OpenDisplay(nullptr, nullptr) != 1) {
        std::fprintf(stderr, "the display cannot be opened: %s\n", WDraw_DisplayError());
        std::exit(1);
    }
}
} // namespace viewtest

namespace {
struct DisplayEnvironment : ::testing::Environment {
    void TearDown() override { WDraw_CloseDisplay(); }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(
    new DisplayEnvironment);
} // namespace
