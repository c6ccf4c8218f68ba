// The click recorder on a desktop with a window manager: XTest clicks made by another connection
// are recorded at their point, with their button, and with the client window they landed on
// (looked up through the window manager's frame), or none on the bare desktop.

#include "tests/platform/x11/WindowManagerFixture.h"

#include "platform/x11/ClickRecorder.h"
#include "play/MouseInput.h"
#include "tests/support/TestDesktop.h"

namespace spw {
namespace {

using test::TestClient;
using test::TestWindow;
using test::waitUntil;
using test::WithWindowManager;

TEST_F(WithWindowManager, ClickRecorderSeesEveryClickWithTheWindowUnderIt) {
    std::string error;
    const auto recorder = ClickRecorder::start(nullptr, error);
    ASSERT_TRUE(recorder) << error;

    // The back window is partly covered by the front one, so the window under a point is the
    // stacking's answer, not the first window whose rectangle holds it.
    const Window back = create({100, 100, 500, 400}, {}, "back");
    const Window front = create({300, 250, 700, 600}, {}, "front");
    ASSERT_TRUE(back != None && front != None);
    ASSERT_TRUE(m_desktop->bringToFront(front));
    const Rect backInside = m_client->insideRect(back);
    const Rect frontInside = m_client->insideRect(front);

    struct Case {
        const char* name;
        Point point;
        MouseButton button;
        int recordedButton;
        Window window;
    };
    const Case cases[] = {
        {"front, over the back", {350, 300}, MouseButton::Right, 3, front},
        {"front, alone", {650, 550}, MouseButton::Left, 1, front},
        // Last of the windows: openbox raises the window a click lands on.
        {"back, uncovered part", {150, 150}, MouseButton::Left, 1, back},
        {"bare desktop", {1000, 900}, MouseButton::Middle, 2, None},
    };
    std::size_t expected = recorder->count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveMouseTo(c.point.x, c.point.y);
        m_desktop->sendMouseButton(c.button, true);
        m_desktop->sendMouseButton(c.button, false);
        expected += 2;
        ASSERT_TRUE(waitUntil([&] { return recorder->count() >= expected; }))
            << "recorded " << recorder->count() << " of " << expected;
        const auto clicks = recorder->clicks();
        ASSERT_EQ(clicks.size(), expected);
        const RecordedClick& press = clicks[expected - 2];
        const RecordedClick& release = clicks[expected - 1];
        EXPECT_TRUE(press.press);
        EXPECT_FALSE(release.press);
        EXPECT_LE(press.serverTime, release.serverTime);
        for (const RecordedClick* click : {&press, &release}) {
            EXPECT_EQ(click->root, c.point);
            EXPECT_EQ(click->button, c.recordedButton);
            EXPECT_EQ(click->window, c.window);
        }
        if (c.window != None) {
            const Rect inside = m_client->insideRect(c.window);
            EXPECT_EQ(press.windowRect, inside);
            EXPECT_NE(press.windowTitle.find("spw-"), std::string::npos) << press.windowTitle;
            EXPECT_TRUE(clickLandedIn(press, c.window, inside));
            EXPECT_FALSE(clickLandedIn(press, c.window == back ? front : back, inside));
        } else {
            EXPECT_FALSE(clickLandedIn(press, 0, backInside));
            EXPECT_FALSE(clickLandedIn(press, 0, frontInside));
        }
    }
    // The back window's rectangle holds the front window's point, but only the rectangle alone
    // (window 0) says so.
    const auto clicks = recorder->clicks();
    const RecordedClick& onFront = clicks[clicks.size() - 8];
    EXPECT_TRUE(clickLandedIn(onFront, 0, backInside));
    EXPECT_FALSE(clickLandedIn(onFront, back, backInside));

    // The recorder measures any window as it measures a click's; a window that is gone is an
    // empty rectangle, not an X error.
    EXPECT_EQ(recorder->insideRect(front), frontInside);
    m_client->destroy(back);
    EXPECT_TRUE(waitUntil([&] { return recorder->insideRect(back) == Rect{}; }));
}

TEST(ClickRecorder, NoServerOrALostOneIsAnAnswerNotTheEndOfTheProcess) {
    std::string error;
    EXPECT_FALSE(ClickRecorder::start(test::TestDesktop::freeDisplay().c_str(), error));
    EXPECT_FALSE(error.empty());

    test::TestDesktop server;
    ASSERT_TRUE(server.running()) << server.error();
    error.clear();
    auto recorder = ClickRecorder::start(server.display().c_str(), error);
    ASSERT_TRUE(recorder) << error;
    auto client = std::make_unique<TestClient>(server.display().c_str());
    ASSERT_TRUE(client->ok());
    TestWindow description;
    description.title = "spw-recorded-" + std::to_string(::getpid());
    description.rect = {10, 10, 110, 110};
    const Window w = client->create(description);
    ASSERT_NE(w, None);
    EXPECT_EQ(recorder->insideRect(w), client->insideRect(w));

    client.reset(); // the test's own client would end the process on a lost server
    server.stop();
    EXPECT_EQ(recorder->insideRect(w), Rect{});
    EXPECT_TRUE(recorder->clicks().empty());
    recorder.reset(); // stops without the server
}

} // namespace
} // namespace spw
