#include "winapp/MainWindow.h"

#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/WindowsText.h"
#include "present/BuildInfo.h"
#include "present/SoundFiles.h"
#include "present/SupportCommands.h"
#include "present/WindowRules.h"
#include "resources/ResourceStore.h"
#include "winapp/BugReportWindow.h"
#include "winapp/PanelPainter.h"
#include "winapp/dialogs/Dialogs.h"
#include "winapp/resource.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <vector>

namespace spw::win {

namespace {

// Turns the pages of the texts too long for their slots; no timer of the core has this id.
constexpr int PageTimerId = 120;
// More dialogs than are ever open one above the other.
constexpr int MaxNestedDialogs = 16;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

int controlOf(MainButton button) {
    switch (button) {
    case MainButton::ShowHint:
        return IDC_SHOW_HINT;
    case MainButton::PlayHint:
        return IDC_PLAY_HINT;
    case MainButton::AutoPlay:
        return IDC_AUTOPLAY;
    case MainButton::Collapse:
        return IDC_COLLAPSE;
    }
    return 0;
}

RECT toRect(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

Image skinPicture() {
    const Image* skin = ResourceStore::bitmap(SkinBitmapId);
    return skin != nullptr ? skin->toTrueColour() : Image();
}

// The part of a window that its next paint reaches, as rectangles.
PanelRegion updateRegion(HWND window) {
    PanelRegion region;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(window, rgn, FALSE) != ERROR) {
        const DWORD bytes = GetRegionData(rgn, 0, nullptr);
        std::vector<std::byte> data(bytes);
        auto* header = reinterpret_cast<RGNDATA*>(data.data());
        if (bytes != 0 && GetRegionData(rgn, bytes, header) != 0) {
            const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
            for (DWORD i = 0; i < header->rdh.nCount; ++i)
                region.add({rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
        }
    }
    DeleteObject(rgn);
    return region;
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

template <class Run> auto MainWindow::modal(Run&& run) {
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

// --- painting ----------------------------------------------------------------------------------

void MainWindow::clientResized(int width, int height) {
    if (height <= 0)
        return;
    m_slots.layout(width, height);
    if (m_toolTips != nullptr)
        for (unsigned slot = 0; slot < TextSlots::Count; ++slot) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = m_window;
            tool.uId = slot;
            tool.rect = toRect(m_slots.rect(slot));
            SendMessageW(m_toolTips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
}

HFONT MainWindow::textFont() {
    if (!m_textFont) {
        // Arial at 10 points, always measured at 96 dots per inch: a character height of 13
        // pixels.
        m_textFont.reset(CreateFontW(-MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial"));
    }
    return m_textFont.get();
}

int MainWindow::textWidth(const std::string& text) {
    if (m_measureDc == nullptr)
        m_measureDc = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(m_measureDc, textFont());
    const std::wstring wide = toUtf16(text);
    SIZE size{};
    GetTextExtentPoint32W(m_measureDc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(m_measureDc, before);
    return size.cx;
}

void MainWindow::paintClient(HDC target) {
    RECT client;
    GetClientRect(m_window, &client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off the screen and copied once, so the texts never flicker over the skin.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP buffer = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ bufferBefore = SelectObject(dc, buffer);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    m_skin.draw(dc, 0, 0, 0, m_collapsed ? m_skinOffsetY : 0, width, height);

    HGDIOBJ fontBefore = SelectObject(dc, textFont());
    SetBkMode(dc, TRANSPARENT);
    for (unsigned slot = 0; slot < TextSlots::Count; ++slot) {
        const std::wstring text = toUtf16(m_slots.shownText(slot));
        if (text.empty())
            continue;
        SetTextColor(dc, slot < 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        RECT rect = toRect(m_slots.rect(slot));
        // A text is cut at its slot's sides, but its descenders may reach a little below: a
        // 13-pixel font does not fit a 13-pixel slot whole.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom + 4);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        RestoreDC(dc, saved);
    }
    SelectObject(dc, fontBefore);

    if (const Image* rank = m_core ? m_core->game().rankImage() : nullptr;
        rank != nullptr && !rank->empty()) {
        const Dib label(*rank);
        HDC labelDc = CreateCompatibleDC(dc);
        HGDIOBJ labelBefore = SelectObject(labelDc, label.handle());
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, RankLabelTarget.left, RankLabelTarget.top, RankLabelTarget.width(),
                   RankLabelTarget.height(), labelDc, RankLabelSource.left, RankLabelSource.top,
                   std::min(RankLabelSource.width(), label.width()),
                   std::min(RankLabelSource.height(), label.height()), SRCCOPY);
        SelectObject(labelDc, labelBefore);
        DeleteDC(labelDc);
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, bufferBefore);
    DeleteObject(buffer);
    DeleteDC(dc);
}

LRESULT CALLBACK MainWindow::panelProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                            UINT_PTR id, DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    switch (message) {
    case WM_PAINT:
        self->paintPanel();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole panel
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, panelProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, w, l);
}

void MainWindow::paintPanel() {
    // The core learns which part of the panel reaches the screen: its blink goes by it.
    const PanelRegion repainted = updateRegion(m_panel);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_panel, &paint);
    const Size size = panelSize();
    if (m_core && size.width > 0 && size.height > 0) {
        const PanelState::Paint p = m_core->panel().paint(repainted);
        if (p.newPicture || m_panelBase.size() != size) {
            m_panelBase = m_skinImage.crop({PanelState::SkinOrigin.x, PanelState::SkinOrigin.y,
                                            PanelState::SkinOrigin.x + size.width - 1,
                                            PanelState::SkinOrigin.y + size.height - 1});
            if (m_panelBase.empty())
                m_panelBase = Image::trueColour(size.width, size.height);
            if (p.picture.image != nullptr) {
                if (p.picture.source == PanelState::Thumbnail)
                    drawTransparentStretched(m_panelBase, *p.picture.image, p.picture.at.x,
                                             p.picture.at.y, p.picture.size.width,
                                             p.picture.size.height);
                else
                    drawTransparent(m_panelBase, *p.picture.image, p.picture.at.x, p.picture.at.y);
            }
        }
        Image shown = m_panelBase;
        for (const Point& at : p.markers)
            drawTransparent(shown, m_marker, at.x, at.y);
        Dib(shown).draw(dc, 0, 0);
    }
    EndPaint(m_panel, &paint);
}

Size MainWindow::panelSize() const {
    RECT r{};
    if (m_panel != nullptr)
        GetClientRect(m_panel, &r);
    return {r.right, r.bottom};
}

void MainWindow::repaintPanel() {
    if (m_panel != nullptr)
        InvalidateRect(m_panel, nullptr, FALSE);
}

void MainWindow::repaintPanel(const PanelRegion& part) {
    if (m_panel == nullptr)
        return;
    for (const Rect& r : part.rects()) {
        const RECT area = toRect(r);
        InvalidateRect(m_panel, &area, FALSE);
    }
}

void MainWindow::repaintClientArea(const Rect& area) {
    const RECT r = toRect(area);
    InvalidateRect(m_window, &r, FALSE);
}

void MainWindow::repaintArea(const Rect& area) {
    // The descenders below the slot too.
    RECT r = toRect(area);
    r.bottom += 4;
    InvalidateRect(m_window, &r, FALSE);
}

void MainWindow::drawButton(const DRAWITEMSTRUCT& item) {
    const PictureButton* b = button(static_cast<int>(item.CtlID));
    if (b == nullptr)
        return;
    b->pictureFor((item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_DISABLED) != 0)
        .draw(item.hDC, item.rcItem.left, item.rcItem.top);
}

// --- text slots --------------------------------------------------------------------------------

void MainWindow::setSlotText(unsigned slot, const std::string& text) {
    m_slots.setText(slot, text, true);
}

void MainWindow::setSlotToolTip(unsigned slot, const std::string& text) {
    if (!m_slots.setToolTip(slot, text) || m_toolTips == nullptr)
        return;
    std::wstring wide = toUtf16(text);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_window;
    tool.uId = slot;
    tool.lpszText = wide.data();
    SendMessageW(m_toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::startPageTimer() {
    startTimer(PageTimerId, TextSlots::PageTime);
}

void MainWindow::stopPageTimer() {
    stopTimer(PageTimerId);
}

bool MainWindow::pageTimerActive() const {
    return timerActive(PageTimerId);
}

// --- buttons -----------------------------------------------------------------------------------

PictureButton* MainWindow::button(int controlId) {
    auto it = m_buttons.find(controlId);
    return it != m_buttons.end() ? &it->second : nullptr;
}

void MainWindow::showButton(MainButton which, const ButtonLook& look) {
    PictureButton* b = button(controlOf(which));
    if (b == nullptr)
        return;
    if (b->ids != look.pictures || b->pictures[0].empty()) {
        b->ids = look.pictures;
        b->pictures = {resourcePicture(look.pictures.normal), resourcePicture(look.pictures.hover),
                       resourcePicture(look.pictures.pressed),
                       resourcePicture(look.pictures.disabled)};
        // New pictures start without the hover look.
        b->hover = false;
    }
    EnableWindow(b->window, look.enabled ? TRUE : FALSE);
    const std::wstring text = toUtf16(look.text);
    SetWindowTextW(b->window, text.c_str());
    InvalidateRect(b->window, nullptr, FALSE);
}

LRESULT CALLBACK MainWindow::buttonProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                             UINT_PTR id, DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    PictureButton* b = self->button(static_cast<int>(id));
    switch (message) {
    case WM_MOUSEMOVE:
        // Hover shows only while the program is the active application, on a button that can be
        // clicked; a button disabled while hovered keeps its hover look until the pointer leaves.
        if (b != nullptr && !b->hover && IsWindowEnabled(window) && GetActiveWindow() != nullptr &&
            (w & MK_LBUTTON) == 0) {
            b->hover = true;
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
        if (b != nullptr && b->hover) {
            b->hover = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, buttonProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, w, l);
}

void MainWindow::showCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_skinOffsetY = COLLAPSE_DELTA;
    const int shift = collapsed ? -COLLAPSE_DELTA : COLLAPSE_DELTA;
    ShowWindow(m_panel, collapsed ? SW_HIDE : SW_SHOW);
    for (auto& [id, b] : m_buttons) {
        RECT r;
        GetWindowRect(b.window, &r);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(b.window, r.left, r.top + shift, r.right - r.left, r.bottom - r.top, TRUE);
    }
    m_collapsed = collapsed;
    RECT outer;
    GetWindowRect(m_window, &outer);
    SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top + shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_window, nullptr, FALSE);
}

// --- timers ------------------------------------------------------------------------------------

void MainWindow::startTimer(int id, std::uint32_t milliseconds) {
    if (m_ended)
        return;
    // Starting a timer that runs restarts it with the new period.
    if (SetTimer(m_window, static_cast<UINT_PTR>(id), milliseconds, nullptr) != 0)
        m_timers[id] = milliseconds;
}

void MainWindow::stopTimer(int id) {
    KillTimer(m_window, static_cast<UINT_PTR>(id));
    m_timers.erase(id);
}

bool MainWindow::timerActive(int id) const {
    return m_timers.count(id) != 0;
}

std::uint32_t MainWindow::timerInterval(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() ? it->second : 0;
}

// --- the window and the desktop ----------------------------------------------------------------

bool MainWindow::pointerOverAutoPlayButton() {
    const Point cursor = desktop().cursorPos();
    const PictureButton* b = button(IDC_AUTOPLAY);
    return b != nullptr && WindowFromPoint({cursor.x, cursor.y}) == b->window;
}

void MainWindow::setAlwaysOnTop(bool onTop) {
    if (onTop)
        SetForegroundWindow(m_window);
    SetWindowPos(m_window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

WindowId MainWindow::nativeWindowId() {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(m_window));
}

void MainWindow::bringToFront() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
}

void MainWindow::closeWindow() {
    close();
}

void MainWindow::hideToTray() {
    // Without a notification area there is nowhere to come back from: the window stays
    // minimised.
    if (!m_tray || !m_tray->add())
        return;
    ShowWindow(m_window, SW_HIDE);
}

void MainWindow::showFromTray() {
    ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    if (m_tray)
        m_tray->remove();
}

void MainWindow::onTrayMessage(UINT iconId, UINT mouseMessage) {
    if (iconId != TrayIcon::IconId || !m_core)
        return;
    switch (mouseMessage) {
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU:
        m_core->onTrayEvent(TrayEvent::Context);
        break;
    case WM_LBUTTONDBLCLK:
        m_core->onTrayEvent(TrayEvent::DoubleClick);
        break;
    default:
        break;
    }
}

void MainWindow::popUpTrayMenu() {
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(m_window);
    HMENU menu = LoadMenuW(instance(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    if (menu == nullptr)
        return;
    // Right- and bottom-aligned: the menu's bottom-right corner is at the pointer; the system
    // moves it onto the screen where it would reach beyond.
    modal([&](HWND) {
        return TrackPopupMenu(GetSubMenu(menu, 0),
                              TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, cursor.x,
                              cursor.y, 0, m_window, nullptr);
    });
    // The menu closes properly only when the window gets a message after it.
    PostMessageW(m_window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

std::uint32_t MainWindow::doubleClickInterval() const {
    return GetDoubleClickTime();
}

// --- dialogs and the rest ----------------------------------------------------------------------

bool MainWindow::runOptionsDialog(const std::string& settingsPath) {
    return modal([&](HWND owner) { return spw::runOptionsDialog(owner, settingsPath); });
}

void MainWindow::runAboutBox() {
    modal([](HWND owner) {
        spw::runAboutBox(owner);
        return 0;
    });
}

void MainWindow::showWarning(const std::string& text) {
    modal([&](HWND owner) {
        showMessage(owner, MessageKind::Warning, "Spinwright", text);
        return 0;
    });
}

void MainWindow::runSupportCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::RequestFeature:
        openAddress(featureRequestAddress());
        break;
    case MenuCommand::Website:
        openAddress(websiteAddress());
        break;
    case MenuCommand::Instructions: {
        const InstructionsTarget target = instructionsTarget(executableFolder());
        openAddress(target.localFile.empty() ? target.address : target.localFile);
        break;
    }
    case MenuCommand::BugReport:
        modal([](HWND owner) {
            runBugReportWindow(owner, "hlpmenu");
            return 0;
        });
        break;
    default:
        break;
    }
}

bool MainWindow::bugReportOpen() {
    return bugReportWindowOpen();
}

void MainWindow::playSound(const std::string& soundFile) {
    // A missing or unplayable sound is passed over in silence.
    const std::string path = soundFilePath(executableFolder(), soundFile);
    if (!isPlayableSoundFile(path))
        return;
    const std::wstring wide = toUtf16(path);
    PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void MainWindow::openAddress(const std::string& address) {
    spw::openAddress(activeOwner(), address);
}

} // namespace spw::win
