// windows and grab: the real desktop as the program sees it. Someone whose game is "not found"
// runs these first: which windows there are, front to back, why each one is or is not taken for
// the game, and what the screen or a window looks like to the program.

#if defined(SPW_HAVE_X11) || defined(SPW_HAVE_WIN32)

#include "tools/inspect/Command.h"

#include "locate/BrowserUpkeep.h"
#include "locate/WindowDiscovery.h"
#ifdef SPW_HAVE_WIN32
#include "platform/win32/Win32Desktop.h"
#else
#include "platform/portal/PortalDesktop.h"
#include "platform/x11/X11Desktop.h"
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace spw::inspect {

namespace {

// The desktop the command works on, installed as the program's desktop while the command runs.
class DesktopSession {
public:
    explicit DesktopSession(const Args& args) {
        const auto display = args.option("display");
#ifdef SPW_HAVE_WIN32
        if (display)
            throw UsageError("--display names an X display; Windows has the one desktop");
        m_desktop = openWin32Desktop({.messageBoxes = false});
#else
        std::string error;
        m_desktop = openX11Desktop(display ? display->c_str() : nullptr, error);
        if (!m_desktop)
            throw InputError(error);
#endif
        setDesktop(m_desktop.get());
    }
    ~DesktopSession() {
        setDesktop(nullptr);
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    Desktop& desktop() {
        return *m_desktop;
    }

private:
    std::unique_ptr<Desktop> m_desktop;
};

// Window texts come from other programs: control characters and quotes are shown escaped, so a
// title cannot drive the terminal or break the line apart.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string hexId(WindowId window) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(window));
    return text;
}

WindowId parseWindowId(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    unsigned long long value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    if (begin == end || ec != std::errc() || ptr != end || value == 0)
        throw UsageError("a window id is a number such as 0x01a00003 (from `windows`), not '" +
                         text + "'");
    return value;
}

// The desktop the program chooses when the X server shows no candidate, or has no X server at all:
// the portal in a Wayland session that has one. Not asked here: asking shows the portal's dialog.
constexpr const char* PortalDesktopLine =
    "desktop: the desktop portal (the program shares the monitor and looks for the game on it; "
    "it asks for the permission when it starts)";

[[maybe_unused]] std::string DisplayName(const Args& args) {
    if (const auto given = args.option("display"))
        return *given;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// Whether the session offers the desktop portal (a Wayland session on Linux; never on Windows).
bool portalAvailable() {
#ifdef SPW_HAVE_WIN32
    return false;
#else
    return PortalDesktop::available();
#endif
}

// The desktop the program works on when it takes no portal.
std::string NativeDesktopLine(const Args& args) {
#ifdef SPW_HAVE_WIN32
    (void)args;
    return "desktop: Win32";
#else
    return "desktop: X11 (" + DisplayName(args) + ")";
#endif
}

int runWindows(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"display"});
    if (args.positionalCount() != 0)
        throw UsageError("windows takes no arguments");
    const char* display = std::getenv("DISPLAY");
    // Asked once: the question may start the portal on the session bus.
    const bool portalHere = portalAvailable();
    if (!args.option("display") && (display == nullptr || *display == '\0') && portalHere) {
        std::puts("game window: none listed (a Wayland session without an X server: its windows "
                  "are not listed)");
        std::puts(PortalDesktopLine);
        return 0;
    }
    DesktopSession session(args);
    Desktop& d = session.desktop();

    resetGameWindow();
    const WindowId game = FindGameWindow(0, 0);
    for (WindowId window : d.topLevelWindows()) {
        const Rect r = d.windowRect(window);
        std::printf("%c %s  %d,%d,%d,%d  \"%s\"  \"%s\"  %s\n", window == game ? '*' : ' ',
                    hexId(window).c_str(), r.left, r.top, r.right, r.bottom,
                    printable(d.windowClass(window)).c_str(),
                    printable(d.windowTitle(window)).c_str(), CandidateVerdict(window).c_str());
    }
    if (game != 0)
        std::printf("game window: %s (the frontmost candidate, marked *)\n", hexId(game).c_str());
    else if (portalHere)
        std::puts("game window: none (no X11 window is a candidate)");
    else if (InWaylandSession())
        std::printf("game window: none (no window is a candidate; in this Wayland session the "
                    "program shows \"%s\")\n",
                    std::string(WaylandBrowserNote).c_str());
    else
        std::puts("game window: none (no window is a candidate: the program shows \"Game Not "
                  "Found\")");
    // As the program chooses: X11 where a browser is among its candidates.
    std::vector<WindowId> candidates;
    EnumCandidateWindows(candidates);
    if (portalHere && std::none_of(candidates.begin(), candidates.end(), IsZoomResettableBrowser))
        std::puts(PortalDesktopLine);
    else
        std::puts(NativeDesktopLine(args).c_str());
    return 0;
}

int runGrab(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"window", "display"});
    if (args.positionalCount() != 1)
        throw UsageError("grab takes the PNG or BMP file to write");
    checkPictureOutput(args.positional(0));
    const auto windowText = args.option("window");
    const WindowId window = windowText ? parseWindowId(*windowText) : 0;
    DesktopSession session(args);
    Desktop& d = session.desktop();

    Rect outer;
    if (window != 0) {
        if (!d.isWindow(window))
            throw InputError("there is no window " + hexId(window) + " (it may have closed)");
        outer = d.windowRect(window);
        if (outer.width() < 1 || outer.height() < 1)
            throw InputError("window " + hexId(window) + " has no area to grab");
    } else {
        const Size screen = d.screenSize();
        outer = {0, 0, screen.width, screen.height};
    }
    const Rect inclusive{outer.left, outer.top, outer.right - 1, outer.bottom - 1};
    Image image;
    if (!d.grabScreen(inclusive, image))
        throw InputError("the grab of " + std::to_string(outer.left) + "," +
                         std::to_string(outer.top) + "," + std::to_string(outer.right) + "," +
                         std::to_string(outer.bottom) + " failed");
    savePicture(image, args.positional(0));
    std::printf("%d x %d pixels of %d,%d,%d,%d written to %s\n", image.width(), image.height(),
                outer.left, outer.top, outer.right, outer.bottom, args.positional(0).c_str());
    return 0;
}

const CommandRegistration windowsCommand{{"windows", "[--display NAME]",
                                          "Lists the desktop's top-level windows front to back: "
                                          "id, outer rectangle, class, title,\nand \"candidate\" "
                                          "or why the window is skipped. The window the program "
                                          "would take for the\ngame is marked with *.\n",
                                          runWindows}};
const CommandRegistration grabCommand{
    {"grab", "OUT.png|OUT.bmp [--window ID] [--display NAME]",
     "Saves what the program sees of the screen, or of the window ID, as a PNG or BMP file (as\n"
     "the name's extension says).\n",
     runGrab}};

} // namespace
} // namespace spw::inspect

#endif // SPW_HAVE_X11 || SPW_HAVE_WIN32
