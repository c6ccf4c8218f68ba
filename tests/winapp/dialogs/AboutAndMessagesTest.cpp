// The About box, message boxes and the closing of open dialogs, under Wine.

#include "tests/winapp/dialogs/DialogDriver.h"
#include "winapp/dialogs/DialogIds.h"
#include "winapp/dialogs/Dialogs.h"

#include "present/BuildInfo.h"
#include "settings/Config.h"
#include "settings/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <atomic>
#include <vector>

namespace spw {
namespace {

using test::DialogDriver;

class AboutBoxTest : public ::testing::Test {
protected:
    void TearDown() override { setAddressOpener({}); }
};

// The middle of a control's rectangle, in the box's client coordinates.
LPARAM middleOf(HWND box, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(box, id), &rect);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

TEST_F(AboutBoxTest, ShowsItsTextsOpensItsLinksAndClosesWithOk) {
    std::vector<std::string> opened;
    setAddressOpener([&](const std::string& address) { opened.push_back(address); });
    DialogDriver driver([](DialogDriver& user) {
        HWND box = user.waitForDialog("About Spinwright");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(user.text(box, IDC_ABOUT_NAME), std::string("Spinwright ") + SPW_VERSION);
        EXPECT_EQ(user.text(box, IDC_ABOUT_COPYRIGHT), build::copyrightText);
        EXPECT_EQ(user.text(box, IDC_NOTICE_LEGAL), build::legalWarningText);
        EXPECT_EQ(user.text(box, IDC_NOTICE_TRADEMARK), build::trademarkText);
        EXPECT_NE(SendDlgItemMessageW(box, IDC_ABOUT_ICON, STM_GETICON, 0, 0), 0);
        // The link areas are places on the box, never shown as controls.
        EXPECT_FALSE(user.visible(box, IDC_WEBSITE_LINK));
        EXPECT_FALSE(user.visible(box, IDC_CONTACT_LINK));

        // The pointer over a link is a hand; between the links it is not.
        const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
        const auto cursorAt = [&](LPARAM at) {
            POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
            ClientToScreen(box, &screen);
            SetCursorPos(screen.x, screen.y);
            // The move reaches the box as the display's own pointer events too, which Wine may
            // deliver a little later (with the position they had); they settle first.
            Sleep(300);
            SetCursorPos(screen.x, screen.y);
            SendMessageW(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(box),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            CURSORINFO info{};
            info.cbSize = sizeof(info);
            GetCursorInfo(&info);
            return info.hCursor;
        };

        // A press on each link, and one between them, where nothing is.
        RECT website{};
        GetWindowRect(GetDlgItem(box, IDC_WEBSITE_LINK), &website);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&website), 2);
        const LPARAM between = MAKELPARAM(website.left - 4, (website.top + website.bottom) / 2);
        EXPECT_EQ(cursorAt(middleOf(box, IDC_WEBSITE_LINK)), hand);
        EXPECT_NE(cursorAt(between), hand);
        EXPECT_EQ(cursorAt(middleOf(box, IDC_CONTACT_LINK)), hand);
        for (LPARAM at :
             {middleOf(box, IDC_WEBSITE_LINK), between, middleOf(box, IDC_CONTACT_LINK)})
            SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);

        user.click(box, IDOK);
        EXPECT_TRUE(user.waitUntilGone(box));
    });
    runAboutBox(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{build::makerSiteAddress, build::contactPageAddress}));
}

TEST(MessageTest, ShowsItsTitleAndTextUntilOk) {
    DialogDriver driver([](DialogDriver& user) {
        HWND message = user.waitForDialog("Spinwright");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(user.text(message, 0xFFFF), "The pack folder is gone:\nC:\\packs\\\u00e9t\u00e9");
        user.click(message, IDOK);
        EXPECT_TRUE(user.waitUntilGone(message));
    });
    showMessage(nullptr, MessageKind::Warning, "Spinwright",
                "The pack folder is gone:\nC:\\packs\\\u00e9t\u00e9");
}

// An address the shell has no program for: the user is told, with the address to copy.
TEST(MessageTest, AnAddressNothingOpensIsShownInAMessage) {
    const std::string address = "spinwright-nowhere:page";
    DialogDriver driver([&](DialogDriver& user) {
        HWND message = user.waitForDialog("Spinwright");
        ASSERT_NE(message, nullptr);
        EXPECT_NE(user.text(message, 0xFFFF).find(address), std::string::npos)
            << user.text(message, 0xFFFF);
        user.click(message, IDOK);
        EXPECT_TRUE(user.waitUntilGone(message));
    });
    openAddress(nullptr, address);
}

