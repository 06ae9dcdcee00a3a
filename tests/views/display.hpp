// The display of the window tests of this program (display_environment.cpp).
#ifndef QUERY_TESTS_VIEWS_DISPLAY_HPP
#define QUERY_TESTS_VIEWS_DISPLAY_HPP

namespace viewtest {
// Opens the display, or ends the program with the reason: without the window
// system these tests would only be skipped, which would hide a broken module.
// The suites that draw call it first; it stays open until all tests ran.
void openDisplayOrExit();
} // namespace viewtest

#endif
