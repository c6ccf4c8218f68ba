#pragma once

// The program's one window on Windows: the skinned dialog (resource 102) with the display panel,
// the four picture buttons, the six text slots painted on the skin, the menu bar, the tray icon
// and the window timers. It draws, takes the user's input and calls the platform; what the window
// decides (modes, texts, statistics, the panel's state) is the presentation core's
// (MainWindowCore), to which it hands every click, timer tick and tray event.

#include "platform/Image.h"
#include "present/MainWindowCore.h"
#include "present/MainWindowView.h"
#include "present/TextSlots.h"
#include "winapp/Gdi.h"
#include "winapp/TrayIcon.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace spw::win {

// One owner-drawn picture button: its four pictures and whether the pointer is over it.
struct PictureButton {
    HWND window = nullptr;
    ButtonPictures ids;
    std::array<Dib, 4> pictures;
    bool hover = false;
    // Which picture a paint shows: pressed, else hover, else disabled, else normal.
    const Dib& pictureFor(bool pressed, bool disabled) const;
};

struct MainWindowOptions {
    // The settings file and the template pack of the command line; empty for the program's own.
    MainWindowCore::Options core;
    // Whether the window hides in the notification area when minimised ("minimise to tray").
    bool useTray = true;
};

class MainWindow final : public MainWindowView, private TextSlotsSurface {
public:
    // Posted from another thread (a console's Ctrl+C or close): the window ends on request.
    static constexpr UINT EndRequestMessage = WM_APP + 1;

    MainWindow(std::unique_ptr<PlayCore> game, MainWindowOptions options = {});
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Makes the window from its template, hidden, and starts the core on it; false when it could
    // not be made.
    bool create();
    // Shows the window; the core's waits between clicks handle its messages from then on.
    void show();
    // Shows the window and handles messages until it has ended.
    void run();
    // Handles one message of the thread as the window's loop does.
    void dispatch(MSG& message);
    // Ends the window as its close box does, with every dialog open over it closed first as
    // Cancel would (a request from outside: the session ending, a console's Ctrl+C or close).
    void endOnRequest();
    // The end of a session: the window ends now, and the game is let go at once, so that the
    // rank picture is written before the system ends the process.
    void endSession();
    bool ended() const { return m_ended; }
    HWND handle() const { return m_window; }
    MainWindowCore& core() { return *m_core; }
    TextSlots& slots() { return m_slots; }
    HWND control(int id) const { return GetDlgItem(m_window, id); }
    bool trayIconShown() const { return m_tray && m_tray->shown(); }
    // The window dialogs go over: the innermost open dialog, else the main window.
    HWND activeOwner() const;

    // --- MainWindowView -----------------------------------------------------------------------
    void setSlotText(unsigned slot, const std::string& text) override;
    void setSlotToolTip(unsigned slot, const std::string& text) override;
    void repaintClientArea(const Rect& area) override;
    void showButton(MainButton button, const ButtonLook& look) override;
    void showCollapsed(bool collapsed) override;
    void startTimer(int id, std::uint32_t milliseconds) override;
    void stopTimer(int id) override;
    bool timerActive(int id) const override;
    std::uint32_t timerInterval(int id) const override;
    bool pointerOverAutoPlayButton() override;
    void setAlwaysOnTop(bool onTop) override;
    WindowId nativeWindowId() override;
    void bringToFront() override;
    void closeWindow() override;
    bool hasTrayIcon() const override { return m_tray != nullptr; }
    void hideToTray() override;
    void showFromTray() override;
    void popUpTrayMenu() override;
    std::uint32_t doubleClickInterval() const override;
    bool runOptionsDialog(const std::string& settingsPath) override;
    void runAboutBox() override;
    void showWarning(const std::string& text) override;
    void runSupportCommand(MenuCommand command) override;
    bool bugReportOpen() override;
    void playSound(const std::string& soundFile) override;
    void openAddress(const std::string& address) override;
    DesktopNote desktopNote(bool) override { return {}; }
    bool onDesktopPortal() const override { return false; }
    Size panelSize() const override;
    void repaintPanel() override;
    void repaintPanel(const PanelRegion& part) override;

private:
    // Turns the pages of the texts too long for their slots; no timer of the core has this id.
    static constexpr int PageTimerId = 120;

    // --- TextSlotsSurface ---------------------------------------------------------------------
    int textWidth(const std::string& text) override;
    void repaintArea(const Rect& area) override;
    void startPageTimer() override;
    void stopPageTimer() override;
    bool pageTimerActive() const override;

    static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                            UINT_PTR id, DWORD_PTR data);
    static LRESULT CALLBACK panelProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                           UINT_PTR id, DWORD_PTR data);
    INT_PTR handle(UINT message, WPARAM w, LPARAM l);
    void initialise();
    void sizeClientArea(int width, int height);
    void layoutButtons();
    void clientResized(int width, int height);
    void paintClient(HDC dc);
    void paintPanel();
    void drawButton(const DRAWITEMSTRUCT& item);
    void onCommand(int id);
    void onTrayMessage(UINT iconId, UINT mouseMessage);
    void close();
    void finish();
    void closeOpenDialogs();
    HFONT textFont();
    PictureButton* button(int controlId);
    // Runs a modal dialog over the window; the window ends only once it has returned.
    template <class Run> auto modal(Run&& run) {
        ++m_modalDepth;
        struct Done {
            MainWindow& window;
            ~Done() {
                if (--window.m_modalDepth == 0 && window.m_endPending && !window.m_ended) {
                    window.m_endPending = false;
                    window.close();
                }
            }
        } done{*this};
        return run(activeOwner());
    }

    MainWindowOptions m_options;
    HWND m_window = nullptr;
    HWND m_panel = nullptr;
    HWND m_toolTips = nullptr;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    Dib m_skin;
    Image m_skinImage;
    Image m_marker;
    Font m_textFont;
    HDC m_measureDc = nullptr;
    std::map<int, PictureButton> m_buttons;
    // The panel's picture below the markers, as the core last asked for it.
    Image m_panelBase;
    int m_skinOffsetY = 0;
    bool m_collapsed = false;
    std::unique_ptr<TrayIcon> m_tray;
    std::map<int, std::uint32_t> m_timers;
    int m_modalDepth = 0;
    bool m_endPending = false;
    bool m_ended = false;
    bool m_finished = false;
    bool m_initialised = false;
    TextSlots m_slots{*this};
    std::unique_ptr<MainWindowCore> m_core;
};

} // namespace spw::win
