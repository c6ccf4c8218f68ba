// Location on a real X server: which windows it passes over, that asking for the game to come to
// the front does not wait for the window manager, and that a game standing still is not grabbed
// again while every change is still seen.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "platform/x11/X11Desktop.h"
#include "tests/platform/x11/TestClient.h"
#include "tests/support/DemoScreens.h"
#include "tests/support/TestDesktop.h"
#include "tools/common/PngFile.h"

#include <X11/Xatom.h>

#include <chrono>
#include <memory>
#include <string>

namespace spw {
namespace {

using test::TestClient;
using test::TestDesktop;
using test::TestWindow;

class X11LocateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        std::string error;
        m_desktop = openX11Desktop(m_server.display().c_str(), error);
        ASSERT_TRUE(m_desktop) << error;
        setDesktop(m_desktop.get());
        m_client = std::make_unique<TestClient>(m_server.display().c_str());
        ASSERT_TRUE(m_client->ok());
    }
    void TearDown() override {
        resetLocationState();
        resetGameWindow();
        setDesktop(nullptr);
    }

    Window create(const std::string& title, Rect rect) {
        TestWindow description;
        description.title = title;
        description.rect = rect;
        const Window w = m_client->create(description);
        EXPECT_NE(w, None);
        return w;
    }
    void setAtoms(Window w, const char* property, const std::vector<const char*>& names) {
        std::vector<Atom> atoms;
        for (const char* n : names)
            atoms.push_back(m_client->atom(n));
        XChangeProperty(m_client->display(), w, m_client->atom(property), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        XSync(m_client->display(), False);
    }

    TestDesktop m_server;
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<TestClient> m_client;
};

TEST_F(X11LocateTest, DialogsArePassedOverLikeTheDialogClass) {
    const Window normal = create("an ordinary window", {0, 0, 700, 600});
    const Window typed = create("a dialog by its type", {20, 20, 720, 620});
    setAtoms(typed, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    const Window transient = create("a dialog for another window", {40, 40, 740, 640});
    XSetTransientForHint(m_client->display(), transient, normal);
    XSync(m_client->display(), False);

    EXPECT_EQ(CandidateVerdict(normal), "candidate");
    EXPECT_EQ(CandidateVerdict(typed), "skip-list: #32770");
    EXPECT_EQ(CandidateVerdict(transient), "skip-list: #32770");
    std::vector<WindowId> list;
    EnumCandidateWindows(list);
    EXPECT_EQ(list, (std::vector<WindowId>{normal}));
    // The dialogs are in front, yet the search goes to the ordinary window.
    EXPECT_EQ(FindGameWindow(0, 0), normal);
}

TEST_F(X11LocateTest, BringingTheGameToTheFrontDoesNotWaitForTheWindowManager) {
    const Window game = create("Demo Slots - Chromium", {0, 0, 900, 700});
    ASSERT_NE(game, None);
    // A window manager that announces itself and takes the requests, but never carries them out.
    Display* d = m_client->display();
    const Window check = XCreateSimpleWindow(d, m_client->root(), 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = m_client->atom("_NET_SUPPORTING_WM_CHECK");
    for (Window w : {m_client->root(), check})
        XChangeProperty(d, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    setAtoms(m_client->root(), "_NET_SUPPORTED",
             {"_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK"});
    XSelectInput(d, m_client->root(), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    m_client->discardEvents();
    GameScreen screen;
    screen.Locate();
    ASSERT_EQ(screen.window(), game);

    const auto before = std::chrono::steady_clock::now();
    screen.BringGameToFront();
    const auto took = std::chrono::steady_clock::now() - before;
    // Waiting for the window manager would take it the whole second it is given.
    EXPECT_LT(took, std::chrono::milliseconds(500));

    // The request did go out.
    bool asked = false;
    for (int i = 0; i < 20 && !asked; ++i) {
        const auto event = m_client->nextEvent(game, ClientMessage, std::chrono::milliseconds(500));
        if (!event)
            break;
        asked = event->xclient.message_type == m_client->atom("_NET_ACTIVE_WINDOW") &&
                event->xclient.window == game;
    }
    EXPECT_TRUE(asked);
    EXPECT_FALSE(screen.IsGameForeground());
}

// The monitoring tick on a located game that does not change: the calls after the first find the
// window as it was grabbed and answer as before without grabbing, and a change made right after
// such a call is seen by the next one, whether the game's window draws it (free spins in place of
// the refill: the same screen, another answer) or another window comes over the game.
TEST_F(X11LocateTest, AStillGameIsNotGrabbedAgainYetTheNextChangeIsSeen) {
    const Image machine = readPngFile(SPW_SCREENSHOTS "/screen7-refill.png");
    const Image freeSpins = readPngFile(SPW_SCREENSHOTS "/screen7-freespins.png");
    ASSERT_FALSE(machine.empty());
    ASSERT_EQ(freeSpins.width(), machine.width());
    ASSERT_EQ(freeSpins.height(), machine.height());
    const Rect place{0, 0, machine.width(), machine.height()};
    struct Change {
        const char* what;
        bool insideGame; // drawn by a window inside the game's, else by one over it
        Image picture;   // grey when empty
        std::string actionsAfter;
    };
    const Change changes[] = {
        {"the game's window shows free spins", true, freeSpins, ".............X.........."},
        {"another window comes over the game", false, Image(), std::string(BlankActions)},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        test::startProgramAfresh();
        TestWindow shown;
        shown.title = "Demo Slots - Chromium";
        shown.rect = place;
        shown.picture = machine;
        const Window game = m_client->create(shown);
        ASSERT_NE(game, None);
        {
            GameScreen screen;
            bool located = false;
            for (int call = 0; call < 12 && !located; ++call)
                located = screen.Locate();
            ASSERT_TRUE(located);
            ASSERT_EQ(currentScreen(), 7);
            const std::string actions = screen.Step();
            ASSERT_EQ(actions, "..X..XX......X..........");
            // The lock's area settles and the watch begins within a few calls.
            const std::uint64_t before = locationState().unchangedCalls;
            for (int call = 0; call < 4 && locationState().unchangedCalls == before; ++call)
                EXPECT_EQ(screen.Step(), actions);
            ASSERT_EQ(locationState().unchangedCalls, before + 1);
            EXPECT_EQ(screen.Step(), actions);
            EXPECT_EQ(locationState().unchangedCalls, before + 2);
            EXPECT_EQ(currentScreen(), 7);

            TestWindow drawn;
            drawn.title = "changed";
            drawn.rect = place;
            drawn.picture = change.picture;
            if (change.insideGame)
                drawn.parent = game;
            const Window over = m_client->create(drawn);
            ASSERT_NE(over, None);
            EXPECT_EQ(screen.Step(), change.actionsAfter);
            EXPECT_EQ(locationState().unchangedCalls, before + 2);
            m_client->destroy(over);
        }
        m_client->destroy(game);
        test::endProgramRun();
    }
}

} // namespace
} // namespace spw
