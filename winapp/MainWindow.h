#pragma once

// The program's one window on Windows: the skinned dialog (resource 102) with the display panel,
// the four picture buttons, the six text slots painted on the skin, the menu bar, the tray icon
// and the window timers. It draws, takes the user's input and calls the platform; what the window
// decides (modes, texts, statistics, the panel's state) is the presentation core's.

#include "platform/Image.h"
#include "winapp/Gdi.h"
#include "winapp/TrayIcon.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace spw::win {

// The picture sets of a button: normal, hover, pressed, disabled (bitmap resource ids).
struct PictureSet {
    int normal = 0, hover = 0, pressed = 0, disabled = 0;
};

// One owner-drawn picture button: its four pictures and whether the pointer is over it.
struct PictureButton {
    HWND window = nullptr;
    std::array<Dib, 4> pictures;
    bool hover = false;
    // Which picture a paint shows: pressed, else hover, else disabled, else normal.
    const Dib& pictureFor(bool pressed, bool disabled) const;
};

class MainWindow {
public:
    static constexpr int TextSlotCount = 6;
    static constexpr int CollapseDelta = 232;
    // The skin's size: the client area of the expanded window at 96 dots per inch.
    static constexpr int SkinWidth = 227;
    static constexpr int SkinHeight = 328;

    MainWindow();
    virtual ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Makes the window from its template, hidden, and sets it up (OnInitDialog); false when it
    // could not be made.
    bool create();
    // Shows the window and handles messages until it has ended; answers 0.
    int run();
    // Ends the window as its close box does, with every dialog open over it closed first as
    // Cancel would (a request from outside: the session ending, a console's Ctrl+C or close).
    void endOnRequest();
    bool ended() const { return m_ended; }
    HWND handle() const { return m_window; }

    // --- what the window shows ----------------------------------------------------------------
    bool setSlotText(unsigned index, const std::string& text, bool repaint);
    std::string slotText(unsigned index) const;
    bool setSlotToolTip(unsigned index, const std::string& text);
    // The slot's rectangle in client coordinates, right and bottom exclusive.
    RECT slotRect(unsigned index) const;
    void setAutoPlayLook(bool playing);
    void setExpandedLook(bool expanded);
    void setButtonEnabled(int controlId, bool enabled);
    bool buttonEnabled(int controlId) const;
    int expandedFlag() const { return m_expandedFlag; }
    // Moves the buttons, hides or shows the panel and resizes the window: the collapse or the
    // expand of the Collapse button.
    void collapseOrExpand(bool collapse);
    void repaintPanel(const RECT* area = nullptr);
    void repaintClient(const RECT& area);

    // --- the desktop --------------------------------------------------------------------------
    void hideToTray();
    void restoreFromTray();
    bool trayIconShown() const { return m_tray && m_tray->shown(); }
    void applyAlwaysOnTop(bool onTop);
    bool alwaysOnTopApplied() const;
    void startTimer(int id, std::uint32_t milliseconds);
    void stopTimer(int id);
    bool timerActive(int id) const;
    std::uint32_t timerInterval(int id) const;
    bool cursorOverAutoPlayButton() const;
    // A warning from the program, over whatever dialog is open.
    void warn(const std::string& text, const std::string& caption);
    // Runs a modal dialog over the window; the window ends only once it has returned.
    template <class Run> auto modal(Run&& run) {
        ++m_modalDepth;
        struct Done {
            MainWindow& window;
            ~Done() { window.modalEnded(); }
        } done{*this};
        return run(activeOwner());
    }
    // The window dialogs go over: the innermost open dialog, else the main window.
    HWND activeOwner() const;

protected:
    // --- what the window hands to the presentation core ----------------------------------------
    virtual void onInitDialog() {}
    virtual void onCommand(int id) { (void)id; }
    virtual void onTimer(int id) { (void)id; }
    virtual void onMinimized() {}
    virtual void onEnding() {}
    // The panel's picture at its size (background, spot picture or thumbnail, markers).
    virtual Image panelPicture(int width, int height);
    // The rank label beside RANK, or null.
    virtual const Image* rankPicture() { return nullptr; }
    // The text a slot shows now (a page of a long text).
    virtual std::string shownSlotText(unsigned index) { return m_texts[index]; }

private:
    static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                            UINT_PTR id, DWORD_PTR data);
    INT_PTR handle(UINT message, WPARAM w, LPARAM l);
    void initialise();
    void sizeClientArea(int width, int height);
    void layoutButtons();
    void clientResized(int width, int height);
    void paintClient(HDC dc);
    void drawItem(const DRAWITEMSTRUCT& item);
    void drawPanel(HDC dc, const RECT& rect);
    void give(int controlId, const PictureSet& set);
    PictureButton* button(int controlId);
    const PictureButton* button(int controlId) const;
    void onTrayMessage(UINT iconId, UINT mouseMessage);
    void showTrayMenu();
    void close();
    void finish();
    void modalEnded();
    void closeOpenDialogs();
    void updateToolTip(unsigned index);

    HWND m_window = nullptr;
    HWND m_panel = nullptr;
    HWND m_toolTips = nullptr;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    Dib m_skin;
    Font m_textFont;
    std::map<int, PictureButton> m_buttons;
    std::array<std::string, TextSlotCount> m_texts;
    std::array<std::string, TextSlotCount> m_toolTipTexts;
    std::array<RECT, TextSlotCount> m_textRects{};
    int m_expandedFlag = 0;
    int m_skinOffsetY = 0;
    std::unique_ptr<TrayIcon> m_tray;
    std::map<int, std::uint32_t> m_timers;
    int m_modalDepth = 0;
    bool m_endPending = false;
    bool m_ended = false;
    bool m_finished = false;
};

} // namespace spw::win
