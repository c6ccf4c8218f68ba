#pragma once

// Which window shows the game: the frontmost ordinary top-level window, held on to once the game
// was located in it; and the descendant searches that tell one browser from another.

#include "platform/Desktop.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

// Class-name fragments of windows that belong to the shell or to other well-known programs. A
// window whose class name contains any of them (case-sensitively) is never taken for the game.
// "#32770" is the class of standard dialog boxes, so no dialog box, the program's own message boxes
// included, is ever a candidate; "libBRDlg" is the support library's bug-report window.
inline constexpr std::array<std::string_view, 40> ClassSkipList = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};
// A window whose title contains this is never taken for the game, whatever its class.
inline constexpr std::string_view TitleSkipFragment = "Microsoft Store";

// The browser classes that location recognises, as their windows are named on Windows.
inline constexpr std::string_view ChromeBrowserClass = "Chrome_WidgetWin_1";
inline constexpr std::string_view MozillaBrowserClass = "MozillaWindowClass";

// X11 has no window classes of the kind the lists above name: a window's class there is the class
// part of its WM_CLASS. This table says which X11 classes count as which of the names above, and
// which window types are the shell's (docks, panels, the desktop itself), so that on Linux a
// Chromium or Firefox window is recognised as a browser and the shell's windows are skipped.
struct X11ClassEquivalent {
    std::string_view x11Class; // WM_CLASS class part, compared exactly
    std::string_view counts;   // the class name it counts as
};
inline constexpr std::array<X11ClassEquivalent, 15> X11ClassEquivalents = {{
    {"Chromium", ChromeBrowserClass},
    {"chromium", ChromeBrowserClass},
    {"Chromium-browser", ChromeBrowserClass},
    {"chromium-browser", ChromeBrowserClass},
    {"Google-chrome", ChromeBrowserClass},
    {"google-chrome", ChromeBrowserClass},
    {"Google-chrome-beta", ChromeBrowserClass},
    {"Google-chrome-unstable", ChromeBrowserClass},
    {"Microsoft-edge", ChromeBrowserClass},
    {"Brave-browser", ChromeBrowserClass},
    {"firefox", MozillaBrowserClass},
    {"Firefox", MozillaBrowserClass},
    {"Navigator", MozillaBrowserClass},
    {"firefox-esr", MozillaBrowserClass},
    {"Firefox-esr", MozillaBrowserClass},
}};
// Window types that count as a class of the skip list: a dialog (_NET_WM_WINDOW_TYPE_DIALOG, or a
// window transient for another) is what "#32770" names, a standard dialog box.
struct TypeClassEquivalent {
    WindowType type;
    std::string_view counts;
};
inline constexpr std::array<TypeClassEquivalent, 1> TypeClassEquivalents = {{
    {WindowType::Dialog, "#32770"},
}};
struct ShellWindowType {
    WindowType type;
    std::string_view name;
};
inline constexpr std::array<ShellWindowType, 6> ShellWindowTypes = {{
    {WindowType::Dock, "dock"},
    {WindowType::Desktop, "desktop"},
    {WindowType::Toolbar, "toolbar"},
    {WindowType::Menu, "menu"},
    {WindowType::Splash, "splash"},
    {WindowType::Notification, "notification"},
}};

// The class name a window's class counts as: its entry in X11ClassEquivalents, or itself.
std::string EquivalentClassName(const std::string& className);

// A window's title and class name as the discovery reads them: titles into a buffer of 250
// characters, class names into one of 100, the terminator included, so longer texts are cut.
std::string CandidateTitle(WindowId window);
std::string CandidateClassName(WindowId window);

// Why one top-level window is or is not a game candidate: "candidate", or the first rule that
// skips it: "gone", "hidden", "minimised", "no title", "skip-list: <fragment>" (a class fragment
// or the title fragment), "shell window (<type>)", "too small". The program's own main window
// answers "own window" (the candidate list keeps it; FindGameWindow passes it over).
std::string CandidateVerdict(WindowId window);

// Replaces the list with the candidate top-level windows, front to back, and answers their number.
int EnumCandidateWindows(std::vector<WindowId>& list);

// The window in which to look for the game, or 0. (x0, y0) is the game origin of the latest
// location, (0, 0) when there is none. A window is adopted (held as gameWindow) once the game was
// located in it and nothing covers it at the origin; the adopted window is answered for as long as
// it is visible and not minimised.
WindowId FindGameWindow(int x0, int y0);

// In a Wayland session a browser that runs as a native Wayland window is not among the X11 windows
// the program sees (nor do its clicks reach it): where no window is a candidate there, this is
// what the status line says in place of "Game Not Found".
inline constexpr std::string_view WaylandBrowserNote =
    "the browser runs as a Wayland window: start it with --ozone-platform=x11 (Chromium) or "
    "MOZ_ENABLE_WAYLAND=0 (Firefox)";

// Whether the program runs in a Wayland session: WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is
// "wayland".
bool InWaylandSession();

// What a descendant search compares the windows' texts with.
struct ChildWindowQuery {
    std::vector<std::string> include; // every one must occur in the text
    std::vector<std::string> exclude; // none may occur
    bool caseSensitive = false;       // when clear, ASCII letters compare ignoring case
    WindowId result = 0;              // the first descendant that matched, 0 for none
};
enum class ChildText { Title, ClassName };

// Walks the parent's descendants in the desktop's order and stores the first whose text matches
// the query in query.result (0 when none does); answers that window.
WindowId FindChildWindow(WindowId parent, ChildText text, ChildWindowQuery& query);
// The first descendant whose title (class name) contains the text, or 0.
WindowId FindChildByTitle(WindowId parent, const std::string& title, bool caseSensitive);
WindowId FindChildByClass(WindowId parent, const std::string& className, bool caseSensitive);

// The last ancestor below the desktop window: a top-level window answers itself; 0 answers 0.
WindowId RootWindow(WindowId window);
// A window-coordinate point in screen coordinates: WindowToScreen (play/MouseInput.h) by another
// name, the one location uses.
Point WindowPointToScreen(WindowId window, int x, int y);

// --- process-wide state of the discovery -------------------------------------------------------
// The program's own main window, set when that window is made; 0 before.
WindowId mainWindowHandle();
void setMainWindowHandle(WindowId window);
// The adopted game window, 0 while none is held.
WindowId gameWindow();
// Lets go of the adopted window (a fresh start, for tests and tools).
void resetGameWindow();

} // namespace spw
