#include "winapp/dialogs/BitmapIcon.h"
#include "winapp/dialogs/DialogIds.h"
#include "winapp/dialogs/DialogSupport.h"
#include "winapp/dialogs/Dialogs.h"

#include "platform/Folders.h"
#include "platform/WindowsText.h"
#include "present/OptionsModel.h"

#include <commctrl.h>

#include <array>
#include <utility>

namespace spw {

namespace {

constexpr int PlayIcon = 133;
constexpr int BrowseIcon = 134;

// Which control shows which value of the model.
constexpr std::array<std::pair<int, OptionsCheck>, 8> CheckBoxes = {{
    {IDC_ALWAYS_ON_TOP, OptionsCheck::AlwaysOnTop},
    {IDC_ALWAYS_HINT, OptionsCheck::AlwaysHint},
    {IDC_MINIMIZE_TO_TRAY, OptionsCheck::MinimizeToTray},
    {IDC_ALWAYS_PLAY_AGAIN, OptionsCheck::AlwaysPlayAgain},
    {IDC_PLAY_SOUND_ON_START, OptionsCheck::PlaySoundOnStart},
    {IDC_REFILL_BUCKET, OptionsCheck::RefillBucket},
    {IDC_LOWER_STAKES, OptionsCheck::LowerStakes},
    {IDC_STOCKPILE_MODE, OptionsCheck::StockpileMode},
}};
constexpr std::array<std::pair<int, OptionsList>, 4> Lists = {{
    {IDC_PLAY_TIME, OptionsList::PlayTime},
    {IDC_BET, OptionsList::Bet},
    {IDC_LINES, OptionsList::Choice},
    {IDC_STOCKPILE_RANK, OptionsList::Rank},
}};
constexpr std::array<std::pair<int, OptionsText>, 2> TextFields = {{
    {IDC_SOUND_FILE, OptionsText::SoundFile},
    {IDC_TEMPLATE_PACK, OptionsText::TemplatePack},
}};

// The dialog while it is open: the model it shows, and the pictures and tips of its buttons.
struct OptionsDialog {
    explicit OptionsDialog(const std::string& settingsPath) : model(settingsPath) {}

    OptionsModel model;
    IconHandle playIcon;
    IconHandle browseIcon;
    HWND tips = nullptr;
    // Set while the dialog writes its own fields, whose change notices are not the user's edits.
    bool showing = false;
};

// Null before WM_INITDIALOG.
OptionsDialog* stateOf(HWND dialog) {
    return reinterpret_cast<OptionsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

bool isChecked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void enable(HWND dialog, int id, bool on) {
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// The text a field shows, as the model takes it back: while the field shows what the setting in
// memory showed, the setting's own bytes (a name that is not UTF-8 is shown with U+FFFD in it and
// must not be rewritten by a save of other options).
std::string fieldText(HWND dialog, int id, const OptionsModel& model, OptionsText field) {
    const std::string shown = dialogs::controlText(dialog, id);
    const std::string& inMemory = model.textInMemory(field);
    return toUtf16(shown) == toUtf16(inMemory) ? inMemory : shown;
}

// The model's values and enabled states into the controls; the text fields only when asked, so
// that a field being typed in keeps its caret.
void showModel(HWND dialog, OptionsDialog& state, bool withTexts) {
    const OptionsModel& model = state.model;
    state.showing = true;
    for (const auto& [id, value] : CheckBoxes)
        check(dialog, id, model.checked(value));
    const bool useAll = model.checked(OptionsCheck::UseAll);
    check(dialog, IDC_USE_ALL, useAll);
    check(dialog, IDC_RESERVE, !useAll);
    for (const auto& [id, list] : Lists)
        SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(model.selection(list)),
                            0);
    if (withTexts)
        for (const auto& [id, field] : TextFields)
            dialogs::setControlText(dialog, id, model.text(field));
    SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_SETPOS, TRUE, model.speed());
    dialogs::setControlText(dialog, IDC_SPEED_GROUP, model.speedCaption());

    const bool sound = model.soundControlsEnabled();
    enable(dialog, IDC_SOUND_FILE, sound);
    enable(dialog, IDC_PLAY_SOUND_BUTTON, sound);
    enable(dialog, IDC_BROWSE_SOUND, sound);
    enable(dialog, IDC_PLAY_TIME, model.playTimeEnabled());
    state.showing = false;
}

void addTip(HWND tips, HWND dialog, int id, const char* text) {
    const std::wstring tip = toUtf16(text);
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = dialog;
    info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    info.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void initialise(HWND dialog, OptionsDialog& state) {
    dialogs::registerOpenDialog(dialog, IDD_PROGRAM_OPTIONS);
    SetWindowTextW(dialog, toUtf16(OptionsTitle).c_str());
    for (const auto& [id, value] : CheckBoxes)
        dialogs::setControlText(dialog, id, optionsCheckCaption(value));
    dialogs::setControlText(dialog, IDC_USE_ALL, optionsCheckCaption(OptionsCheck::UseAll));
    for (const auto& [id, list] : Lists)
        for (const char* item : optionsListItems(list))
            SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(toUtf16(item).c_str()));
    SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_SETRANGE, FALSE,
                        MAKELPARAM(FastestSpeed, SlowestSpeed));
    SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_SETTICFREQ, 1, 0);
    SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_SETPAGESIZE, 0, 1);

    state.playIcon = iconFromBitmap(PlayIcon);
    state.browseIcon = iconFromBitmap(BrowseIcon);
    SendDlgItemMessageW(dialog, IDC_PLAY_SOUND_BUTTON, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(state.playIcon.get()));
    for (int id : {IDC_BROWSE_SOUND, IDC_BROWSE_PACK})
        SendDlgItemMessageW(dialog, id, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(state.browseIcon.get()));
    SendDlgItemMessageW(dialog, IDC_TEMPLATE_PACK, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(toUtf16(PackPlaceholder).c_str()));

    state.tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    if (state.tips != nullptr) {
        // The tip of the speed is long: wrapped as a paragraph.
        SendMessageW(state.tips, TTM_SETMAXTIPWIDTH, 0, 300);
        addTip(state.tips, dialog, IDC_PLAY_SOUND_BUTTON, SoundPlayTip);
        addTip(state.tips, dialog, IDC_BROWSE_SOUND, SoundBrowseTip);
        addTip(state.tips, dialog, IDC_BROWSE_PACK, PackBrowseTip);
        addTip(state.tips, dialog, IDC_PLAY_SPEED, SpeedMeaning);
    }
    showModel(dialog, state, true);
}

