// The main window's painting: the skin with its text slots and the rank label, the picture
// buttons, the display panel from the core's panel state; and collapse and expand.

#include "winapp/MainWindow.h"

#include "platform/WindowsText.h"
#include "present/WindowRules.h"
#include "winapp/PanelPainter.h"
#include "winapp/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace spw::win {

namespace {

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

} // namespace spw::win
