// Spinwright on Windows: the program's window on the Win32 desktop. It grabs the screen, sends its
// clicks through SendInput and draws its window with the Win32 API.

#include "platform/Desktop.h"
#include "platform/WindowsText.h"
#include "platform/win32/Win32Desktop.h"
#include "present/BuildInfo.h"
#include "present/LivePlayCore.h"
#include "present/SupportCommands.h"
#include "settings/Settings.h"
#include "winapp/MainWindow.h"
#include "winapp/ProgramCommandLine.h"

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace spw;

// The window that a request from outside (a console's Ctrl+C or close) ends, and the signal that
// the end is done.
HWND g_window = nullptr;
HANDLE g_ended = nullptr;

// A console's Ctrl+C, Ctrl+Break or close comes on a thread of its own: the window is asked to end
// as its close box would, and the handler waits for the end (the rank picture written), since the
// system ends the process once a close event's handler returns.
BOOL WINAPI consoleControl(DWORD) {
    if (g_window == nullptr || !PostMessageW(g_window, win::MainWindow::EndRequestMessage, 0, 0))
        return FALSE;
    if (g_ended != nullptr)
        WaitForSingleObject(g_ended, 10'000);
    return TRUE;
}

std::vector<std::string> arguments() {
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr)
        return words;
    for (int i = 0; i < count; ++i)
        words.push_back(toUtf8(list[i]));
    LocalFree(list);
    return words;
}

// Where the program's texts go: its standard streams where it was given them (a console, a pipe,
// a file), else the console it was started from, if any.
void connectStandardStreams() {
    const auto connected = [](DWORD which) {
        HANDLE handle = GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    if (connected(STD_OUTPUT_HANDLE) && connected(STD_ERROR_HANDLE))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!connected(STD_OUTPUT_HANDLE))
            std::freopen("CONOUT$", "w", stdout);
        if (!connected(STD_ERROR_HANDLE))
            std::freopen("CONOUT$", "w", stderr);
    }
}

std::string helpText() {
    std::string text = win::ProgramHelp;
    const std::string folder = settingsFolder();
    text += "    " + (folder.empty() ? std::string("(none)") : folder) + "\n";
    const std::string guide = instructionsFile(executableFolder());
    text += "\nThe user's guide (Help > Instructions): " +
            (guide.empty() ? std::string("not installed with this copy") : guide) + "\n";
    return text;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    connectStandardStreams();
    const win::ProgramCommandLine line = win::parseProgramCommandLine(arguments());
    switch (line.action) {
    case win::ProgramCommandLine::Action::Refuse:
        std::fprintf(stderr, "spinwright: %s\n", line.reason.c_str());
        return 2;
    case win::ProgramCommandLine::Action::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case win::ProgramCommandLine::Action::Version:
        std::puts("spinwright " SPW_VERSION);
        return 0;
    case win::ProgramCommandLine::Action::Run:
        break;
    }

    std::unique_ptr<Win32Desktop> desktop = openWin32Desktop();
    setDesktop(desktop.get());
    g_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int status = 0;
    {
        win::MainWindowOptions options;
        options.core.bitmapsFolder = line.bitmapsFolder;
        win::MainWindow window(std::make_unique<LivePlayCore>(), options);
        // The core's own messages show over whatever dialog of the window is open.
        desktop->setMessageBoxHook(
            [&window](const std::string& text, const std::string&) { window.showWarning(text); });
        if (window.create()) {
            g_window = window.handle();
            SetConsoleCtrlHandler(consoleControl, TRUE);
            window.run();
        } else {
            std::fprintf(stderr, "spinwright: the window could not be made: %s\n",
                         windowsErrorText(GetLastError()).c_str());
            status = 1;
        }
        g_window = nullptr;
        desktop->setMessageBoxHook({});
        // The window goes here: the display panel, then the game screen object, which writes the
        // rank picture back, then the engine.
    }
    // Nothing the program pressed stays held after it.
    desktop->releaseHeldInput();
    setDesktop(nullptr);
    SetEvent(g_ended);
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
