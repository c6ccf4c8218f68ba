// The main window's life: made from its template, its message loop, what its messages and commands
// hand to the core, and its end. Painting is in MainWindowPaint.cpp, the desktop's part in
// MainWindowDesktop.cpp.

#include "winapp/MainWindow.h"

#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "platform/WindowsText.h"
#include "present/BuildInfo.h"
#include "present/WindowRules.h"
#include "resources/ResourceStore.h"
#include "winapp/BugReportWindow.h"
#include "winapp/dialogs/Dialogs.h"
#include "winapp/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace spw::win {

namespace {

// More dialogs than are ever open one above the other.
constexpr int MaxNestedDialogs = 16;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

Image skinPicture() {
    const Image* skin = ResourceStore::bitmap(SkinBitmapId);
    return skin != nullptr ? skin->toTrueColour() : Image();
}

} // namespace

const Dib& PictureButton::pictureFor(bool pressed, bool disabled) const {
    if (pressed)
        return pictures[2];
    if (hover)
        return pictures[1];
    if (disabled)
        return pictures[3];
    return pictures[0];
}

MainWindow::MainWindow(std::unique_ptr<PlayCore> game, MainWindowOptions options)
    : m_options(std::move(options)), m_skinImage(skinPicture()), m_slots(*this) {
    m_skin = Dib(m_skinImage);
    if (const Image* marker = ResourceStore::bitmap(PanelState::MarkerBitmap))
        m_marker = marker->toTrueColour();
    m_core = std::make_unique<MainWindowCore>(std::move(game), *this, m_options.core);
}

MainWindow::~MainWindow() {
    // The game goes first, while the window still stands: it writes the rank picture back.
    m_core.reset();
    if (m_window != nullptr && mainWindowHandle() == nativeWindowId())
        setMainWindowHandle(0);
    if (m_window != nullptr && IsWindow(m_window)) {
        // Nothing of the window may call back into this object any more.
        SetWindowLongPtrW(m_window, DWLP_USER, 0);
        DestroyWindow(m_window);
    }
    if (m_measureDc != nullptr)
        DeleteDC(m_measureDc);
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
    if (m_smallIcon != nullptr)
        DestroyIcon(m_smallIcon);
}

bool MainWindow::create() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    m_window = CreateDialogParamW(instance(), MAKEINTRESOURCEW(IDD_MAIN_WINDOW), nullptr,
                                  dialogProcedure, reinterpret_cast<LPARAM>(this));
    return m_window != nullptr && m_initialised;
}

INT_PTR CALLBACK MainWindow::dialogProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<MainWindow*>(l);
        SetWindowLongPtrW(window, DWLP_USER, l);
        self->m_window = window;
        self->initialise();
        // The focus goes nowhere: the buttons take none, and Escape reaches the dialog.
        return FALSE;
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self != nullptr ? self->handle(message, w, l) : FALSE;
}