// A window of the test's own that ends every open dialog when it is told to, as the program's
// window does when the session ends.
class Owner {
public:
    Owner() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) -> LRESULT {
            if (message == WM_APP) {
                closeOpenDialogs();
                return 0;
            }
            // The options asked for again while they are open (the tray menu's item).
            if (message == WM_APP + 1) {
                secondOptionsAnswer() = runOptionsDialog(window, {}) ? 1 : 0;
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        };
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SpinwrightDialogOwner";
        RegisterClassW(&windowClass);
        m_window =
            CreateWindowExW(0, windowClass.lpszClassName, L"Dialog owner", WS_OVERLAPPEDWINDOW, 0,
                            0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~Owner() { DestroyWindow(m_window); }
    HWND handle() const { return m_window; }
    static std::atomic<int>& secondOptionsAnswer() {
        static std::atomic<int> answer = -1;
        return answer;
    }

private:
    HWND m_window = nullptr;
};

TEST(CloseOpenDialogsTest, EndsTheOptionsDialogAndTheMessageOverIt) {
    test::ScratchFolder folder;
    const std::string path = folder.file("Corvell.ini");
    CConfig config(path);
    ASSERT_TRUE(saveSettings(defaultSettings(), config));
    ASSERT_TRUE(SetFileAttributesW(pathFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = test::ScratchFolder::read(path);
    Owner owner;
    ASSERT_NE(owner.handle(), nullptr);
    bool saved = true;
    {
        DialogDriver driver([&](DialogDriver& user) {
            HWND dialog = user.waitForDialog("Program options");
            ASSERT_NE(dialog, nullptr);
            user.click(dialog, IDC_MINIMIZE_TO_TRAY);
            user.clickLater(dialog, IDOK);
            HWND warning = user.waitForDialog("Program options", dialog);
            ASSERT_NE(warning, nullptr);
            PostMessageW(owner.handle(), WM_APP, 0, 0);
            EXPECT_TRUE(user.waitUntilGone(warning));
            EXPECT_TRUE(user.waitUntilGone(dialog));
        });
        saved = runOptionsDialog(owner.handle(), path);
    }
    EXPECT_FALSE(saved);
    SetFileAttributesW(pathFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(test::ScratchFolder::read(path), before);
}

TEST(CloseOpenDialogsTest, TheOptionsAskedForAgainBringTheOpenDialogForward) {
    test::ScratchFolder folder;
    const std::string path = folder.file("Corvell.ini");
    Owner owner;
    ASSERT_NE(owner.handle(), nullptr);
    DialogDriver driver([&](DialogDriver& user) {
        HWND dialog = user.waitForDialog("Program options");
        ASSERT_NE(dialog, nullptr);
        PostMessageW(owner.handle(), WM_APP + 1, 0, 0);
        EXPECT_TRUE(user.waitUntil([] { return Owner::secondOptionsAnswer() != -1; }));
        EXPECT_EQ(Owner::secondOptionsAnswer(), 0);
        EXPECT_EQ(user.waitForDialog("Program options", dialog, 1000), nullptr);
        user.click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runOptionsDialog(owner.handle(), path));
}

// The system's choosers themselves, as the browse buttons open them: what the user picks comes
// back as a UTF-8 path, and Cancel answers nothing.
TEST(ChooserTest, TheSystemChoosersAnswerWhatTheUserPicked) {
    test::ScratchFolder folder;
    const std::string sound = folder.file("cloche \u00e9t\u00e9.wav");
    test::ScratchFolder::write(sound, "RIFF");
    {
        DialogDriver driver([&](DialogDriver& user) {
            HWND chooser = user.waitForAnyDialog();
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(user.typeInFirstField(chooser, sound));
            user.click(chooser, IDOK);
            EXPECT_TRUE(user.waitUntilGone(chooser));
        });
        EXPECT_EQ(chooseSoundFile(nullptr), std::optional<std::string>(sound));
    }
    {
        DialogDriver driver([](DialogDriver& user) {
            HWND chooser = user.waitForAnyDialog();
            ASSERT_NE(chooser, nullptr);
            user.click(chooser, IDCANCEL);
            EXPECT_TRUE(user.waitUntilGone(chooser));
        });
        EXPECT_EQ(chooseSoundFile(nullptr), std::nullopt);
    }
    // The folder chooser starts at the pack's folder, which OK then answers.
    DialogDriver driver([](DialogDriver& user) {
        HWND chooser = user.waitForAnyDialog();
        ASSERT_NE(chooser, nullptr);
        user.click(chooser, IDOK);
        EXPECT_TRUE(user.waitUntilGone(chooser));
    });
    EXPECT_EQ(choosePackFolder(nullptr, folder.path()), std::optional<std::string>(folder.path()));
}

} // namespace
} // namespace spw
