// The window's size on a real desktop, where the window manager puts a frame around it once it
// is shown (scripts/with-desktop: Xvfb and openbox).

#include <gtest/gtest.h>

#include "app/CBaseTemplateDlg.h"
#include "locate/WindowDiscovery.h"
#include "platform/x11/X11Desktop.h"
#include "tests/app/FakeGame.h"
#include "tests/platform/x11/DesktopUnderTest.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

namespace spw::test {
namespace {

TEST(WindowFrame, TheHighResolutionSizeIncludesTheWindowManagersFrame) {
    std::unique_ptr<X11Desktop> x11;
    ASSERT_TRUE(test::openDesktopUnderTest(x11));
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "test_window_frame";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    ScratchFolder folder;
    MainWindowOptions options;
    options.settingsPath = folder.file("Corvell.ini");
    options.dpi = 120;
    options.useTray = false;
    Rect outer;
    QSize client;
    {
        CBaseTemplateDlg window(std::make_unique<FakeGame>(), nullptr, options);
        QTimer::singleShot(2500, &window, [&] {
            outer = x11->windowRect(mainWindowHandle());
            client = window.size();
            window.close();
        });
        window.DoModal();
    }
    // The outer size the rule gives at 120 dots per inch, frame and caption included.
    EXPECT_EQ(outer.width(), 233);
    EXPECT_EQ(outer.height(), 387);
    EXPECT_LT(client.height(), 387); // the caption takes its share
    setDesktop(nullptr);
}

} // namespace
} // namespace spw::test