void onOK(HWND dialog, OptionsDialog& state) {
    if (const auto failure = state.model.save()) {
        // The warning belongs to the dialog, so that it opens over it, and the dialog stays open
        // with every choice in it.
        showMessage(dialog, MessageKind::Warning, OptionsTitle, *failure);
        return;
    }
    EndDialog(dialog, IDOK);
}

// A command from a control; true when it was the dialog's to handle.
bool onCommand(HWND dialog, OptionsDialog& state, int id, int code) {
    OptionsModel& model = state.model;
    if (code == BN_CLICKED) {
        for (const auto& [checkId, value] : CheckBoxes)
            if (checkId == id) {
                model.setChecked(value, isChecked(dialog, id));
                if (value == OptionsCheck::AlwaysPlayAgain)
                    model.onPlayAgainToggle();
                showModel(dialog, state, false);
                return true;
            }
    }
    switch (id) {
    case IDOK:
        onOK(dialog, state);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case IDC_DEFAULT:
        model.setDefaults();
        showModel(dialog, state, true);
        return true;
    case IDC_USE_ALL:
    case IDC_RESERVE:
        if (code != BN_CLICKED)
            return false;
        model.setChecked(OptionsCheck::UseAll, isChecked(dialog, IDC_USE_ALL));
        return true;
    case IDC_PLAY_SOUND_BUTTON:
        if (const std::string sound = model.soundToPlay(executableFolder()); !sound.empty())
            dialogs::playDialogSound(sound);
        return true;
    case IDC_BROWSE_SOUND:
        model.choose(OptionsText::SoundFile, dialogs::chosenSoundFile(dialog));
        showModel(dialog, state, true);
        return true;
    case IDC_BROWSE_PACK:
        model.choose(OptionsText::TemplatePack,
                     dialogs::chosenPackFolder(dialog, model.text(OptionsText::TemplatePack)));
        showModel(dialog, state, true);
        return true;
    default:
        break;
    }
    if (code == EN_CHANGE && !state.showing) {
        for (const auto& [fieldId, field] : TextFields)
            if (fieldId == id) {
                model.setText(field, fieldText(dialog, id, model, field));
                return true;
            }
    }
    if (code == CBN_SELCHANGE) {
        for (const auto& [listId, list] : Lists)
            if (listId == id) {
                const auto chosen = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
                model.select(list, static_cast<int>(chosen));
                if (list == OptionsList::PlayTime)
                    model.onPlayTimeChange();
                showModel(dialog, state, false);
                return true;
            }
    }
    return false;
}

INT_PTR CALLBACK optionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        initialise(dialog, *reinterpret_cast<OptionsDialog*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (OptionsDialog* state = stateOf(dialog))
            return onCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        return FALSE;
    case WM_HSCROLL:
        if (OptionsDialog* found = stateOf(dialog);
            found != nullptr &&
            reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_PLAY_SPEED)) {
            OptionsDialog& state = *found;
            state.model.setSpeed(
                static_cast<int>(SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_GETPOS, 0, 0)));
            dialogs::setControlText(dialog, IDC_SPEED_GROUP, state.model.speedCaption());
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        dialogs::unregisterOpenDialog(dialog);
        // The buttons let go of their icons before the icons are destroyed with the state.
        for (int id : {IDC_PLAY_SOUND_BUTTON, IDC_BROWSE_SOUND, IDC_BROWSE_PACK})
            SendDlgItemMessageW(dialog, id, BM_SETIMAGE, IMAGE_ICON, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool runOptionsDialog(HWND owner, const std::string& settingsPath) {
    if (dialogs::bringOpenDialogForward(IDD_PROGRAM_OPTIONS))
        return false;
    // The slider and the tool tips are common controls.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    OptionsDialog state(settingsPath);
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROGRAM_OPTIONS), owner,
                        optionsProc, reinterpret_cast<LPARAM>(&state));
    return result == IDOK;
}

} // namespace spw
