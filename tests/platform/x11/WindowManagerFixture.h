#pragma once

// The fixture of the tests on a desktop with a window manager (scripts/with-desktop: Xvfb and
// openbox): the layer under test, and a second connection that makes windows as another program
// would.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"
#include "tests/platform/x11/DesktopUnderTest.h"
#include "tests/platform/x11/TestClient.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace spw::test {

class WithWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openDesktopUnderTest(m_desktop));
        m_client = std::make_unique<TestClient>();
        ASSERT_TRUE(m_client->ok());
        ASSERT_TRUE(m_client->windowManagerRuns())
            << "these tests need a window manager; scripts/with-desktop starts openbox";
    }
    void TearDown() override {
        if (m_client && m_client->ok())
            m_client->setButtonsSwapped(false);
        setDesktop(nullptr);
    }

    // A title no other window on the desktop has.
    static std::string unique(const std::string& what) {
        static int counter = 0;
        return "spw-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }

    Window create(Rect rect, Image picture = {}, const std::string& what = "window") {
        TestWindow description;
        description.title = unique(what);
        description.rect = rect;
        description.picture = std::move(picture);
        const Window w = m_client->create(description);
        EXPECT_NE(w, None) << "the test window did not come up";
        return w;
    }

    // The top-level windows, front to back, among the given ones.
    std::vector<WindowId> stackingOf(const std::vector<WindowId>& ours) {
        std::vector<WindowId> out;
        for (WindowId w : m_desktop->topLevelWindows())
            if (std::find(ours.begin(), ours.end(), w) != ours.end())
                out.push_back(w);
        return out;
    }

    // The window's inside as an inclusive grab rectangle.
    Rect insideGrabRect(Window w) {
        const Rect r = m_client->insideRect(w);
        return {r.left, r.top, r.right - 1, r.bottom - 1};
    }

    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<TestClient> m_client;
};

} // namespace spw::test
