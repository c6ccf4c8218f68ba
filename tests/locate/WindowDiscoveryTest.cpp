#include "locate/WindowDiscovery.h"

#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

class WindowDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        resetGameWindow();
        setMainWindowHandle(0);
    }
    void TearDown() override {
        resetGameWindow();
        setMainWindowHandle(0);
        setDesktop(nullptr);
    }

    WindowId window(const std::string& title, const std::string& className, Rect rect,
                    WindowType type = WindowType::Normal) {
        SimDesktop::WindowDescription description;
        description.title = title;
        description.className = className;
        description.rect = rect;
        description.type = type;
        return sim.addWindow(description);
    }
    WindowId browser(Rect rect = {100, 100, 1100, 900}) {
        return window("Game portal", "Chrome_WidgetWin_1", rect);
    }

    SimDesktop sim{{1920, 1080}};
};

TEST_F(WindowDiscoveryTest, CandidateRules) {
    struct Case {
        const char* name;
        std::string title;
        std::string className;
        Rect rect;
        WindowType type;
        bool visible;
        bool minimised;
        std::string verdict;
    };
    const std::string tooLong(260, 'x');
    const std::vector<Case> cases = {
        {"just large enough",
         "t",
         "Browser",
         {0, 0, 451, 401},
         WindowType::Normal,
         true,
         false,
         "candidate"},
        {"450 wide",
         "t",
         "Browser",
         {0, 0, 450, 800},
         WindowType::Normal,
         true,
         false,
         "too small"},
        {"400 high",
         "t",
         "Browser",
         {0, 0, 800, 400},
         WindowType::Normal,
         true,
         false,
         "too small"},
        {"hidden", "t", "Browser", {0, 0, 800, 800}, WindowType::Normal, false, false, "hidden"},
        {"minimised",
         "t",
         "Browser",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         true,
         "minimised"},
        {"no title", "", "Browser", {0, 0, 800, 800}, WindowType::Normal, true, false, "no title"},
        {"fragment inside a class",
         "t",
         "MyButtonHost",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "skip-list: Button"},
        {"fragment at the end",
         "t",
         "AppQt5QWindow",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "skip-list: Qt5QWindow"},
        {"skip list is case-sensitive",
         "t",
         "mybuttonhost",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "candidate"},
        {"dialog box class",
         "t",
         "#32770",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "skip-list: #32770"},
        {"fragment past the class buffer",
         "t",
         std::string(99, 'c') + "Button",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "candidate"},
        {"store in the title",
         "Apps - Microsoft Store - x",
         "Chrome_WidgetWin_1",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "skip-list: Microsoft Store"},
        {"store past the title buffer",
         tooLong + "Microsoft Store",
         "Browser",
         {0, 0, 800, 800},
         WindowType::Normal,
         true,
         false,
         "candidate"},
        {"dock",
         "Panel",
         "Tint2",
         {0, 0, 1920, 1080},
         WindowType::Dock,
         true,
         false,
         "shell window (dock)"},
        {"desktop",
         "Desktop",
         "Pcmanfm",
         {0, 0, 1920, 1080},
         WindowType::Desktop,
         true,
         false,
         "shell window (desktop)"},
        {"notification",
         "Note",
         "Dunst",
         {0, 0, 800, 800},
         WindowType::Notification,
         true,
         false,
         "shell window (notification)"},
        // A dialog is what the skip list's dialog class names.
        {"dialog type",
         "t",
         "Browser",
         {0, 0, 800, 800},
         WindowType::Dialog,
         true,
         false,
         "skip-list: #32770"},
    };
    for (const Case& c : cases) {
        SimDesktop::WindowDescription description;
        description.title = c.title;
        description.className = c.className;
        description.rect = c.rect;
        description.type = c.type;
        description.visible = c.visible;
        description.minimised = c.minimised;
        const WindowId id = sim.addWindow(description);
        EXPECT_EQ(CandidateVerdict(id), c.verdict) << c.name;
        std::vector<WindowId> list;
        EnumCandidateWindows(list);
        const bool listed = !list.empty() && list.front() == id;
        EXPECT_EQ(listed, c.verdict == "candidate") << c.name;
        sim.destroyWindow(id);
    }
    EXPECT_EQ(CandidateVerdict(0x9999), "gone");
}

TEST_F(WindowDiscoveryTest, CandidateListKeepsTheDesktopOrder) {
    const WindowId back = browser();
    window("Tiny", "Tool", {0, 0, 200, 200});
    const WindowId middle = window("Editor", "Editor", {0, 0, 900, 700});
    window("Panel", "Panel", {0, 0, 1920, 40}, WindowType::Dock);
    const WindowId front = window("Terminal", "XTerm", {0, 0, 600, 500});
    std::vector<WindowId> list{42};
    EXPECT_EQ(EnumCandidateWindows(list), 3);
    EXPECT_EQ(list, (std::vector<WindowId>{front, middle, back}));
}

TEST_F(WindowDiscoveryTest, FrontmostCandidateOnTrialButNeverTheProgramsOwnWindow) {
    EXPECT_EQ(FindGameWindow(0, 0), 0u);
    const WindowId game = browser();
    const WindowId own = window("Spinwright", "Spinwright", {0, 0, 900, 700});
    EXPECT_EQ(FindGameWindow(0, 0), own);
    setMainWindowHandle(own);
    EXPECT_EQ(CandidateVerdict(own), "own window");
    EXPECT_EQ(FindGameWindow(0, 0), game);
    // On trial only: nothing is adopted before a location.
    EXPECT_EQ(gameWindow(), 0u);
}

