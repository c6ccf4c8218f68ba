#pragma once

// A real desktop of the test's own for the end-to-end tests: Xvfb on a free display and openbox on
// it (TestDesktop), the program's X11 layer installed as its desktop, and Chromium showing pages
// (Chromium). Everything is started by this object and stopped by its process id (Chromium with
// its whole process group) when it goes, in the reverse order.
//
//   LiveDesktop live;
//   ASSERT_TRUE(live.ready()) << live.error();
//   ASSERT_TRUE(live.openPage(LiveDesktop::demoPage("screen=7&coins=900")));
//   const WindowId game = live.waitForTitle("Demo Slots | screen 7 |");

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "tests/support/Chromium.h"
#include "tests/support/TestDesktop.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace spw::test {

class LiveDesktop {
public:
    struct Options {
        std::string screen = "1280x1024x24";
        // Where Chromium's window goes and its outer size. The default gives a page area of
        // exactly the demo game's 848 x 600 pixels, as the program fits a browser to: the portal's
        // home icon then lies within the strip along the window's right edge where location
        // looks for it.
        Point browserPosition{0, 0};
        Size browserSize{856, 691};
        // The window manager of the test's own desktop: openbox, or the xfce desktop with its
        // panel's notification area on a session bus of its own.
        TestDesktop::WindowManager windowManager = TestDesktop::WindowManager::Openbox;
        // The desktop DISPLAY names instead of one of the test's own: the Wayland desktop that
        // scripts/with-wayland starts and runs the test in, as that desktop's user.
        bool givenDisplay = false;
    };

    LiveDesktop() : LiveDesktop(Options{}) {}
    explicit LiveDesktop(Options options);
    // Closes the browser, then openbox, then the server; the program's desktop is unset.
    ~LiveDesktop();
    LiveDesktop(const LiveDesktop&) = delete;
    LiveDesktop& operator=(const LiveDesktop&) = delete;

    // Xvfb and openbox run and the X11 layer is the program's desktop; error() says why not.
    bool ready() const { return m_desktop != nullptr; }
    const std::string& error() const { return m_error; }
    // ":N", also in this process's DISPLAY (so that what it starts comes here); the xfce desktop's
    // session bus is in its DBUS_SESSION_BUS_ADDRESS likewise.
    const std::string& display() const { return m_display; }
    X11Desktop& desktop() { return *m_desktop; }

    // Shows the URL in Chromium (see Chromium::openPage and openWindow).
    bool openPage(const std::string& url);
    bool openWindow(const std::string& url);
    // The frontmost visible top-level window whose title contains the text and differs from
    // `unlike` (so that a test can wait for the next page of the same kind), or 0 when none shows
    // within the time. Stops early when Chromium has ended.
    WindowId waitForTitle(const std::string& text,
                          std::chrono::milliseconds timeout = std::chrono::seconds(90),
                          const std::string& unlike = {});
    // Ends Chromium and everything it started.
    void closeBrowser();
    // The device scale Chromium draws at from its next start (1 unless told).
    void setBrowserDeviceScale(double scale);
    // More flags for Chromium's next start (Chromium::setMoreFlags).
    void setBrowserFlags(std::vector<std::string> flags);
    bool browserRunning();
    // The end of Chromium's output, for failure messages.
    std::string browserLog(std::size_t lastBytes = 3000) const;

    // The demo game's page as a file:// URL, with the query (without '?') when given.
    static std::string demoPage(const std::string& query = {});

private:
    Options m_options;
    std::unique_ptr<TestDesktop> m_server; // none on a given display
    std::string m_display;
    std::string m_folder; // Chromium's profile and log
    std::unique_ptr<Chromium> m_browser;
    std::string m_error;
    std::unique_ptr<X11Desktop> m_desktop;
};

} // namespace spw::test
