#include "platform/win32/WinDesktop.h"

#include "platform/WindowsText.h"

#include <ctime>

namespace spw {

namespace win32 {

namespace {

// Every coordinate the program handles is a physical pixel: without per-monitor awareness Windows
// scales the screen's size, the window rectangles and the grabs of a scaled monitor differently.
// The newest call there is is taken (Windows 10 1703 and later), then the Windows 8.1 one, then
// the Vista one; each is looked up at run time, so older systems and Wine still start.
void becomeDpiAware() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using ContextCall = BOOL(WINAPI*)(HANDLE);
    if (user32 != nullptr) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the handle value -4.
        if (auto call = reinterpret_cast<ContextCall>(
                reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
            call != nullptr && call(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-4))))
            return;
    }
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll"); shcore != nullptr) {
        using AwarenessCall = HRESULT(WINAPI*)(int);
        // PROCESS_PER_MONITOR_DPI_AWARE is 2.
        auto call = reinterpret_cast<AwarenessCall>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
        const bool done = call != nullptr && SUCCEEDED(call(2));
        FreeLibrary(shcore);
        if (done)
            return;
    }
    SetProcessDPIAware();
}

} // namespace

WinDesktop::WinDesktop(const Win32Options& options) {
    if (options.messageBoxes)
        setMessageBoxHook([](const std::string& text, const std::string& caption) {
            MessageBoxW(nullptr, toUtf16(text).c_str(), toUtf16(caption).c_str(),
                        MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        });
    // Until a GUI installs its own, pumping handles this thread's pending window messages.
    setPumpHook([] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    });
}

WinDesktop::~WinDesktop() {
    releaseHeldInput();
}

Size WinDesktop::screenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool WinDesktop::grabScreen(const Rect& inclusive, Image& out) {
    return m_grabber.grab(inclusive, out);
}

std::uint32_t WinDesktop::tickCount() {
    return static_cast<std::uint32_t>(GetTickCount());
}

void WinDesktop::sleep(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

std::time_t WinDesktop::calendarTime() {
    return std::time(nullptr);
}

} // namespace win32

std::unique_ptr<Win32Desktop> openWin32Desktop(const Win32Options& options) {
    win32::becomeDpiAware();
    return std::make_unique<win32::WinDesktop>(options);
}

} // namespace spw
