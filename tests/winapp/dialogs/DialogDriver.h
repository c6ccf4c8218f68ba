#pragma once

// Works a modal dialog as a user would, from a second thread: the test's thread runs the dialog's
// own modal loop (runOptionsDialog, runAboutBox, showMessage), and the driver finds the dialog
// among that thread's windows and sends its controls the messages a click, a key or typing would.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace spw::test {

class DialogDriver {
public:
    // Starts `drive` on a thread of its own; the caller then runs the modal call. Whatever the
    // drive leaves open when it ends (a failed expectation returns early) is cancelled, so that the
    // modal call always returns.
    explicit DialogDriver(std::function<void(DialogDriver&)> drive);
    // Waits for the drive, and fails the test when the drive left a dialog to be cancelled.
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The visible dialog window of the test's thread with that title, other than `besides`; null
    // when none appears within the time.
    HWND waitForDialog(const std::string& title, HWND besides = nullptr, DWORD timeoutMs = 10000);
    // The first visible dialog window of the test's thread, whatever its title (the system's
    // choosers); null when none appears within the time.
    HWND waitForAnyDialog(DWORD timeoutMs = 10000);
    // Whether the window is gone (or hidden) within the time.
    static bool waitUntilGone(HWND window, DWORD timeoutMs = 10000);
    static bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

    // A click on a button (a check box toggles), answered once the dialog has handled it.
    static void click(HWND dialog, int id);
    // The same without waiting, for a click that opens a modal window (a message, a chooser).
    static void clickLater(HWND dialog, int id);
    // The user picks the list's item.
    static void choose(HWND dialog, int id, int index);
    // The user replaces the text of the dialog's first edit field (the file name of the system's
    // file dialog); false when it has none.
    static bool typeInFirstField(HWND dialog, const std::string& text);
    // The user replaces the field's text.
    static void type(HWND dialog, int id, const std::string& text);
    // Key presses on a control (the slider's arrows).
    static void press(HWND dialog, int id, UINT key, int times = 1);

    static bool checked(HWND dialog, int id);
    static int selection(HWND dialog, int id);
    static std::string text(HWND window);
    static std::string text(HWND dialog, int id);
    static int sliderPosition(HWND dialog, int id);
    static bool enabled(HWND dialog, int id);
    static bool visible(HWND dialog, int id);

private:
    // Cancels every dialog window of the test's thread until the modal call has returned.
    void cancelWhatIsLeft();

    DWORD m_uiThread;
    std::atomic<bool> m_modalReturned = false;
    std::atomic<bool> m_cancelled = false;
    std::thread m_thread;
};

} // namespace spw::test