void MainWindow::initialise() {
    const std::wstring caption = toUtf16(std::string(build::ProgramName) + build::EditionLabel);
    SetWindowTextW(m_window, caption.c_str());
    if (HMENU menu = GetMenu(m_window)) {
        const std::wstring portal = toUtf16(build::PortalName);
        ModifyMenuW(menu, ID_GAME_PAGE, MF_BYCOMMAND | MF_STRING, ID_GAME_PAGE, portal.c_str());
    }
    m_panel = GetDlgItem(m_window, IDC_DISPLAY_PANEL);
    SetWindowSubclass(m_panel, panelProcedure, IDC_DISPLAY_PANEL,
                      reinterpret_cast<DWORD_PTR>(this));
    for (int id : {IDC_AUTOPLAY, IDC_PLAY_HINT, IDC_SHOW_HINT, IDC_COLLAPSE}) {
        PictureButton& b = m_buttons[id];
        b.window = GetDlgItem(m_window, id);
        SetWindowSubclass(b.window, buttonProcedure, static_cast<UINT_PTR>(id),
                          reinterpret_cast<DWORD_PTR>(this));
    }

    m_icon =
        static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_WINDOW_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    m_smallIcon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_WINDOW_ICON),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    if (m_options.useTray)
        m_tray =
            std::make_unique<TrayIcon>(m_window, m_smallIcon != nullptr ? m_smallIcon : m_icon);

    m_toolTips =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, instance(), nullptr);
    if (m_toolTips != nullptr) {
        SendMessageW(m_toolTips, TTM_SETMAXTIPWIDTH, 0, 300);
        for (unsigned slot = 0; slot < TextSlots::Count; ++slot) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = m_window;
            tool.uId = slot;
            tool.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }

    // The client area is the skin's size in pixels, whatever the template's font made of it.
    const Size skin = m_skinImage.empty() ? SkinSize : m_skinImage.size();
    sizeClientArea(skin.width, skin.height);
    layoutButtons();
    MoveWindow(m_panel, PanelPlace.left, PanelPlace.top, PanelPlace.width(), PanelPlace.height(),
               FALSE);
    // A screen of more than 96 dots per inch: the window grows by the sizing rule, the panel
    // takes its larger place.
    HDC screen = GetDC(nullptr);
    const int dpi = (GetDeviceCaps(screen, LOGPIXELSX) + GetDeviceCaps(screen, LOGPIXELSY)) / 2;
    ReleaseDC(nullptr, screen);
    if (const std::optional<Size> outer = highResolutionWindowSize(dpi, skin)) {
        MoveWindow(m_panel, HighResolutionPanelPlace.left, HighResolutionPanelPlace.top,
                   HighResolutionPanelPlace.width(), HighResolutionPanelPlace.height(), FALSE);
        SetWindowPos(m_window, nullptr, 0, 0, outer->width, outer->height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_initialised = true;
    m_core->init();
}

void MainWindow::sizeClientArea(int width, int height) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE));
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, GetMenu(m_window) != nullptr, exStyle);
    SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes more than the frame's rule allows for.
    RECT client{};
    GetClientRect(m_window, &client);
    const int missing = height - (client.bottom - client.top);
    const int extra = width - (client.right - client.left);
    if (missing != 0 || extra != 0)
        SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left + extra,
                     outer.bottom - outer.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::layoutButtons() {
    const std::pair<int, Point> places[] = {{IDC_SHOW_HINT, ShowHintPlace},
                                            {IDC_PLAY_HINT, PlayHintPlace},
                                            {IDC_AUTOPLAY, AutoPlayPlace},
                                            {IDC_COLLAPSE, CollapsePlace}};
    for (const auto& [id, at] : places)
        MoveWindow(button(id)->window, at.x, at.y, MainButtonSize.width, MainButtonSize.height,
                   TRUE);
}

void MainWindow::show() {
    if (m_window == nullptr || m_ended)
        return;
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    // The core's waits between clicks handle the window's messages as its loop does.
    desktop().setPumpHook([this] {
        MSG message;
        while (!m_ended && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            dispatch(message);
        }
    });
}

