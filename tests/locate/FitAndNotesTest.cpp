// Fitting a browser whose page has no window of its own (as on X11) by where its pixels show the
// game, and the notes location gives the status line when the game is not (fully) seen.

#include "tests/support/LocateFixture.h"

#include "locate/BrowserUpkeep.h"

#include <string>
#include <vector>

namespace spw {
namespace {

using Event = SimDesktop::InputEvent;

// The door screen's origin and the home icon's centre on the game's page.
constexpr Point DoorOnPage{360, 230};
constexpr Point HomeIconOnPage{823, 41};
const std::string MoveNote = "Move the game's window fully onto the screen";

class FitTest : public test::LocateTest {
protected:
    // A browser window of the X11 kind whose page starts `pageTop` rows below the window's top and
    // 4 columns in, showing the door screen and, unless left out, the portal's home icon.
    WindowId addGame(Rect rect, int pageTop, bool homeIcon = true,
                     const std::string& className = "Chromium") {
        const WindowId w = addBrowser(rect, className);
        sim.setTitle(w, "Demo Slots - Chromium");
        putAt(171, {4 + DoorOnPage.x, pageTop + DoorOnPage.y}, 0, w);
        if (homeIcon)
            putAt(HomeIconId, {4 + HomeIconOnPage.x, pageTop + HomeIconOnPage.y}, 0, w);
        sim.raise(w);
        return w;
    }
    void locateTimes(int calls) {
        for (int i = 0; i < calls; ++i) {
            screen->Locate();
            sim.advance(100);
        }
    }
    std::vector<Size> resizes() const {
        std::vector<Size> sizes;
        for (const Event& e : sim.inputLog())
            if (e.kind == Event::Kind::Resize)
                sizes.push_back(e.size);
        return sizes;
    }
};

TEST_F(FitTest, GameAreaFollowsEachScreensPlaceOnThePage) {
    // Screens 7 and 8 share their origin; the door's lies further in.
    EXPECT_EQ(GameAreaAt({154, 119}, 7), (Rect{4, 91, 852, 691}));
    EXPECT_EQ(GameAreaAt({154, 119}, 8), (Rect{4, 91, 852, 691}));
    EXPECT_EQ(GameAreaAt({364, 321}, 9), (Rect{4, 91, 852, 691}));
    EXPECT_EQ(GameAreaAt({444, 411}, 10), (Rect{4, 91, 852, 691}));
    EXPECT_EQ(GameAreaAt({364, 321}, 0), Rect{});
}

TEST_F(FitTest, WindowFitsTheGameAreaWithinTheScreen) {
    struct Case {
        const char* name;
        Rect window;
        Size screen;
        Rect expected;
    };
    const Rect area{4, 91, 852, 691};
    const Case cases[] = {
        {"fits already", {10, 10, 866, 711}, {1280, 1024}, {10, 10, 866, 711}},
        {"too low: the bottom cut", {10, 10, 866, 650}, {1280, 1024}, {10, 10, 866, 701}},
        {"too narrow", {10, 10, 800, 711}, {1280, 1024}, {10, 10, 862, 711}},
        {"left part off the screen", {-200, 10, 656, 711}, {1280, 1024}, {0, 10, 856, 711}},
        {"grows off the bottom, so moves up",
         {0, 700, 856, 1000},
         {1280, 1024},
         {0, 333, 856, 1024}},
        {"user made it larger: kept", {0, 0, 1200, 900}, {1280, 1024}, {0, 0, 1200, 900}},
        {"larger but too low: only the height grows",
         {0, 0, 1200, 650},
         {1280, 1024},
         {0, 0, 1200, 691}},
        {"never past the screen", {0, 0, 700, 500}, {800, 600}, {0, 0, 800, 600}},
        {"larger than the screen: the game area onto it",
         {-500, 0, 1500, 700},
         {1280, 1024},
         {-4, 0, 1996, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedWindowRect(c.window, area, c.screen), c.expected) << c.name;
}

TEST_F(FitTest, BrowserWithTheBottomCutIsFittedOncePerAdoption) {
    // An infobar pushes the page down: 91 rows above it, the window 650 high, so the game's
    // bottom 41 rows are cut.
    sim.destroyWindow(browser);
    const WindowId game = addGame({100, 100, 956, 750}, 91);
    freshStart();
    locateTimes(8);
    EXPECT_EQ(sim.windowRect(game), (Rect{100, 100, 956, 791}));
    EXPECT_EQ(resizes(), (std::vector<Size>{{856, 691}}));

    // The user makes it smaller again: it stays so while the window is held.
    sim.setWindowRect(game, {100, 100, 956, 750});
    locateTimes(20);
    EXPECT_EQ(resizes().size(), 1u);
    EXPECT_EQ(sim.windowRect(game), (Rect{100, 100, 956, 750}));
}

TEST_F(FitTest, GrowsOnlyWhereTheGameIsCut) {
    // Taller than needed (the user made it so) but cut on the right: only the width grows.
    sim.destroyWindow(browser);
    const WindowId game = addGame({100, 50, 950, 1000}, 91);
    freshStart();
    locateTimes(8);
    EXPECT_EQ(sim.windowRect(game), (Rect{100, 50, 952, 1000}));
}

TEST_F(FitTest, WindowPartlyOffTheScreenIsBroughtOnAndTheNoteGoes) {
    sim.destroyWindow(browser);
    const WindowId game = addGame({-200, 100, 656, 791}, 91);
    freshStart();
    // Located once: the game's left part is off the screen, and the status says so.
    ASSERT_NE(locateWithin(6), 0);
    EXPECT_EQ(locationNote(), MoveNote);
    screen->Locate();
    EXPECT_EQ(sim.windowRect(game), (Rect{0, 100, 856, 791}));
    EXPECT_TRUE(resizes().empty());
    EXPECT_TRUE(screen->Locate());
    EXPECT_EQ(locationNote(), "");
}

TEST_F(FitTest, GameOffTheScreenThatCannotBeFittedIsNoted) {
    // A window of another program is never touched.
    sim.destroyWindow(browser);
    const WindowId game = addGame({-200, 100, 656, 791}, 91, true, "Xpdf");
    freshStart();
    ASSERT_NE(locateWithin(6), 0);
    locateTimes(10);
    EXPECT_TRUE(screen->IsLocated());
    EXPECT_EQ(sim.windowRect(game), (Rect{-200, 100, 656, 791}));
    EXPECT_EQ(locationNote(), MoveNote);
    // The user moves it onto the screen.
    sim.moveWindow(game, {0, 100});
    screen->Locate();
    EXPECT_EQ(locationNote(), "");
}

TEST_F(FitTest, AWindowWiderThanThePageIsFittedWithoutTheHomeIconInView) {
    // 40 columns wider than the page: the home icon lies left of the strip along the right edge
    // where it is looked for. The anchor alone places the game: the window comes onto the screen
    // and grows to the game's height.
    sim.destroyWindow(browser);
    const WindowId game = addGame({-200, 100, 696, 750}, 91, true);
    freshStart();
    ASSERT_NE(locateWithin(6), 0);
    screen->Locate();
    EXPECT_EQ(sim.windowRect(game), (Rect{0, 100, 896, 791}));
    EXPECT_TRUE(screen->Locate());
    EXPECT_EQ(locationNote(), "");
}

TEST_F(FitTest, WindowOffTheScreenWithNothingFoundInItIsNoted) {
    // The door's anchor lies in the part off the screen: nothing is ever found.
    sim.destroyWindow(browser);
    addGame({-600, 100, 256, 791}, 91);
    freshStart();
    locateTimes(5);
    EXPECT_EQ(locationNote(), "");
    locateTimes(1);
    EXPECT_EQ(locationNote(), MoveNote);
}

class NotesTest : public test::LocateTest {};

TEST_F(NotesTest, SecondWindowInFrontIsNamedUntilTheGameComesToTheFront) {
    putAt(220, {250, 200});
    sim.setTitle(browser, "Demo Slots | screen 2 - Chromium");
    SimDesktop::WindowDescription blank;
    blank.title = "about:blank - Chromium";
    blank.className = "Chromium";
    blank.rect = {1100, 100, 1900, 800};
    const WindowId other = sim.addWindow(blank);

    // A plain search first; after a whole cycle in the one window, its grab is diagnosed and the
    // window named.
    for (int call = 1; call <= 5; ++call) {
        EXPECT_FALSE(screen->Locate());
        EXPECT_EQ(locationNote(), "") << call;
    }
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(screen->window(), other);
    EXPECT_EQ(locationNote(), "No game found in about:blank - Chromium");
    EXPECT_EQ(locationNoteDetail(), "In about:blank - Chromium, the game is not in this window.");

    sim.raise(browser);
    EXPECT_NE(locateWithin(6), 0);
    EXPECT_EQ(locationNote(), "");

    // Once the game was seen, another window searched is named at once.
    sim.raise(other);
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(screen->window(), other);
    EXPECT_EQ(locationNote(), "Searching in about:blank - Chromium");
}

TEST_F(NotesTest, LongTitlesAreCutAtAWord) {
    sim.setTitle(browser, "The quick brown fox jumps over the lazy dog again and again - Chromium");
    for (int call = 0; call < 6; ++call)
        screen->Locate();
    EXPECT_EQ(locationNote(), "No game found in The quick brown fox jumps over the lazy...");

    sim.setTitle(browser, std::string(30, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9" + std::string(30, 'y'));
    // The title is read again when the grab is diagnosed again.
    test::fill(sim.description(browser).picture, {0, 0, 9, 9}, makePixel(1, 2, 3));
    sim.advance(DiagnosisLongestIntervalMs);
    screen->Locate();
    EXPECT_EQ(locationNote(), "No game found in " + std::string(30, 'x') +
                                  "\xc3\xa9\xc3\xa9\xc3\xa9" + std::string(7, 'y') + "...");
}

TEST_F(NotesTest, AWholeCycleWithoutTheGameGetsItsGrabDiagnosedNowAndThen) {
    // The anchor cut by the window's right edge: 12 of its 19 columns in view.
    Image& page = sim.description(browser).picture;
    test::paste(page, bitmap(220), page.width() - 12, 200);
    for (int call = 1; call <= 5; ++call) {
        EXPECT_FALSE(screen->Locate());
        EXPECT_EQ(locationNote(), "") << call;
    }
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(locationNote(), "Game cut off at an edge");
    EXPECT_EQ(locationNoteDetail(),
              "In Game portal, part of the game is outside the window or off the screen.");

    // The page changes: the verdict stands until the next diagnosis is due, at least a few seconds
    // later and the longer the slower the diagnosis was.
    test::fill(page, {page.width() - 12, 190, page.width() - 1, 230}, makePixel(40, 40, 40));
    sim.advance(DiagnosisIntervalMs - 100);
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(locationNote(), "Game cut off at an edge");
    sim.advance(DiagnosisLongestIntervalMs);
    EXPECT_FALSE(screen->Locate());
    EXPECT_EQ(locationNote(), "No game found in Game portal");

    // The page set right: found, and the note and its sentence go.
    putAt(220, {250, 200});
    EXPECT_NE(locateWithin(6), 0);
    EXPECT_EQ(locationNote(), "");
    EXPECT_EQ(locationNoteDetail(), "");
}

} // namespace
} // namespace spw
