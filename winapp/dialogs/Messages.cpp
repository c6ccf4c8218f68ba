#include "winapp/dialogs/DialogSupport.h"
#include "winapp/dialogs/Dialogs.h"

#include "platform/WindowsText.h"
#include "present/OptionsModel.h"
#include "present/SoundFiles.h"
#include "present/SupportCommands.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace spw {

namespace {

std::function<std::optional<std::string>(HWND)>& soundFileChooser() {
    static std::function<std::optional<std::string>(HWND)> chooser;
    return chooser;
}

std::function<std::optional<std::string>(HWND, const std::string&)>& packFolderChooser() {
    static std::function<std::optional<std::string>(HWND, const std::string&)> chooser;
    return chooser;
}

std::function<void(const std::string&)>& addressOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::function<void(const std::string&)>& soundPlayer() {
    static std::function<void(const std::string&)> player;
    return player;
}

struct OpenDialog {
    HWND window;
    int templateId;
};

// Innermost last: a dialog opened from another one closes first.
std::vector<OpenDialog>& openDialogs() {
    static std::vector<OpenDialog> dialogs;
    return dialogs;
}

bool isTopmost(HWND window) {
    return window != nullptr && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The dialog windows of this thread that `owner` owns (message boxes, the system's choosers).
std::vector<HWND> ownedDialogs(HWND owner) {
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{owner, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (GetWindow(window, GW_OWNER) == search->owner &&
                std::wstring_view(className) == L"#32770")
                search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What ShellExecuteW's answer means, as a sentence.
std::string shellErrorText(INT_PTR result) {
    switch (result) {
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return "Windows has no program for such addresses.";
    case SE_ERR_FNF:
    case SE_ERR_PNF:
        return "The file was not found.";
    case SE_ERR_ACCESSDENIED:
        return "Access was denied.";
    default:
        return windowsErrorText(GetLastError()) + ".";
    }
}

} // namespace

void showMessage(HWND owner, MessageKind kind, const std::string& title, const std::string& text) {
    UINT style = MB_OK | MB_SETFOREGROUND;
    switch (kind) {
    case MessageKind::Information:
        style |= MB_ICONINFORMATION;
        break;
    case MessageKind::Warning:
        style |= MB_ICONWARNING;
        break;
    case MessageKind::Error:
        style |= MB_ICONERROR;
        break;
    }
    // A message of a window that stays on top of everything must not open behind it.
    if (isTopmost(owner))
        style |= MB_TOPMOST;
    MessageBoxW(owner, toUtf16(text).c_str(), toUtf16(title).c_str(), style);
}

void openAddress(HWND owner, const std::string& address) {
    if (addressOpener()) {
        addressOpener()(address);
        return;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner, L"open", toUtf16(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values up to 32 are the shell's errors: no browser, no program for the address.
    if (result <= 32)
        showMessage(owner, MessageKind::Warning, AddressNotOpenedTitle,
                    addressNotOpenedMessage(address, shellErrorText(result)));
}

std::optional<std::string> chooseSoundFile(HWND owner) {
    wchar_t file[MAX_PATH * 4] = L"*.wav";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrDefExt = L"wav";
    // The file must exist: it is played, never written.
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    return toUtf8(file);
}

std::optional<std::string> choosePackFolder(HWND owner, const std::string& current) {
    const std::wstring start = toUtf16(current);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    const std::wstring title = toUtf16(PackChooserTitle);
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    browse.lpfn = [](HWND window, UINT message, LPARAM, LPARAM data) -> int {
        const auto* folder = reinterpret_cast<const wchar_t*>(data);
        if (message == BFFM_INITIALIZED && folder != nullptr && *folder != L'\0')
            SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder));
        return 0;
    };
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    std::optional<std::string> answer;
    if (chosen != nullptr) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(chosen, path))
            answer = toUtf8(path);
        CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return answer;
}

void closeOpenDialogs() {
    // A copy: ending a dialog unregisters it.
    const std::vector<OpenDialog> open = openDialogs();
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog) {
        // A message box or chooser over the dialog ends first, as Cancel; its loop then hands
        // control back to the dialog's, which sees its end.
        for (HWND owned : ownedDialogs(dialog->window))
            PostMessageW(owned, WM_COMMAND, IDCANCEL, 0);
        EndDialog(dialog->window, IDCANCEL);
    }
}

void setSoundFileChooser(std::function<std::optional<std::string>(HWND owner)> chooser) {
    soundFileChooser() = std::move(chooser);
}

void setPackFolderChooser(
    std::function<std::optional<std::string>(HWND owner, const std::string& current)> chooser) {
    packFolderChooser() = std::move(chooser);
}

void setAddressOpener(std::function<void(const std::string& address)> opener) {
    addressOpener() = std::move(opener);
}

void setDialogSoundPlayer(std::function<void(const std::string& path)> player) {
    soundPlayer() = std::move(player);
}

namespace dialogs {

std::string controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return toUtf8(text);
}

void setControlText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, toUtf16(text).c_str());
}

void registerOpenDialog(HWND dialog, int templateId) {
    openDialogs().push_back({dialog, templateId});
}

void unregisterOpenDialog(HWND dialog) {
    std::erase_if(openDialogs(), [&](const OpenDialog& open) { return open.window == dialog; });
}

bool bringOpenDialogForward(int templateId) {
    for (const OpenDialog& open : openDialogs())
        if (open.templateId == templateId) {
            // What is over the dialog (a message, a chooser) comes forward with it.
            HWND front = GetLastActivePopup(open.window);
            SetForegroundWindow(front != nullptr ? front : open.window);
            return true;
        }
    return false;
}

std::string chosenSoundFile(HWND owner) {
    const auto chosen = soundFileChooser() ? soundFileChooser()(owner) : chooseSoundFile(owner);
    return chosen.value_or(std::string());
}

std::string chosenPackFolder(HWND owner, const std::string& current) {
    const auto chosen = packFolderChooser() ? packFolderChooser()(owner, current)
                                            : choosePackFolder(owner, current);
    return chosen.value_or(std::string());
}

void playDialogSound(const std::string& path) {
    if (soundPlayer()) {
        soundPlayer()(path);
        return;
    }
    // Asynchronous: the call returns at once, and a file that cannot be played plays nothing. A
    // device or a huge file is never handed to the player.
    if (!isPlayableSoundFile(path))
        return;
    PlaySoundW(toUtf16(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

} // namespace dialogs
} // namespace spw
