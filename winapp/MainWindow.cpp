#include "winapp/MainWindow.h"

#include "platform/WindowsText.h"
#include "resources/ResourceStore.h"
#include "winapp/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace spw::win {

namespace {

constexpr PictureSet AutoPlayIdle{150, 151, 152, 164};
constexpr PictureSet AutoPlayRunning{153, 154, 155, 159};
constexpr PictureSet PlayHintSet{144, 145, 146, 162};
constexpr PictureSet ShowHintSet{147, 148, 149, 163};
constexpr PictureSet CollapseExpanded{138, 139, 140, 160};
constexpr PictureSet CollapseCollapsed{141, 142, 143, 161};

constexpr int SkinBitmap = 156;
constexpr int ButtonWidth = 99;
constexpr int ButtonHeight = 34;
constexpr POINT ShowHintPosition{11, 236};
constexpr POINT PlayHintPosition{11, 271};
constexpr POINT AutoPlayPosition{118, 236};
constexpr POINT CollapsePosition{118, 271};
// The display panel covers the skin's dark DISPLAY area; on a high-resolution screen it takes the
// slightly larger place the sizing rule gives it.
constexpr RECT PanelPlace{8, 11, 8 + 212, 11 + 179};
constexpr RECT HighResolutionPanelPlace{8, 11, 8 + 220, 11 + 180};
constexpr POINT PanelSkinOrigin{8, 11};
// The rank label is shown squeezed into the skin's RANK box.
constexpr RECT RankTarget{150, 209, 150 + 61, 209 + 11};
constexpr int RankSourceWidth = 61;
constexpr int RankSourceHeight = 15;
// More dialogs than are ever open one above the other.
constexpr int MaxNestedDialogs = 16;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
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

MainWindow::MainWindow() : m_skin(resourcePicture(SkinBitmap)) {}

MainWindow::~MainWindow() {
    if (m_window != nullptr && IsWindow(m_window)) {
        // The window goes with its object; nothing of it may call back any more.
        SetWindowLongPtrW(m_window, DWLP_USER, 0);
        DestroyWindow(m_window);
    }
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
    return m_window != nullptr;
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
    m_panel = GetDlgItem(m_window, IDC_DISPLAY_PANEL);
    for (int id : {IDC_AUTOPLAY, IDC_PLAY_HINT, IDC_SHOW_HINT, IDC_COLLAPSE}) {
        PictureButton& b = m_buttons[id];
        b.window = GetDlgItem(m_window, id);
        SetWindowSubclass(b.window, buttonProcedure, static_cast<UINT_PTR>(id),
                          reinterpret_cast<DWORD_PTR>(this));
        // The buttons take no focus from the keyboard's Tab.
        SetWindowLongPtrW(b.window, GWL_STYLE,
                          GetWindowLongPtrW(b.window, GWL_STYLE) &
                              ~static_cast<LONG_PTR>(WS_TABSTOP));
    }
    m_expandedFlag = 1;
    give(IDC_AUTOPLAY, AutoPlayIdle);
    give(IDC_PLAY_HINT, PlayHintSet);
    give(IDC_SHOW_HINT, ShowHintSet);
    give(IDC_COLLAPSE, CollapseExpanded);

    m_icon =
        static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_WINDOW_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    m_smallIcon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_WINDOW_ICON),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    m_tray = std::make_unique<TrayIcon>(m_window, m_smallIcon != nullptr ? m_smallIcon : m_icon);

