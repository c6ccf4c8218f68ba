// Chromium on the test desktop (scripts/with-desktop), showing a page of the test's own with a
// known picture: the layer must find it as the frontmost candidate, see it as a browser of the
// Chromium family, and grab the picture exactly.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Desktop.h"

#include "locate/WindowDiscovery.h"
#include "platform/BmpFile.h"
#include "tests/platform/x11/DesktopUnderTest.h"
#include "tests/platform/x11/TestClient.h"
#include "tests/support/Chromium.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"
#include "vision/Capture.h"
#include "vision/TemplateMatch.h"

#include <cstdlib>
#include <unistd.h>

namespace spw {
namespace {

using test::waitUntil;

TEST(ChromiumSmoke, FoundAsTheFrontmostBrowserAndGrabbedExactly) {
    std::unique_ptr<X11Desktop> x11;
    ASSERT_TRUE(test::openDesktopUnderTest(x11));

    const test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const Image picture = test::noise(160, 120, 21);
    ASSERT_TRUE(writeBmpFile(picture, folder.file("picture.bmp")));
    const std::string title = "spw-smoke-" + std::to_string(::getpid());
    test::ScratchFolder::write(
        folder.file("page.html"),
        "<!DOCTYPE html><html><head><title>" + title + "</title></head>" +
            "<body style=\"margin:0;background:#203040\">" +
            "<img src=\"picture.bmp\" style=\"position:absolute;left:70px;top:50px\">" +
            "</body></html>\n");
    test::Chromium chromium(folder.path(), {.x = 40, .y = 30, .width = 900, .height = 700});
    ASSERT_TRUE(chromium.openPage("file://" + folder.file("page.html")));
    WindowId browser = 0;
    waitUntil(
        [&] {
            for (WindowId w : x11->topLevelWindows())
                if (x11->windowTitle(w).find(title) != std::string::npos && x11->isVisible(w)) {
                    browser = w;
                    return true;
                }
            return !chromium.running();
        },
        std::chrono::seconds(120));
    if (browser == 0)
        FAIL() << "Chromium did not show the page; the end of its log:\n" << chromium.log();

    // Window discovery takes it as the frontmost candidate, and its class as Chromium's.
    std::vector<WindowId> candidates;
    ASSERT_TRUE(waitUntil([&] {
        return EnumCandidateWindows(candidates) > 0 && candidates.front() == browser;
    })) << "verdict: "
        << CandidateVerdict(browser);
    resetGameWindow();
    EXPECT_EQ(FindGameWindow(0, 0), browser);
    EXPECT_EQ(x11->windowClass(browser), "Chromium");
    EXPECT_EQ(EquivalentClassName(x11->windowClass(browser)), ChromeBrowserClass);

    // The program's own grab of the window holds the picture, every pixel exact. The page may
    // still be loading, and an infobar may move it down, so it is searched for.
    Point centre{-1, -1};
    const bool found = waitUntil(
        [&] {
            RefreshWindowSnapshot(browser);
            return MatchTemplate(windowSnapshot(), picture, centre);
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(found) << "the picture was not found in a grab of the browser window";
    if (found) {
        const Rect outer = x11->windowRect(browser);
        EXPECT_EQ(windowSnapshot().width(), outer.width() + 1);
        EXPECT_EQ(windowSnapshot().height(), outer.height() + 1);
        EXPECT_EQ(
            windowSnapshot().crop({centre.x - 80, centre.y - 60, centre.x + 79, centre.y + 59}),
            picture);
    }
    clearWindowSnapshot();
    setDesktop(nullptr);
}

} // namespace
} // namespace spw
