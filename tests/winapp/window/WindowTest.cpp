// The Win32 main window under Wine (label win32): drawn as the Qt window draws the same state,
// hidden in the tray and back, a message box shown and closed, and its commands reaching the
// presentation core. The window runs in this process on a game of the test's (WindowScene.h);
// the whole program is win32_program_minute's.
//
// SPW_QT_WINDOW_PICTURES names the folder of the Qt window's pictures (spinwright-windowshot);
// the picture comparison needs it and fails without it.

#include <gtest/gtest.h>

#include "game/RankPicture.h"
#include "platform/WindowsText.h"
#include "platform/win32/Win32Desktop.h"
#include "present/BuildInfo.h"
#include "present/SupportCommands.h"
#include "present/TextSlots.h"
#include "resources/ResourceStore.h"
#include "tests/winapp/window/WindowScene.h"
#include "tools/common/PngFile.h"
#include "winapp/MainWindow.h"
#include "winapp/dialogs/Dialogs.h"
#include "winapp/resource.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace spw::test {
namespace {

using win::MainWindow;

// Handles the thread's messages as the window's loop does, until `done` or the time is up.
bool pumpUntil(MainWindow& window, const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            window.dispatch(message);
        Sleep(5);
    }
    return true;
}
void pumpFor(MainWindow& window, DWORD milliseconds) {
    pumpUntil(
        window, [] { return false; }, milliseconds);
}

// Watches for a window of this thread while a modal loop runs (a thread timer ticks in every
// loop): when it shows, `seen` runs on it.
class WhenShown {
public:
    WhenShown(std::wstring title, std::function<void(HWND)> seen,
              const wchar_t* className = nullptr)
        : m_title(std::move(title)), m_class(className ? className : L""), m_seen(std::move(seen)) {
        s_active = this;
        m_timer = SetTimer(nullptr, 0, 50, tick);
    }
    ~WhenShown() {
        KillTimer(nullptr, m_timer);
        s_active = nullptr;
    }
    bool seen() const { return m_done; }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        WhenShown* self = s_active;
        if (self == nullptr || self->m_done)
            return;
        HWND window = FindWindowW(self->m_class.empty() ? nullptr : self->m_class.c_str(),
                                  self->m_title.c_str());
        if (window == nullptr || !IsWindowVisible(window))
            return;
        self->m_done = true;
        self->m_seen(window);
    }
    static inline WhenShown* s_active = nullptr;
    std::wstring m_title;
    std::wstring m_class;
    std::function<void(HWND)> m_seen;
    UINT_PTR m_timer = 0;
    bool m_done = false;
};

