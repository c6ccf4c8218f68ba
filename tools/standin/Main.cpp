// spinwright-standin: a stand-in browser for Windows, to play the demo game against the real
// desktop where no browser can show the page (Wine). A top-level window of Chromium's class
// "Chrome_WidgetWin_1" holds a browser-like bar and, below it, the page in a child window of
// Chromium's page class "Chrome_RenderWidgetHostHWND", which shows the demo game (tools/demogame)
// drawn with the very sprites the page shows. Real mouse messages play it: a left press and
// release over the same clickable thing is a click, as in the browser. The window's title is the
// page's title, followed by " - Chromium".
//
//   spinwright-standin [--seed N] [--coins N] [--refill 0|1] [--at X,Y] [--seconds S]
//                      [--report FILE]
//
// --at places the window's top-left corner; --seconds ends the program after that long (0: when
// the window is closed); --report names a file that, after every button release and at the end,
// holds what the page received:
//   presses P        left presses on the page
//   clicks C         presses released on the page (what a browser turns into a click)
//   counted K        clicks on something clickable, which the game played
//   spins S / screen N / coins C
// Exit status: 0, or 2 for bad arguments.

#include "tools/artgen/GameLayout.h"
#include "tools/demogame/DemoGame.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using spw::Image;
using spw::Point;
using spw::demogame::DemoGame;

constexpr int BarHeight = 86;
constexpr COLORREF BarColour = RGB(222, 225, 230);
constexpr UINT_PTR EndTimer = 1;

struct Options {
    std::uint32_t seed = 1;
    int coins = 10000;
    bool refillDue = false;
    int left = 40;
    int top = 30;
    unsigned seconds = 0;
    std::string report;
};

struct Received {
    long presses = 0;
    long clicks = 0;
};

// The one game this program shows, and what it keeps for the window procedures.
struct Page {
    std::unique_ptr<DemoGame> game;
    Image picture;
    HWND frame = nullptr;
    HWND area = nullptr;
    bool pressedOnPage = false;
    Received received;
    std::string report;
};
Page g_page;

std::wstring wide(const std::string& text) {
    // The titles are ASCII.
    return {text.begin(), text.end()};
}

void writeReport() {
    if (g_page.report.empty())
        return;
    std::ofstream out(g_page.report, std::ios::binary | std::ios::trunc);
    const auto& c = g_page.game->counters();
    out << "presses " << g_page.received.presses << "\nclicks " << g_page.received.clicks
        << "\ncounted " << c.clicks << "\nspins " << c.spins << "\nscreen " << c.screen
        << "\ncoins " << c.coins << "\n";
}

void showState() {
    g_page.picture = g_page.game->picture();
    InvalidateRect(g_page.area, nullptr, FALSE);
    SetWindowTextW(g_page.frame, wide(g_page.game->title() + " - Chromium").c_str());
}

Point pagePoint(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void paintPicture(HDC dc, const Image& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width();
    info.bmiHeader.biHeight = -picture.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // A Pixel's bytes are blue, green, red, unused: a 32-bit DIB's.
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture.width()),
                      static_cast<DWORD>(picture.height()), 0, 0, 0,
                      static_cast<UINT>(picture.height()), picture.pixels(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DemoGame& game = *g_page.game;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paintPicture(dc, g_page.picture);
        RECT inside;
        GetClientRect(window, &inside);
        // Beyond the page the browser shows the page's background.
        HBRUSH background = CreateSolidBrush(RGB(0x0a, 0x0f, 0x24));
        RECT right{g_page.picture.width(), 0, inside.right, inside.bottom};
        RECT below{0, g_page.picture.height(), inside.right, inside.bottom};
        FillRect(dc, &right, background);
        FillRect(dc, &below, background);
        DeleteObject(background);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (game.pointerMoved(pagePoint(lParam)))
            showState();
        return 0;
    case WM_LBUTTONDOWN:
        // The page keeps the pointer while the button is down, so the release comes here too.
        SetCapture(window);
        ++g_page.received.presses;
        g_page.pressedOnPage = true;
        game.leftButton(pagePoint(lParam), true);
        showState();
        return 0;
    case WM_LBUTTONUP: {
        ReleaseCapture();
        const Point at = pagePoint(lParam);
        RECT inside;
        GetClientRect(window, &inside);
        const bool onPage = at.x >= 0 && at.y >= 0 && at.x < inside.right && at.y < inside.bottom;
        if (g_page.pressedOnPage && onPage)
            ++g_page.received.clicks;
        g_page.pressedOnPage = false;
        game.leftButton(onPage ? at : Point{-1, -1}, false);
        showState();
        writeReport();
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (g_page.area != nullptr)
            MoveWindow(g_page.area, 0, BarHeight, LOWORD(lParam),
                       std::max(0, static_cast<int>(HIWORD(lParam)) - BarHeight), TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH bar = CreateSolidBrush(BarColour);
        RECT r;
        GetClientRect(window, &r);
        r.bottom = BarHeight;
        FillRect(dc, &r, bar);
        DeleteObject(bar);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == EndTimer)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        const bool isNumber = end != value && *end == '\0' && number >= 0;
        if (name == "--seed" && isNumber)
            o.seed = static_cast<std::uint32_t>(number);
        else if (name == "--coins" && isNumber && number <= 99999999)
            o.coins = static_cast<int>(number);
        else if (name == "--refill" && isNumber && number <= 1)
            o.refillDue = number == 1;
        else if (name == "--seconds" && isNumber && number <= 86400)
            o.seconds = static_cast<unsigned>(number);
        else if (name == "--at" && std::sscanf(value, "%d,%d", &o.left, &o.top) == 2)
            continue;
        else if (name == "--report")
            o.report = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: spinwright-standin [--seed N] [--coins N] [--refill 0|1] "
                             "[--at X,Y] [--seconds S] [--report FILE]\n");
        return 2;
    }
    // Physical pixels, as the program sees them.
    SetProcessDPIAware();
    g_page.game = std::make_unique<DemoGame>(o.seed, o.coins, o.refillDue);
    g_page.picture = g_page.game->picture();
    g_page.report = o.report;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.lpszClassName = L"Chrome_WidgetWin_1";
    WNDCLASSW pageClass = frameClass;
    pageClass.lpfnWndProc = pageProc;
    pageClass.lpszClassName = L"Chrome_RenderWidgetHostHWND";
    if (RegisterClassW(&frameClass) == 0 || RegisterClassW(&pageClass) == 0)
        return 1;

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT outer{0, 0, spw::art::PageWidth, BarHeight + spw::art::PageHeight};
    AdjustWindowRect(&outer, style, FALSE);
    g_page.frame = CreateWindowExW(0, frameClass.lpszClassName, L"Demo Slots | loading - Chromium",
                                   style, o.left, o.top, outer.right - outer.left,
                                   outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (g_page.frame == nullptr)
        return 1;
    g_page.area = CreateWindowExW(0, pageClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0,
                                  BarHeight, spw::art::PageWidth, spw::art::PageHeight,
                                  g_page.frame, nullptr, instance, nullptr);
    if (g_page.area == nullptr)
        return 1;
    showState();
    ShowWindow(g_page.frame, SW_SHOWNORMAL);
    SetForegroundWindow(g_page.frame);
    if (o.seconds > 0)
        SetTimer(g_page.frame, EndTimer, o.seconds * 1000, nullptr);
    writeReport();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    writeReport();
    return 0;
}