    m_toolTips =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, instance(), nullptr);
    if (m_toolTips != nullptr) {
        for (unsigned slot = 0; slot < TextSlotCount; ++slot) {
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
    sizeClientArea(m_skin.empty() ? SkinWidth : m_skin.width(),
                   m_skin.empty() ? SkinHeight : m_skin.height());
    layoutButtons();
    MoveWindow(m_panel, PanelPlace.left, PanelPlace.top, PanelPlace.right - PanelPlace.left,
               PanelPlace.bottom - PanelPlace.top, FALSE);
    // A screen of more than 96 dots per inch: the window grows by the sizing rule, the panel
    // takes its larger place.
    HDC screen = GetDC(nullptr);
    const int dpi = (GetDeviceCaps(screen, LOGPIXELSX) + GetDeviceCaps(screen, LOGPIXELSY)) / 2;
    ReleaseDC(nullptr, screen);
    if (dpi > 96) {
        const int width = m_skin.empty() ? SkinWidth : m_skin.width();
        const int height = m_skin.empty() ? SkinHeight : m_skin.height();
        const double factor = dpi <= 120 ? 1.18 : dpi <= 144 ? 1.21 : 1.39;
        MoveWindow(m_panel, HighResolutionPanelPlace.left, HighResolutionPanelPlace.top,
                   HighResolutionPanelPlace.right - HighResolutionPanelPlace.left,
                   HighResolutionPanelPlace.bottom - HighResolutionPanelPlace.top, FALSE);
        SetWindowPos(m_window, nullptr, 0, 0, static_cast<int>(width * 1.03),
                     static_cast<int>(height * factor), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    onInitDialog();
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
    const std::pair<int, POINT> places[] = {{IDC_SHOW_HINT, ShowHintPosition},
                                            {IDC_PLAY_HINT, PlayHintPosition},
                                            {IDC_AUTOPLAY, AutoPlayPosition},
                                            {IDC_COLLAPSE, CollapsePosition}};
    for (const auto& [id, at] : places) {
        MoveWindow(button(id)->window, at.x, at.y, ButtonWidth, ButtonHeight, TRUE);
    }
}

int MainWindow::run() {
    if (m_window == nullptr)
        return 0;
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    MSG message;
    while (!m_ended && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(m_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

INT_PTR MainWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        clientResized(LOWORD(l), HIWORD(l));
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
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_MINIMIZE)
            onMinimized();
        return FALSE; // then the default handling: the window minimises as usual
    case WM_COMMAND: {
        const int id = LOWORD(w);
        if (id == IDCANCEL) {
            // Escape ends the window at once, as its close box does.
            close();
            return TRUE;
        }
        if (id == IDOK)
            return TRUE; // no default button: Enter does nothing
        if (id == ID_APP_EXIT) {
            close();
            return TRUE;
        }
        onCommand(id);
        return TRUE;
    }
    case WM_TIMER:
        onTimer(static_cast<int>(w));
        return TRUE;
    case TrayIcon::TrayCallbackMessage:
        onTrayMessage(static_cast<UINT>(w), static_cast<UINT>(l));
        return TRUE;
    case WM_CLOSE:
        close();
        return TRUE;
    case WM_QUERYENDSESSION:
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_ENDSESSION:
        // The session ends once this returns: everything the end writes is written now.
        if (w != FALSE) {
            onEnding();
            finish();
        }
        return TRUE;
    case WM_DESTROY:
        // Also a window destroyed by something else than its own end.
        finish();
        return TRUE;
    default:
        return FALSE;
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
    onEnding();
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
    close();
}

void MainWindow::modalEnded() {
    --m_modalDepth;
    if (m_modalDepth == 0 && m_endPending && !m_ended) {
        m_endPending = false;
        close();
    }
}

HWND MainWindow::activeOwner() const {
    // The innermost enabled window of this thread that a dialog of the program owns.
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
    struct Found {
        HWND main;
        std::vector<HWND> dialogs;
    } found{m_window, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& f = *reinterpret_cast<Found*>(data);
            for (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr;
                 owner = GetWindow(owner, GW_OWNER))
                if (owner == f.main) {
                    f.dialogs.push_back(window);
                    break;
                }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Closing a dialog is what Cancel does; a message box closes the same way.
    for (HWND dialog : found.dialogs)
        if (IsWindowVisible(dialog))
            PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// --- painting --------------------------------------------------------------------------------

void MainWindow::clientResized(int width, int height) {
    if (height <= 0)
        return;
    const int W = width;
    const int H = height;
    m_textRects = {{
        {9, H - 19, W - 75, H - 2},
        {W - 59, H - 17, W, H - 2},
        {W - 218, H - 135, W - 116, H - 122},
        {W - 115, H - 138, W - 5, H - 125},
        {W - 218, H - 118, W - 116, H - 103},
        {W - 115, H - 125, W - 5, H - 110},
    }};
    if (m_toolTips != nullptr)
        for (unsigned slot = 0; slot < TextSlotCount; ++slot) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = m_window;
            tool.uId = slot;
            tool.rect = m_textRects[slot];
            SendMessageW(m_toolTips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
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
    m_skin.draw(dc, 0, 0, 0, m_expandedFlag == 1 ? 0 : m_skinOffsetY, width, height);

    if (!m_textFont) {
        // Arial at 10 points, always measured at 96 dots per inch: a character height of 13
        // pixels.
        m_textFont.reset(CreateFontW(-MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial"));
    }
    HGDIOBJ fontBefore = SelectObject(dc, m_textFont.get());
    SetBkMode(dc, TRANSPARENT);
    for (unsigned slot = 0; slot < TextSlotCount; ++slot) {
        const std::wstring text = toUtf16(shownSlotText(slot));
        if (text.empty())
            continue;
        SetTextColor(dc, slot < 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        RECT rect = m_textRects[slot];
        // A text is cut at its slot's sides, but its descenders may reach a little below: a
        // 13-pixel font does not fit a 13-pixel slot whole.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom + 4);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        RestoreDC(dc, saved);
    }
    SelectObject(dc, fontBefore);

    if (const Image* rank = rankPicture(); rank != nullptr && !rank->empty()) {
        const Dib label(*rank);
        HDC labelDc = CreateCompatibleDC(dc);
        HGDIOBJ labelBefore = SelectObject(labelDc, label.handle());
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, RankTarget.left, RankTarget.top, RankTarget.right - RankTarget.left,
                   RankTarget.bottom - RankTarget.top, labelDc, 0, 0,
                   std::min(RankSourceWidth, label.width()),
                   std::min(RankSourceHeight, label.height()), SRCCOPY);
        SelectObject(labelDc, labelBefore);
        DeleteDC(labelDc);
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, bufferBefore);
    DeleteObject(buffer);
    DeleteDC(dc);
}

Image MainWindow::panelPicture(int width, int height) {
    const Image* skin = ResourceStore::bitmap(SkinBitmap);
    if (skin == nullptr)
        return Image::trueColour(width, height);
    return skin->crop({PanelSkinOrigin.x, PanelSkinOrigin.y, PanelSkinOrigin.x + width - 1,
                       PanelSkinOrigin.y + height - 1});
}

void MainWindow::drawPanel(HDC dc, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    const Dib picture(panelPicture(width, height).toTrueColour());
    picture.draw(dc, rect.left, rect.top);
}

void MainWindow::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_STATIC && item.hwndItem == m_panel) {
        drawPanel(item.hDC, item.rcItem);
        return;
    }
    const PictureButton* b = button(static_cast<int>(item.CtlID));
    if (b == nullptr)
        return;
    const Dib& picture =
        b->pictureFor((item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_DISABLED) != 0);
    picture.draw(item.hDC, item.rcItem.left, item.rcItem.top);
}

void MainWindow::repaintPanel(const RECT* area) {
    if (m_panel != nullptr)
        InvalidateRect(m_panel, area, FALSE);
}

void MainWindow::repaintClient(const RECT& area) {
    InvalidateRect(m_window, &area, FALSE);
}

// --- text slots --------------------------------------------------------------------------------

bool MainWindow::setSlotText(unsigned index, const std::string& text, bool repaint) {
    if (index >= TextSlotCount)
        return false;
    if (m_texts[index] == text)
        return true;
    m_texts[index] = text;
    if (repaint && m_window != nullptr) {
        RECT rect = m_textRects[index];
        rect.bottom += 4; // the descenders below the slot
        InvalidateRect(m_window, &rect, FALSE);
    }
    return true;
}

std::string MainWindow::slotText(unsigned index) const {
    return index < TextSlotCount ? m_texts[index] : std::string();
}

bool MainWindow::setSlotToolTip(unsigned index, const std::string& text) {
    if (index >= TextSlotCount)
        return false;
    if (m_toolTipTexts[index] != text) {
        m_toolTipTexts[index] = text;
        updateToolTip(index);
    }
    return true;
}

void MainWindow::updateToolTip(unsigned index) {
    if (m_toolTips == nullptr)
        return;
    std::wstring text = toUtf16(m_toolTipTexts[index]);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_window;
    tool.uId = index;
    tool.lpszText = text.data();
    SendMessageW(m_toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Long tool tips wrap at the width of the window.
    SendMessageW(m_toolTips, TTM_SETMAXTIPWIDTH, 0, 300);
}

RECT MainWindow::slotRect(unsigned index) const {
    return index < TextSlotCount ? m_textRects[index] : RECT{};
}

// --- buttons -----------------------------------------------------------------------------------

PictureButton* MainWindow::button(int controlId) {
    auto it = m_buttons.find(controlId);
    return it != m_buttons.end() ? &it->second : nullptr;
}

const PictureButton* MainWindow::button(int controlId) const {
    auto it = m_buttons.find(controlId);
    return it != m_buttons.end() ? &it->second : nullptr;
}

void MainWindow::give(int controlId, const PictureSet& set) {
    PictureButton* b = button(controlId);
    if (b == nullptr)
        return;
    b->pictures = {resourcePicture(set.normal), resourcePicture(set.hover),
                   resourcePicture(set.pressed), resourcePicture(set.disabled)};
    b->hover = false;
    if (GetCapture() == b->window)
        ReleaseCapture();
    InvalidateRect(b->window, nullptr, FALSE);
}

void MainWindow::setAutoPlayLook(bool playing) {
    give(IDC_AUTOPLAY, playing ? AutoPlayRunning : AutoPlayIdle);
    if (playing) {
        setButtonEnabled(IDC_SHOW_HINT, false);
        setButtonEnabled(IDC_PLAY_HINT, false);
    } else {
        setButtonEnabled(IDC_PLAY_HINT, true);
        setButtonEnabled(IDC_SHOW_HINT, m_expandedFlag == 1);
    }
    UpdateWindow(m_window);
    InvalidateRect(m_window, nullptr, FALSE);
}

void MainWindow::setExpandedLook(bool expanded) {
    give(IDC_COLLAPSE, expanded ? CollapseExpanded : CollapseCollapsed);
    UpdateWindow(m_window);
    InvalidateRect(m_window, nullptr, FALSE);
}

void MainWindow::setButtonEnabled(int controlId, bool enabled) {
    if (const PictureButton* b = button(controlId))
        EnableWindow(b->window, enabled ? TRUE : FALSE);
}

bool MainWindow::buttonEnabled(int controlId) const {
    const PictureButton* b = button(controlId);
    return b != nullptr && IsWindowEnabled(b->window) != FALSE;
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

// --- collapse and expand ---------------------------------------------------------------------

void MainWindow::collapseOrExpand(bool collapse) {
    m_skinOffsetY = CollapseDelta;
    const int shift = collapse ? -CollapseDelta : CollapseDelta;
    ShowWindow(m_panel, collapse ? SW_HIDE : SW_SHOW);
    for (auto& [id, b] : m_buttons) {
        RECT r;
        GetWindowRect(b.window, &r);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(b.window, r.left, r.top + shift, r.right - r.left, r.bottom - r.top, TRUE);
    }
    RECT outer;
    GetWindowRect(m_window, &outer);
    // The skin's bottom part fills the client area from the first paint of the new size.
    m_expandedFlag = collapse ? 0 : 1;
    SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top + shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(button(IDC_COLLAPSE)->window, collapse ? L"Expand" : L"Collapse");
}

// --- the tray and the desktop ----------------------------------------------------------------

void MainWindow::hideToTray() {
    // Without a notification area there is nowhere to come back from: the window stays
    // minimised.
    if (!m_tray || !m_tray->add())
        return;
    ShowWindow(m_window, SW_HIDE);
}

void MainWindow::restoreFromTray() {
    ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    if (m_tray)
        m_tray->remove();
}

void MainWindow::onTrayMessage(UINT iconId, UINT mouseMessage) {
    if (iconId != TrayIcon::IconId)
        return;
    switch (mouseMessage) {
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU:
        showTrayMenu();
        break;
    case WM_LBUTTONDBLCLK:
        restoreFromTray();
        SetForegroundWindow(m_window);
        break;
    default:
        break;
    }
}

void MainWindow::showTrayMenu() {
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(m_window);
    HMENU menu = LoadMenuW(instance(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    if (menu == nullptr)
        return;
    // Right- and bottom-aligned: the menu's bottom-right corner is at the pointer; the system
    // keeps it on the screen.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON,
                   cursor.x, cursor.y, 0, m_window, nullptr);
    // The menu closes properly only when the window gets a message after it.
    PostMessageW(m_window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void MainWindow::applyAlwaysOnTop(bool onTop) {
    if (onTop)
        SetForegroundWindow(m_window);
    SetWindowPos(m_window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool MainWindow::alwaysOnTopApplied() const {
    return (GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void MainWindow::startTimer(int id, std::uint32_t milliseconds) {
    if (m_ended)
        return;
    // Starting a timer that runs restarts it with the new period.
    SetTimer(m_window, static_cast<UINT_PTR>(id), milliseconds, nullptr);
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

bool MainWindow::cursorOverAutoPlayButton() const {
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return false;
    const PictureButton* b = button(IDC_AUTOPLAY);
    return b != nullptr && WindowFromPoint(cursor) == b->window;
}

void MainWindow::warn(const std::string& text, const std::string& caption) {
    const std::wstring body = toUtf16(text);
    const std::wstring title = toUtf16(caption);
    modal([&](HWND owner) {
        return MessageBoxW(owner, body.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
    });
}

} // namespace spw::win
