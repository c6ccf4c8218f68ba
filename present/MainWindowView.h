#pragma once

// What the presentation core asks of the program's main window. The Qt window on Linux and the
// Win32 window on Windows each implement it; the core (MainWindowCore) decides, the window shows.

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "present/PanelState.h"

#include <cstdint>
#include <string>

namespace spw {

// The main window's timers. Each repeats until stopped; starting one that runs restarts it with
// the new period. Every tick goes to MainWindowCore::onTimer(id).
enum TimerId : int {
    TIMER_TRAY_HIDE = 103,
    TIMER_MONITOR = 104,
    TIMER_AUTOPLAY = 105,
    TIMER_PLAY_TIME = 106,
    TIMER_CLOCK = 107,
    TIMER_CLOCK_ENABLE = 108,
    TIMER_KEEP_FOCUS = 109,
    TIMER_HINT_WAIT = 110,
    TIMER_PLAY_WAIT = 112,
};

// The four picture buttons.
enum class MainButton { ShowHint, PlayHint, AutoPlay, Collapse };

// A button's bitmaps by resource id: normal, pointer over it, pressed, disabled.
struct ButtonPictures {
    int normal = 0, hover = 0, pressed = 0, disabled = 0;
    friend bool operator==(const ButtonPictures&, const ButtonPictures&) = default;
};

// How a button looks: its pictures, whether it takes clicks, and its text (its accessible name;
// the pictures carry the label the user sees).
struct ButtonLook {
    ButtonPictures pictures;
    bool enabled = true;
    std::string text;
    friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

// The commands of the menu bar and of the tray menu.
enum class MenuCommand {
    ProgramOptions, // Options > Program options; the tray menu's Options
    RequestFeature, // Options > Request a feature
    GamePage,       // Rooms > the portal's game page
    About,          // Help > About Spinwright
    Website,        // Help > Website
    Instructions,   // Help > Instructions
    BugReport,      // Help > Submit a bug report
    Restore,        // the tray menu's Restore
    Exit,           // the tray menu's Exit
};

// What the tray icon reports.
enum class TrayEvent { Context, Trigger, DoubleClick };

// What one monitoring tick learns from the desktop the window runs on (the desktop portal of a
// Wayland session; nothing elsewhere).
struct DesktopNote {
    std::string note;      // what the status line says about the desktop (empty: nothing)
    bool stopPlay = false; // automatic play must stop
    std::string stopReason;
};

class MainWindowView : public PanelSurface {
public:
    // --- the skin's text slots (0 the status line, 1 the clock, 2 spins, 4 coins) -------------
    // Sets the slot's text and repaints it (the window pages a text too long for its slot).
    virtual void setSlotText(unsigned slot, const std::string& text) = 0;
    // The tool tip shown over the slot; none while empty.
    virtual void setSlotToolTip(unsigned slot, const std::string& text) = 0;
    // Asks for a paint of that part of the client area (right and bottom exclusive) soon.
    virtual void repaintClientArea(const Rect& area) = 0;

    // --- buttons, collapse --------------------------------------------------------------------
    virtual void showButton(MainButton button, const ButtonLook& look) = 0;
    // Collapsed: the window is COLLAPSE_DELTA pixels shorter, the buttons move up by as much, the
    // display panel is hidden and the skin is painted from COLLAPSE_DELTA pixels down. Expanded:
    // all back. The core gives every button's look afterwards.
    virtual void showCollapsed(bool collapsed) = 0;

    // --- timers, by id (TimerId) --------------------------------------------------------------
    virtual void startTimer(int id, std::uint32_t milliseconds) = 0;
    virtual void stopTimer(int id) = 0;
    virtual bool timerActive(int id) const = 0;
    // The period of a running timer, 0 for one that does not run.
    virtual std::uint32_t timerInterval(int id) const = 0;

    // --- the pointer, the window --------------------------------------------------------------
    // Whether the pointer (desktop().cursorPos()) is over the AutoPlay button.
    virtual bool pointerOverAutoPlayButton() = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // The id of the window on the desktop (what window discovery skips).
    virtual WindowId nativeWindowId() = 0;
    // Raises and activates the window.
    virtual void bringToFront() = 0;
    // Ends the window the way its close box does.
    virtual void closeWindow() = 0;

    // --- the tray -----------------------------------------------------------------------------
    // Whether the window has a tray icon to hide to (made at start when the tray is wanted).
    virtual bool hasTrayIcon() const = 0;
    // Hides the window and shows the tray icon; without a notification area the window stays
    // minimised.
    virtual void hideToTray() = 0;
    // Shows the window normal again and hides the tray icon.
    virtual void showFromTray() = 0;
    // Pops the tray menu up at the pointer (trayMenuPlace).
    virtual void popUpTrayMenu() = 0;
    // The desktop's double-click interval in milliseconds.
    virtual std::uint32_t doubleClickInterval() const = 0;

    // --- dialogs and the rest -----------------------------------------------------------------
    // Runs the options dialog on that settings file ("" for the program's own); true when the
    // user saved (OK).
    virtual bool runOptionsDialog(const std::string& settingsPath) = 0;
    virtual void runAboutBox() = 0;
    // A warning message box with the program's name as its caption.
    virtual void showWarning(const std::string& text) = 0;
    // Request a feature, Website, Instructions and Submit a bug report: the support library's
    // commands, as the window's toolkit runs them.
    virtual void runSupportCommand(MenuCommand command) = 0;
    // Whether the bug report dialog is open (the program then holds still).
    virtual bool bugReportOpen() = 0;
    // Plays the "SoundFile" setting's file asynchronously (found beside the program when not a
    // whole path).
    virtual void playSound(const std::string& soundFile) = 0;
    virtual void openAddress(const std::string& address) = 0;

    // --- the desktop --------------------------------------------------------------------------
    virtual DesktopNote desktopNote(bool autoPlayOn) = 0;
    // Whether the program reaches the screen through the desktop portal.
    virtual bool onDesktopPortal() const = 0;

protected:
    ~MainWindowView() override = default;
};

} // namespace spw
