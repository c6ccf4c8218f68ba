#include "winapp/dialogs/BitmapIcon.h"
#include "winapp/dialogs/DialogIds.h"
#include "winapp/dialogs/DialogSupport.h"
#include "winapp/dialogs/Dialogs.h"

#include "platform/WindowsText.h"
#include "present/AboutBox.h"
#include "present/BuildInfo.h"

#include <windowsx.h>

#include <utility>

namespace spw {

namespace {

constexpr int ProgramIcon = 128;
constexpr COLORREF LinkColour = RGB(0, 0, 255);

struct FontDeleter {
    void operator()(HFONT font) const {
        if (font != nullptr)
            DeleteObject(font);
    }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// What the box holds while it is open.
struct AboutBox {
    IconHandle icon;
    FontHandle noticeFont;
    FontHandle nameFont;
};

// A hidden control's rectangle in the box's client coordinates: the link areas are never shown,
// only their places are used.
RECT clientRectOf(HWND box, int id) {
    RECT rect{};
    HWND control = GetDlgItem(box, id);
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

constexpr std::pair<int, AboutLink> Links[] = {{IDC_WEBSITE_LINK, AboutLink::Website},
                                               {IDC_CONTACT_LINK, AboutLink::Contact}};

// The link under a point of the client area; None between and outside the links.
AboutLink linkAt(HWND box, POINT at) {
    for (const auto& [id, link] : Links) {
        const RECT area = clientRectOf(box, id);
        if (PtInRect(&area, at))
            return link;
    }
    return AboutLink::None;
}

void drawLink(HDC dc, RECT area, AboutLink link) {
    const std::wstring wide = toUtf16(aboutLinkText(link));
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void initialise(HWND box, AboutBox& state) {
    dialogs::registerOpenDialog(box, IDD_ABOUTBOX);
    state.icon = iconFromBitmap(ProgramIcon);
    if (state.icon)
        SendDlgItemMessageW(box, IDC_ABOUT_ICON, STM_SETICON,
                            reinterpret_cast<WPARAM>(state.icon.get()), 0);

    // The name in the bold cut of the box's own font.
    LOGFONTW face{};
    if (auto* boxFont = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
        boxFont != nullptr && GetObjectW(boxFont, sizeof(face), &face) != 0) {
        face.lfWeight = FW_BOLD;
        state.nameFont.reset(CreateFontIndirectW(&face));
        SendDlgItemMessageW(box, IDC_ABOUT_NAME, WM_SETFONT,
                            reinterpret_cast<WPARAM>(state.nameFont.get()), FALSE);
    }
    SetWindowTextW(box, toUtf16(AboutTitle).c_str());
    dialogs::setControlText(box, IDC_ABOUT_NAME, aboutNameText());
    dialogs::setControlText(box, IDC_ABOUT_COPYRIGHT, build::copyrightText);

    // The notices in a small, extra-light face: 11 units high, 5 wide.
    state.noticeFont.reset(CreateFontW(11, 5, 0, 0, FW_EXTRALIGHT, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr));
    for (int id : {IDC_NOTICE_LEGAL, IDC_NOTICE_TRADEMARK})
        SendDlgItemMessageW(box, id, WM_SETFONT, reinterpret_cast<WPARAM>(state.noticeFont.get()),
                            FALSE);
    dialogs::setControlText(box, IDC_NOTICE_LEGAL, build::legalWarningText);
    dialogs::setControlText(box, IDC_NOTICE_TRADEMARK, build::trademarkText);
}

void paint(HWND box) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(box, &paint);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LinkColour);
    for (const auto& [id, link] : Links)
        drawLink(dc, clientRectOf(box, id), link);
    SelectObject(dc, previous);
    EndPaint(box, &paint);
}

INT_PTR CALLBACK aboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        initialise(box, *reinterpret_cast<AboutBox*>(lParam));
        return TRUE;
    case WM_PAINT:
        paint(box);
        return TRUE;
    case WM_SETCURSOR: {
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(box, &at);
        if (reinterpret_cast<HWND>(wParam) == box && linkAt(box, at) != AboutLink::None) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            SetWindowLongPtrW(box, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    case WM_LBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (const AboutLink link = linkAt(box, at); link != AboutLink::None)
            openAddress(box, aboutLinkAddress(link));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        dialogs::unregisterOpenDialog(box);
        if (state != nullptr) {
            // The controls let go of the icon and the fonts before they are deleted.
            SendDlgItemMessageW(box, IDC_ABOUT_ICON, STM_SETICON, 0, 0);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void runAboutBox(HWND owner) {
    if (dialogs::bringOpenDialogForward(IDD_ABOUTBOX))
        return;
    AboutBox state;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, aboutProc,
                    reinterpret_cast<LPARAM>(&state));
}

} // namespace spw
