#pragma once

// Chromium as the tests start it: the flags every Chromium of this project runs with
// (scripts/chromium-flags), a profile and a log in a folder of the test's own, in a process group
// of its own that is ended with everything it started (ChildProcess).
//
//   Chromium browser(folder.path(), {.x = 40, .y = 30, .width = 900, .height = 700});
//   ASSERT_TRUE(browser.openPage("file://" + folder.file("page.html")));
//   ...
//   FAIL() << browser.log();

#include "tests/support/ChildProcess.h"

#include <cstddef>
#include <string>
#include <vector>

namespace spw::test {

class Chromium {
public:
    // Where its window goes and its outer size.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 900;
        int height = 700;
        // The device scale the browser draws at (as with the desktop's display scaling); 1 draws
        // a CSS pixel as one screen pixel.
        double deviceScale = 1.0;
    };

    // Nothing starts until the first page is opened. The profile and the log go into `folder`.
    Chromium(std::string folder, Placement placement);
    // Ends Chromium and everything it started.
    ~Chromium() = default;
    Chromium(const Chromium&) = delete;
    Chromium& operator=(const Chromium&) = delete;

    // Shows the URL. The first call starts Chromium; later ones hand the URL to the running one,
    // which opens it in a new tab of the same window, in front (a few seconds instead of a fresh
    // start). False when Chromium could not be started or did not take it.
    bool openPage(const std::string& url);
    // Shows the URL in a new window of the running Chromium, in front. False when none runs or it
    // did not take the URL.
    bool openWindow(const std::string& url);
    bool running();
    // The device scale of the next start (a running Chromium keeps its own).
    void setDeviceScale(double scale) { m_placement.deviceScale = scale; }
    // More flags for the next start, after the shared ones (a later flag wins, e.g.
    // --ozone-platform=wayland for a native Wayland window).
    void setMoreFlags(std::vector<std::string> flags) { m_moreFlags = std::move(flags); }
    // Ends Chromium and everything it started.
    void close();
    // The end of its output, for failure messages.
    std::string log(std::size_t lastBytes = 3000) const;

    // The shared flags, read from scripts/chromium-flags; empty when the file cannot be read.
    static std::vector<std::string> flags();

private:
    std::vector<std::string> command(const std::string& url,
                                     const std::vector<std::string>& extra = {}) const;
    // Hands a URL to the running Chromium through a second start with the same profile, which
    // passes it on and ends.
    bool handOver(const std::vector<std::string>& words);

    std::string m_folder;
    Placement m_placement;
    std::vector<std::string> m_moreFlags;
    ChildProcess m_process;
};

} // namespace spw::test
