// spinwright-inspect windows and grab, run as a user runs them, on the test desktop
// (scripts/with-desktop) with windows of known kinds.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/BmpFile.h"
#include "platform/Image.h"
#include "tests/platform/x11/TestClient.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"
#include "tools/common/PngFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace spw {
namespace {

using test::TestClient;
using test::TestWindow;

struct Result {
    int status = -1;
    std::string output;
};

Result inspect(const std::string& arguments) {
    Result result;
    const std::string command = std::string(SPW_INSPECT_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string hexId(Window w) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08lx", w);
    return text;
}

// The listing's line for the window, or an empty string.
std::string lineOf(const std::string& listing, Window w) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.compare(2, hexId(w).size(), hexId(w)) == 0)
            return line;
    return {};
}

TEST(InspectDesktop, WindowsListsEveryWindowWithItsVerdictAndMarksTheGameWindow) {
    TestClient client;
    ASSERT_TRUE(client.ok()) << "no X display: run this test under scripts/with-desktop";
    const std::string tag = "-" + std::to_string(::getpid());
    struct Kind {
        const char* name;
        TestWindow description;
        bool minimise;
        std::string verdict;
    };
    std::vector<Kind> kinds(6);
    kinds[0] = {"small", {}, false, "too small"};
    kinds[0].description.title = "small" + tag;
    kinds[0].description.rect = {50, 50, 350, 350};
    kinds[1] = {"untitled", {}, false, "no title"};
    kinds[1].description.rect = {60, 60, 660, 560};
    kinds[2] = {"skip-listed", {}, false, "skip-list: Button"};
    kinds[2].description.title = "skipped" + tag;
    kinds[2].description.className = "FancyButtonBar";
    kinds[2].description.rect = {70, 70, 670, 570};
    kinds[3] = {"minimised", {}, true, "minimised"};
    kinds[3].description.title = "minimised" + tag;
    kinds[3].description.rect = {80, 80, 680, 580};
    kinds[4] = {"candidate behind", {}, false, "candidate"};
    kinds[4].description.title = "behind" + tag;
    kinds[4].description.rect = {90, 90, 690, 590};
    kinds[5] = {"frontmost candidate", {}, false, "candidate"};
    kinds[5].description.title = "front \x1b[31m\"red\"" + tag;
    kinds[5].description.rect = {100, 100, 700, 600};
    std::vector<Window> windows;
    for (const Kind& k : kinds) {
        windows.push_back(client.create(k.description));
        ASSERT_NE(windows.back(), None) << k.name;
        if (k.minimise)
            client.iconify(windows.back());
    }
    ASSERT_TRUE(test::waitUntil([&] {
        return lineOf(inspect("windows").output, windows[3]).find("minimised") != std::string::npos;
    }));

    const Result listing = inspect("windows");
    ASSERT_EQ(listing.status, 0) << listing.output;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        const std::string line = lineOf(listing.output, windows[i]);
        ASSERT_FALSE(line.empty()) << listing.output;
        EXPECT_EQ(line.substr(line.size() - kinds[i].verdict.size()), kinds[i].verdict) << line;
        EXPECT_EQ(line[0], i == 5 ? '*' : ' ') << line;
    }
    // The escape sequence and the quotes in the title come out escaped.
    EXPECT_NE(lineOf(listing.output, windows[5]).find("\"front \\x1B[31m\\\"red\\\"" + tag + "\""),
              std::string::npos)
        << lineOf(listing.output, windows[5]);
    EXPECT_NE(listing.output.find("game window: " + hexId(windows[5])), std::string::npos);
}

TEST(InspectDesktop, GrabWritesTheWindowsOuterRectangle) {
    TestClient client;
    ASSERT_TRUE(client.ok()) << "no X display: run this test under scripts/with-desktop";
    TestWindow description;
    description.title = "grab-" + std::to_string(::getpid());
    description.rect = {120, 110, 420, 310};
    description.picture = test::noise(300, 200, 9);
    const Window w = client.create(description);
    ASSERT_NE(w, None);
    XRaiseWindow(client.display(), w);
    XSync(client.display(), False);

    const test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.file("window.png");
    const Result result = inspect("grab " + path + " --window " + hexId(w));
    ASSERT_EQ(result.status, 0) << result.output;
    const Image grab = readPngFile(path);
    const Rect frame = client.frameRect(w);
    const Rect inside = client.insideRect(w);
    ASSERT_EQ(grab.size(), (Size{frame.width(), frame.height()}));
    EXPECT_EQ(grab.crop({inside.left - frame.left, inside.top - frame.top,
                         inside.right - frame.left - 1, inside.bottom - frame.top - 1}),
              description.picture);

    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case failures[] = {
        {"--window 0x7", "there is no window 0x00000007"},
        {"--window twelve", "a window id is a number"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.arguments);
        const Result failed = inspect("grab " + path + " " + c.arguments);
        EXPECT_EQ(failed.status, 2);
        EXPECT_NE(failed.output.find(c.message), std::string::npos) << failed.output;
    }

    // A .bmp name gets a BMP of the same pixels; a FIFO is refused at once, not waited on.
    const std::string bmp = folder.file("window.bmp");
    ASSERT_EQ(inspect("grab " + bmp + " --window " + hexId(w)).status, 0);
    std::string error;
    EXPECT_EQ(readBmpFile(bmp, error), grab) << error;
    const std::string fifo = folder.file("fifo.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Result refused = inspect("grab " + fifo + " --window " + hexId(w));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("fifo.png: is a FIFO"), std::string::npos) << refused.output;
}

} // namespace
} // namespace spw