// Every text the window's controls show, joined.
std::string childTexts(HWND window) {
    std::string texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t text[512] = {};
            GetWindowTextW(child, text, 512);
            *reinterpret_cast<std::string*>(data) += toUtf8(text) + "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the screen shows of the window's client area.
Image clientPicture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Image picture;
    desktop().grabScreen(
        {origin.x, origin.y, origin.x + client.right - 1, origin.y + client.bottom - 1}, picture);
    return picture;
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop = openWin32Desktop({.messageBoxes = false});
        setDesktop(m_desktop.get());
        setRankImageFile("");
        std::error_code error;
        m_folder = std::filesystem::temp_directory_path(error) /
                   ("spw-window-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(m_folder, error);
        setAddressOpener([this](const std::string& address) { m_opened.push_back(address); });
        // The pointer rests away from the window, so no button shows its hover look.
        m_desktop->setCursorPos({1200, 1000});
    }
    void TearDown() override {
        m_window.reset();
        setAddressOpener({});
        setDesktop(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string settingsFile() const { return (m_folder / "Corvell.ini").string(); }

    // The window on the scene's game, shown at (40, 40); `settings` is the settings file's text.
    MainWindow& open(const std::string& settings = "[GENERAL]\nAlwaysOnTop:=0\n") {
        std::ofstream(settingsFile(), std::ios::binary) << settings;
        auto game = std::make_unique<SceneGame>();
        m_game = game.get();
        m_gameGone = false;
        game->gone = &m_gameGone;
        win::MainWindowOptions options;
        options.core.settingsPath = settingsFile();
        m_window = std::make_unique<MainWindow>(std::move(game), options);
        EXPECT_TRUE(m_window->create());
        SetWindowPos(m_window->handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        m_window->show();
        pumpFor(*m_window, 300);
        return *m_window;
    }

    std::unique_ptr<Win32Desktop> m_desktop;
    std::filesystem::path m_folder;
    std::unique_ptr<MainWindow> m_window;
    SceneGame* m_game = nullptr;
    bool m_gameGone = false;
    std::vector<std::string> m_opened;
};

// --- drawn as the Qt window draws the same state ----------------------------------------------

// How many pixels of a rectangle differ by more than a little in some channel.
long differing(const Image& a, const Image& b, const Rect& r) {
    long count = 0;
    for (int y = std::max(0, r.top); y < std::min({r.bottom, a.height(), b.height()}); ++y)
        for (int x = std::max(0, r.left); x < std::min({r.right, a.width(), b.width()}); ++x) {
            const Pixel p = a.pixel(x, y);
            const Pixel q = b.pixel(x, y);
            if (std::abs(pixelRed(p) - pixelRed(q)) > 24 ||
                std::abs(pixelGreen(p) - pixelGreen(q)) > 24 ||
                std::abs(pixelBlue(p) - pixelBlue(q)) > 24)
                ++count;
        }
    return count;
}

// The ink of a text slot: the pixels that differ clearly from the bare skin beneath, and how far
// they reach to the left and right.
struct Ink {
    long pixels = 0;
    int left = 1 << 20;
    int right = -1;
};
Ink inkIn(const Image& shown, const Image& bare, const Rect& r) {
    Ink ink;
    for (int y = std::max(0, r.top); y < std::min(r.bottom + 4, shown.height()); ++y)
        for (int x = std::max(0, r.left); x < std::min(r.right, shown.width()); ++x) {
            const Pixel p = shown.pixel(x, y);
            const Pixel q = bare.pixel(x, y);
            if (std::abs(pixelRed(p) - pixelRed(q)) + std::abs(pixelGreen(p) - pixelGreen(q)) +
                    std::abs(pixelBlue(p) - pixelBlue(q)) >
                150) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    return ink;
}

Rect moved(const Rect& r, int dy) {
    return {r.left, r.top + dy, r.right, r.bottom + dy};
}

// Compares the window's client area with the Qt window's picture of the same state, region by
// region: the skin around everything, each button, the panel, and each text slot by its ink.
void expectDrawnAsQt(const Image& shown, const Image& qt, MainWindow& window, bool collapsed) {
    ASSERT_EQ(shown.width(), qt.width());
    ASSERT_EQ(shown.height(), qt.height());
    const int dy = collapsed ? -COLLAPSE_DELTA : 0;
    const Image& skinBitmap = *ResourceStore::bitmap(SkinBitmapId);
    const Image bare = skinBitmap.crop({0, collapsed ? COLLAPSE_DELTA : 0, shown.width() - 1,
                                        (collapsed ? COLLAPSE_DELTA : 0) + shown.height() - 1});

    std::vector<Rect> elsewhere;
    const auto button = [&](const char* name, Point at) {
        const Rect r =
            moved({at.x, at.y, at.x + MainButtonSize.width, at.y + MainButtonSize.height}, dy);
        elsewhere.push_back(r);
        EXPECT_LE(differing(shown, qt, r), 20) << name << " button";
    };
    button("Show Hint", ShowHintPlace);
    button("Play Hint", PlayHintPlace);
    button("AutoPlay", AutoPlayPlace);
    button("Collapse", CollapsePlace);
    if (!collapsed) {
        elsewhere.push_back(PanelPlace);
        EXPECT_LE(differing(shown, qt, PanelPlace), 40) << "the display panel";
    }
    for (unsigned slot = 0; slot < TextSlots::Count; ++slot) {
        const Rect r = window.slots().rect(slot);
        // Collapsed, the statistics lie above the client area: only the status strip shows.
        if (r.top < 0)
            continue;
        elsewhere.push_back({r.left, r.top, r.right, r.bottom + 4});
        const Ink mine = inkIn(shown, bare, r);
        const Ink theirs = inkIn(qt, bare, r);
        if (SceneTexts[slot][0] == '\0') {
            EXPECT_EQ(mine.pixels, 0) << "slot " << slot << " should be empty";
            continue;
        }
        EXPECT_GT(theirs.pixels, 20) << "slot " << slot << " in the Qt picture";
        EXPECT_GT(mine.pixels, theirs.pixels / 2)
            << "slot " << slot << " ('" << SceneTexts[slot] << "') shows too little";
        EXPECT_LT(mine.pixels, theirs.pixels * 2) << "slot " << slot;
        EXPECT_NEAR(mine.left, theirs.left, 3) << "slot " << slot << " starts elsewhere";
        EXPECT_NEAR(mine.right - mine.left, theirs.right - theirs.left,
                    (theirs.right - theirs.left) / 4 + 2)
            << "slot " << slot << " is of another width";
    }
    // The skin everywhere else.
    long skin = 0;
    long skinPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const Point p{x, y};
            if (std::any_of(elsewhere.begin(), elsewhere.end(),
                            [&](const Rect& r) { return r.contains(p); }))
                continue;
            ++skinPixels;
            skin += differing(shown, qt, {x, y, x + 1, y + 1});
        }
    EXPECT_LE(skin, skinPixels / 200) << "the skin";
}

std::string qtPicture(const char* name) {
    const char* folder = std::getenv("SPW_QT_WINDOW_PICTURES");
    return folder != nullptr && *folder ? std::string(folder) + "\\" + name : std::string();
}

TEST_F(Win32Window, IsDrawnAsTheQtWindowExpandedAndCollapsed) {
    const std::string expandedFile = qtPicture("expanded.png");
    ASSERT_FALSE(expandedFile.empty()) << "SPW_QT_WINDOW_PICTURES is not set";
    std::string error;
    const Image qtExpanded = readPngFile(expandedFile, error);
    ASSERT_FALSE(qtExpanded.empty()) << error;
    const Image qtCollapsed = readPngFile(qtPicture("collapsed.png"), error);
    ASSERT_FALSE(qtCollapsed.empty()) << error;

    MainWindow& window = open();
    showScenePanel(window.core());
    for (unsigned slot = 0; slot < TextSlots::Count; ++slot)
        window.setSlotText(slot, SceneTexts[slot]);
    pumpFor(window, 700);
    const Image expanded = clientPicture(window.handle());
    {
        SCOPED_TRACE("expanded");
        expectDrawnAsQt(expanded, qtExpanded, window, false);
    }

    SendMessageW(window.control(IDC_COLLAPSE), BM_CLICK, 0, 0);
    pumpFor(window, 500);
    const Image collapsed = clientPicture(window.handle());
    {
        SCOPED_TRACE("collapsed");
        expectDrawnAsQt(collapsed, qtCollapsed, window, true);
    }
    if (const char* keep = std::getenv("SPW_WINDOW_PICTURES_OUT"); keep && *keep) {
        writePngFile(expanded, std::string(keep) + "\\win32-expanded.png");
        writePngFile(collapsed, std::string(keep) + "\\win32-collapsed.png");
    }
}

// --- collapse, buttons and the tray ------------------------------------------------------------

TEST_F(Win32Window, CollapsesToItsButtonRowAndBack) {
    MainWindow& window = open();
    RECT before;
    GetWindowRect(window.handle(), &before);
    SendMessageW(window.control(IDC_COLLAPSE), BM_CLICK, 0, 0);
    pumpFor(window, 200);
    RECT collapsed;
    GetWindowRect(window.handle(), &collapsed);
    EXPECT_EQ(collapsed.bottom - collapsed.top, before.bottom - before.top - COLLAPSE_DELTA);
    EXPECT_FALSE(IsWindowVisible(window.control(IDC_DISPLAY_PANEL)));
    EXPECT_FALSE(IsWindowEnabled(window.control(IDC_SHOW_HINT)));
    EXPECT_TRUE(IsWindowEnabled(window.control(IDC_PLAY_HINT)));

    // AutoPlay while collapsed, then off again: Show Hint stays disabled until the window expands.
    SendMessageW(window.control(IDC_AUTOPLAY), BM_CLICK, 0, 0);
    EXPECT_TRUE(window.core().autoPlayOn());
    EXPECT_FALSE(IsWindowEnabled(window.control(IDC_PLAY_HINT)));
    SendMessageW(window.control(IDC_AUTOPLAY), BM_CLICK, 0, 0);
    EXPECT_FALSE(window.core().autoPlayOn());
    EXPECT_FALSE(IsWindowEnabled(window.control(IDC_SHOW_HINT)));

    SendMessageW(window.control(IDC_COLLAPSE), BM_CLICK, 0, 0);
    pumpFor(window, 200);
    RECT after;
    GetWindowRect(window.handle(), &after);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_TRUE(IsWindowVisible(window.control(IDC_DISPLAY_PANEL)));
    EXPECT_TRUE(IsWindowEnabled(window.control(IDC_SHOW_HINT)));
    RECT button;
    GetWindowRect(window.control(IDC_AUTOPLAY), &button);
    MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, AutoPlayPlace.x);
    EXPECT_EQ(button.top, AutoPlayPlace.y);
}

TEST_F(Win32Window, MinimisedHidesInTheTrayAndComesBack) {
    MainWindow& window = open("[GENERAL]\nMinimizeToTray:=1\nAlwaysOnTop:=0\n");
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(pumpUntil(
        window, [&] { return window.trayIconShown() && !IsWindowVisible(window.handle()); }, 3000))
        << "the window did not go to the tray";

    // A double click on the icon, as the shell reports it: the window is back, the icon gone.
    SendMessageW(window.handle(), win::TrayIcon::TrayCallbackMessage, win::TrayIcon::IconId,
                 WM_LBUTTONDBLCLK);
    pumpFor(window, 200);
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(IsIconic(window.handle()));
    EXPECT_FALSE(window.trayIconShown());

    // Again, and back through the tray menu's Restore; clicks on another icon id are not ours.
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(pumpUntil(
        window, [&] { return window.trayIconShown(); }, 3000));
    SendMessageW(window.handle(), win::TrayIcon::TrayCallbackMessage, 7, WM_LBUTTONDBLCLK);
    pumpFor(window, 100);
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    SendMessageW(window.handle(), WM_COMMAND, ID_TRAY_RESTORE, 0);
    pumpFor(window, 200);
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(window.trayIconShown());
}

TEST_F(Win32Window, WithoutMinimiseToTrayMinimisingMakesNoTrayIcon) {
    MainWindow& window = open("[GENERAL]\nMinimizeToTray:=0\nAlwaysOnTop:=0\n");
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pumpFor(window, 600);
    EXPECT_TRUE(IsIconic(window.handle()));
    EXPECT_FALSE(window.trayIconShown());
}

// --- a message box, the menu commands, the end ---------------------------------------------------

TEST_F(Win32Window, AWarningShowsOverTheWindowUntilClosed) {
    MainWindow& window = open();
    std::string shownText;
    HWND owner = nullptr;
    {
        WhenShown box(L"Spinwright", [&](HWND shown) {
            shownText = childTexts(shown);
            owner = GetWindow(shown, GW_OWNER);
            PostMessageW(shown, WM_COMMAND, IDOK, 0);
        });
        window.showWarning("The template pack was refused.");
        EXPECT_TRUE(box.seen());
    }
    EXPECT_NE(shownText.find("The template pack was refused."), std::string::npos) << shownText;
    EXPECT_EQ(owner, window.handle());
    EXPECT_FALSE(window.ended());
}

TEST_F(Win32Window, AnEndRequestClosesAnOpenMessageBoxAndEndsTheWindow) {
    MainWindow& window = open();
    // AutoPlay runs when the end is asked for: it stops first.
    SendMessageW(window.control(IDC_AUTOPLAY), BM_CLICK, 0, 0);
    ASSERT_TRUE(window.core().autoPlayOn());
    bool playingWhenAsked = false;
    {
        WhenShown box(L"Spinwright", [&](HWND) {
            playingWhenAsked = window.core().autoPlayOn();
            window.endOnRequest();
        });
        window.showWarning("A message nobody answers.");
        EXPECT_TRUE(box.seen());
    }
    EXPECT_TRUE(playingWhenAsked);
    EXPECT_FALSE(window.core().autoPlayOn());
    EXPECT_TRUE(pumpUntil(
        window, [&] { return window.ended(); }, 2000));
    EXPECT_FALSE(IsWindow(window.handle()));
}

TEST_F(Win32Window, MenuCommandsReachTheCore) {
    MainWindow& window = open();
    const auto command = [&](int id) { SendMessageW(window.handle(), WM_COMMAND, id, 0); };

    // The links open their addresses.
    command(ID_GAME_PAGE);
    command(ID_REQUEST_FEATURE);
    command(ID_WEBSITE);
    const std::vector<std::string> addresses = {build::gamePageAddress, featureRequestAddress(),
                                                websiteAddress()};
    EXPECT_EQ(m_opened, addresses);

    // The About box, modal over the window.
    {
        WhenShown about(L"About Spinwright",
                        [](HWND shown) { PostMessageW(shown, WM_COMMAND, IDOK, 0); });
        command(ID_ABOUT);
        EXPECT_TRUE(about.seen());
    }
    // The options dialog; Cancel writes nothing.
    const std::string settingsBefore = fileText(settingsFile());
    {
        WhenShown options(L"Program options",
                          [](HWND shown) { PostMessageW(shown, WM_COMMAND, IDCANCEL, 0); });
        command(ID_PROGRAM_OPTIONS);
        EXPECT_TRUE(options.seen());
    }
    EXPECT_EQ(fileText(settingsFile()), settingsBefore);
    // The bug report window, by the class and title the monitoring looks for, which holds the
    // monitoring still while it is open.
    bool reportOpen = false;
    int stepsWhileOpen = -1;
    {
        WhenShown report(
            L"Send Bug Report",
            [&](HWND shown) {
                reportOpen = window.bugReportOpen();
                const int steps = m_game->steps;
                pumpFor(window, 1200);
                stepsWhileOpen = m_game->steps - steps;
                PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
            },
            L"libBRDlg");
        command(ID_BUG_REPORT);
        EXPECT_TRUE(report.seen());
    }
    EXPECT_TRUE(reportOpen);
    EXPECT_EQ(stepsWhileOpen, 0);
    EXPECT_FALSE(window.bugReportOpen());

    // The tray menu's Exit ends the window.
    EXPECT_FALSE(window.ended());
    command(ID_APP_EXIT);
    EXPECT_TRUE(window.ended());
}

TEST_F(Win32Window, TheSessionsEndStopsThePlayAndLetsTheGameGoAtOnce) {
    MainWindow& window = open("[GENERAL]\nMinimizeToTray:=1\nAlwaysOnTop:=0\n");
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(pumpUntil(
        window, [&] { return window.trayIconShown(); }, 3000));
    SendMessageW(window.control(IDC_AUTOPLAY), BM_CLICK, 0, 0);
    ASSERT_TRUE(window.core().autoPlayOn());
    EXPECT_EQ(SendMessageW(window.handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(window.handle(), WM_ENDSESSION, TRUE, 0);
    // Before WM_ENDSESSION returns: the system may end the process right after it.
    EXPECT_TRUE(window.ended());
    EXPECT_TRUE(m_gameGone) << "the game (and its rank picture) must go before the session ends";
    EXPECT_FALSE(window.trayIconShown());
}

TEST_F(Win32Window, DestroyedFromOutsideItsRunEndsAsIfClosed) {
    MainWindow& window = open();
    SendMessageW(window.control(IDC_AUTOPLAY), BM_CLICK, 0, 0);
    ASSERT_TRUE(window.core().autoPlayOn());
    DestroyWindow(window.handle());
    EXPECT_TRUE(window.ended());
    EXPECT_FALSE(window.core().autoPlayOn());
}

TEST_F(Win32Window, EscapeEndsTheWindow) {
    MainWindow& window = open();
    PostMessageW(window.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(pumpUntil(
        window, [&] { return window.ended(); }, 2000));
}

} // namespace
} // namespace spw::test