TEST_F(WindowDiscoveryTest, AdoptsOnlyWhenTheOriginIsUncovered) {
    const WindowId game = browser({100, 100, 1100, 900});
    // A small window (no candidate itself) lies over the game at (300, 250) on the screen.
    const WindowId cover = window("Note", "Sticky", {350, 300, 450, 380});
    struct Case {
        const char* name;
        Point origin;
        WindowId expected;
    };
    const Case cases[] = {
        {"origin uncovered", {100, 100}, game},
        {"origin under the other window", {300, 250}, 0},
    };
    for (const Case& c : cases) {
        resetGameWindow();
        EXPECT_EQ(FindGameWindow(c.origin.x, c.origin.y), c.expected) << c.name;
        EXPECT_EQ(gameWindow(), c.expected) << c.name;
    }
    // A child window of the game at the origin is still the game's own pixel.
    SimDesktop::WindowDescription page;
    page.className = "Page";
    page.rect = {110, 180, 1090, 890};
    page.parent = game;
    sim.addWindow(page);
    sim.destroyWindow(cover);
    resetGameWindow();
    EXPECT_EQ(FindGameWindow(300, 250), game);
    EXPECT_EQ(gameWindow(), game);
}

TEST_F(WindowDiscoveryTest, AdoptedWindowIsHeldUntilItGoes) {
    const WindowId game = browser();
    ASSERT_EQ(FindGameWindow(200, 200), game);
    // Held even behind another, larger candidate.
    const WindowId other = window("Editor", "Editor", {0, 0, 1500, 1000});
    EXPECT_EQ(FindGameWindow(200, 200), game);
    EXPECT_EQ(FindGameWindow(0, 0), game);

    // Minimised: with an origin known the stale cache is dropped and the call fails ...
    sim.setMinimised(game, true);
    EXPECT_EQ(FindGameWindow(200, 200), 0u);
    EXPECT_EQ(gameWindow(), 0u);
    // ... and the next call, without an origin, starts afresh with the frontmost candidate.
    EXPECT_EQ(FindGameWindow(0, 0), other);

    // A window that is destroyed goes the same way.
    sim.setMinimised(game, false);
    sim.raise(game);
    ASSERT_EQ(FindGameWindow(200, 200), game);
    sim.destroyWindow(game);
    EXPECT_EQ(FindGameWindow(200, 200), 0u);
    EXPECT_EQ(gameWindow(), 0u);
    EXPECT_EQ(FindGameWindow(0, 0), other);
}

TEST_F(WindowDiscoveryTest, ChildSearches) {
    const WindowId top = browser();
    const auto child = [&](WindowId parent, const std::string& title, const std::string& cls) {
        SimDesktop::WindowDescription description;
        description.title = title;
        description.className = cls;
        description.rect = {110, 110, 300, 300};
        description.parent = parent;
        return sim.addWindow(description);
    };
    const WindowId frame = child(top, "", "Intermediate D3D Window");
    const WindowId edge = child(frame, "Start - MICROSOFT edge tab", "Chrome_RenderWidgetHostHWND");
    EXPECT_EQ(FindChildByTitle(top, "Microsoft Edge", false), edge);
    EXPECT_EQ(FindChildByTitle(top, "Microsoft Edge", true), 0u);
    EXPECT_EQ(FindChildByClass(top, "renderwidgethost", false), edge);
    EXPECT_EQ(FindChildByClass(top, "D3D", true), frame);
    EXPECT_EQ(FindChildByTitle(edge, "Microsoft Edge", false), 0u); // descendants only

    struct Case {
        const char* name;
        std::vector<std::string> include, exclude;
        WindowId expected;
    };
    const WindowId later = child(top, "Settings - Microsoft Edge", "Chrome_WidgetWin_2");
    const Case cases[] = {
        {"first in the desktop's order", {"edge"}, {}, later},
        {"all includes needed", {"edge", "start"}, {}, edge},
        {"excludes pass over a window", {"edge"}, {"settings"}, edge},
        {"nothing left", {"edge"}, {"settings", "tab"}, 0},
    };
    for (const Case& c : cases) {
        ChildWindowQuery query{c.include, c.exclude, false, 0x77};
        EXPECT_EQ(FindChildWindow(top, ChildText::Title, query), c.expected) << c.name;
        EXPECT_EQ(query.result, c.expected) << c.name;
    }
}

TEST_F(WindowDiscoveryTest, RootWindowAndScreenPoints) {
    const WindowId top = browser({100, 50, 1100, 900});
    SimDesktop::WindowDescription description;
    description.rect = {120, 80, 400, 400};
    description.parent = top;
    const WindowId child = sim.addWindow(description);
    description.parent = child;
    const WindowId grandchild = sim.addWindow(description);
    EXPECT_EQ(RootWindow(top), top);
    EXPECT_EQ(RootWindow(grandchild), top);
    EXPECT_EQ(RootWindow(0), 0u);
    EXPECT_EQ(RootWindow(sim.desktopWindow()), sim.desktopWindow());
    EXPECT_EQ(WindowPointToScreen(top, 7, 9), (Point{107, 59}));
}

TEST_F(WindowDiscoveryTest, X11ClassesCountAsTheBrowsersTheyAre) {
    EXPECT_EQ(EquivalentClassName("Chromium"), "Chrome_WidgetWin_1");
    EXPECT_EQ(EquivalentClassName("Google-chrome"), "Chrome_WidgetWin_1");
    EXPECT_EQ(EquivalentClassName("firefox"), "MozillaWindowClass");
    EXPECT_EQ(EquivalentClassName("Navigator"), "MozillaWindowClass");
    EXPECT_EQ(EquivalentClassName("XTerm"), "XTerm");
    EXPECT_EQ(EquivalentClassName("Chromium-like"), "Chromium-like");
}

} // namespace
} // namespace spw
