#pragma once

// The X11 layer on the desktop a test runs on: the one in $DISPLAY, which scripts/with-desktop
// provides (Xvfb and openbox), installed as the program's desktop.
//
//   std::unique_ptr<X11Desktop> x11;
//   ASSERT_TRUE(openDesktopUnderTest(x11));

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace spw::test {

inline ::testing::AssertionResult openDesktopUnderTest(std::unique_ptr<X11Desktop>& desktop) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return ::testing::AssertionFailure()
               << "no DISPLAY: run this test under scripts/with-desktop";
    std::string error;
    desktop = openX11Desktop(nullptr, error);
    if (!desktop)
        return ::testing::AssertionFailure() << error;
    setDesktop(desktop.get());
    return ::testing::AssertionSuccess();
}

} // namespace spw::test