void MainWindow::dispatch(MSG& message) {
    // Keys go to the dialog in front (Escape, Tab and Enter as dialogs take them).
    if (!IsDialogMessageW(activeOwner(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MainWindow::run() {
    show();
    MSG message;
    while (!m_ended && GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatch(message);
    desktop().setPumpHook({});
}

INT_PTR MainWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        if (w == SIZE_MINIMIZED) {
            if (m_core)
                m_core->onMinimized();
        } else {
            clientResized(LOWORD(l), HIWORD(l));
        }
        return TRUE;
    case WM_ERASEBKGND:
        // The paint covers the whole client area.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        if (IsIconic(m_window)) {
            RECT client;
            GetClientRect(m_window, &client);
            const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
            const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
            DrawIcon(dc, x, y, m_icon);
        } else {
            paintClient(dc);
        }
        EndPaint(m_window, &paint);
        return TRUE;
    }
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(m_icon);
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
    case WM_COMMAND:
        onCommand(LOWORD(w));
        return TRUE;
    case WM_TIMER:
        if (static_cast<int>(w) == PageTimerId)
            m_slots.turnPage();
        else if (m_core)
            m_core->onTimer(static_cast<int>(w));
        return TRUE;
    case TrayIcon::TrayCallbackMessage:
        onTrayMessage(static_cast<UINT>(w), static_cast<UINT>(l));
        return TRUE;
    case WM_CLOSE:
        close();
        return TRUE;
    case EndRequestMessage:
        endOnRequest();
        return TRUE;
    case WM_QUERYENDSESSION:
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_ENDSESSION:
        if (w != FALSE)
            endSession();
        return TRUE;
    case WM_DESTROY:
        // Also a window destroyed by something other than its own end: the run ends as if it
        // had been closed.
        if (!m_finished && m_core)
            m_core->end();
        finish();
        return TRUE;
    default:
        return FALSE;
    }
}

void MainWindow::onCommand(int id) {
    if (!m_core)
        return;
    switch (id) {
    case IDCANCEL: // Escape ends the window at once, as its close box does
        close();
        break;
    case IDC_AUTOPLAY:
        m_core->toggleAutoPlay();
        break;
    case IDC_SHOW_HINT:
        m_core->onShowHint();
        break;
    case IDC_PLAY_HINT:
        m_core->onPlayHint();
        break;
    case IDC_COLLAPSE:
        m_core->onCollapseExpand();
        break;
    case ID_PROGRAM_OPTIONS:
    case ID_TRAY_OPTIONS:
        m_core->onMenuCommand(MenuCommand::ProgramOptions);
        break;
    case ID_REQUEST_FEATURE:
        m_core->onMenuCommand(MenuCommand::RequestFeature);
        break;
    case ID_GAME_PAGE:
        m_core->onMenuCommand(MenuCommand::GamePage);
        break;
    case ID_ABOUT:
        m_core->onMenuCommand(MenuCommand::About);
        break;
    case ID_WEBSITE:
        m_core->onMenuCommand(MenuCommand::Website);
        break;
    case ID_INSTRUCTIONS:
        m_core->onMenuCommand(MenuCommand::Instructions);
        break;
    case ID_BUG_REPORT:
        m_core->onMenuCommand(MenuCommand::BugReport);
        break;
    case ID_TRAY_RESTORE:
        m_core->onMenuCommand(MenuCommand::Restore);
        break;
    case ID_APP_EXIT:
        m_core->onMenuCommand(MenuCommand::Exit);
        break;
    default: // IDOK among them: there is no default button, Enter does nothing
        break;
    }
}

void MainWindow::close() {
    if (m_ended)
        return;
    if (m_modalDepth > 0) {
        // A dialog runs its own loop inside the window's: it is closed first, and the window ends
        // when its loop has returned.
        m_endPending = true;
        closeOpenDialogs();
        return;
    }
    if (m_core)
        m_core->end();
    finish();
    DestroyWindow(m_window);
}

void MainWindow::finish() {
    if (m_finished)
        return;
    m_finished = true;
    if (m_tray)
        m_tray->remove();
    for (const auto& [id, period] : m_timers)
        KillTimer(m_window, static_cast<UINT_PTR>(id));
    m_timers.clear();
    m_ended = true;
    PostQuitMessage(0);
}

void MainWindow::endOnRequest() {
    if (m_ended)
        return;
    if (m_core)
        m_core->end();
    close();
}

void MainWindow::endSession() {
    if (m_core)
        m_core->end();
    closeOpenDialogs();
    finish();
    // The system may end the process as soon as this returns.
    m_core.reset();
}

HWND MainWindow::activeOwner() const {
    HWND owner = m_window;
    for (int depth = 0; depth < MaxNestedDialogs; ++depth) {
        HWND popup = GetWindow(owner, GW_ENABLEDPOPUP);
        if (popup == nullptr || popup == owner || !IsWindowVisible(popup))
            break;
        owner = popup;
    }
    return owner;
}

void MainWindow::closeOpenDialogs() {
    EndMenu();
    spw::closeOpenDialogs();
    closeBugReportWindow();
    struct Found {
        HWND main;
        std::vector<HWND> windows;
    } found{m_window, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& f = *reinterpret_cast<Found*>(data);
            for (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr;
                 owner = GetWindow(owner, GW_OWNER))
                if (owner == f.main) {
                    f.windows.push_back(window);
                    break;
                }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // A message box closes as its Cancel (or only) button would.
    for (HWND window : found.windows)
        if (IsWindowVisible(window) && window != m_toolTips)
            PostMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace spw::win
