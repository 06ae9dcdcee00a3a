// The display of the dialog tests: opened once for the whole program (the
// window system cannot be opened again once closed), with the tool started.
#include "core/cql_binding.h"
#include "core/views.h"
#include "platform/kernel.h"
#include "platform/toolkit.h"
#include "views/filepos.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {
class Display : public ::testing::Environment {
public:
    void SetUp() override {
        // Without the window system these tests would only be skipped, which
        // would hide a broken module: the program fails instead.
        if (WDraw_OpenDisplay(nullptr, nullptr) != 1) {
            std::fprintf(stderr, "the display cannot be opened: %s\n", WDraw_DisplayError());
            std::exit(1);
        }
        void *tool[1] = {nullptr};
        Query_ToolInit(tool, nullptr);
        Query_CQLInit();
        Query_InitFilepos();
    }
    void TearDown() override {
        Help_SetViewer(nullptr);
        WDraw_CloseDisplay();
    }
};
[[maybe_unused]] ::testing::Environment *const display = ::testing::AddGlobalTestEnvironment(new Display);
} // namespace
