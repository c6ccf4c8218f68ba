#include "tests/platform/win32/TestWindows.h"

namespace spw::test {

namespace {

const wchar_t* const ClassName = L"SpinwrightTestWindow";

void registerClass(const std::wstring& name) {
    static std::set<std::wstring> registered;
    if (!registered.insert(name).second)
        return;
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = name.c_str();
    RegisterClassW(&c);
}

std::wstring wide(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TestWindow::TestWindow(const std::string& title, RECT outer, const std::string& className) {
    const std::wstring windowClass = className.empty() ? ClassName : wide(className);
    registerClass(windowClass);
    m_window =
        CreateWindowExW(0, windowClass.c_str(), wide(title).c_str(), WS_POPUP | WS_VISIBLE,
                        outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    InvalidateRect(m_window, nullptr, TRUE);
    UpdateWindow(m_window);
    pumpFor(50);
}

TestWindow::~TestWindow() {
    destroy();
}

void TestWindow::destroy() {
    if (m_window != nullptr) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
        pumpFor(20);
    }
}

HWND TestWindow::addChild() {
    RECT inside;
    GetClientRect(m_window, &inside);
    HWND child =
        CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 0, 0, inside.right,
                        inside.bottom / 2, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
    pumpFor(20);
    return child;
}

LRESULT CALLBACK TestWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        const LONG midX = r.right / 2, midY = r.bottom / 2;
        const RECT quarters[4] = {{0, 0, midX, midY},
                                  {midX, 0, r.right, midY},
                                  {0, midY, midX, r.bottom},
                                  {midX, midY, r.right, r.bottom}};
        for (int i = 0; i < 4; ++i) {
            HBRUSH brush = CreateSolidBrush(QuarterColours[i]);
            FillRect(dc, &quarters[i], brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (self != nullptr)
            self->m_received.push_back(
                {message,
                 {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                 wParam});
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(5);
    }
}

void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

} // namespace spw::test
