// The options dialog under Wine, worked from a second thread as a user's clicks would reach it:
// what it shows, what OK writes, what Cancel and Default leave, and a save that fails.

#include "tests/winapp/dialogs/DialogDriver.h"
#include "winapp/dialogs/DialogIds.h"
#include "winapp/dialogs/Dialogs.h"

#include "platform/Folders.h"
#include "present/SoundFiles.h"
#include "settings/Config.h"
#include "settings/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace spw {
namespace {

using test::DialogDriver;
using test::ScratchFolder;

constexpr const char* Title = "Program options";

// A record in which the settings of neighbouring controls differ, and most differ from their
// defaults, so that a control bound to the wrong setting shows.
Settings distinctSettings() {
    Settings values = defaultSettings();
    values.playSpeed = 7;
    values.alwaysHint = true;
    values.minimizeToTray = false;
    values.alwaysOnTop = false;
    values.alwaysPlayAgain = true;
    values.playTime = 3;
    values.playSoundOnStart = true;
    values.soundFile = "C:\\sounds\\bell.wav";
    values.stockpileRank = 4;
    values.stockpileMode = false;
    values.refillBucket = false;
    values.lowerStakes = true;
    values.useAll = false;
    values.lines = 2;
    values.betPer = 5;
    values.templatePack = "C:\\packs\\dusk";
    return values;
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file("Corvell.ini");
        write(distinctSettings());
    }
    void TearDown() override {
        SetFileAttributesW(pathFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        setSoundFileChooser({});
        setDialogSoundPlayer({});
    }

    // The file holds the record, and the program's memory holds what the file loads.
    void write(const Settings& values) {
        CConfig config(path);
        ASSERT_TRUE(saveSettings(values, config)) << config.lastError();
        loadSettings(config);
    }
    Settings fileSettings() const { return readSettings(CConfig(path)); }

    ScratchFolder folder;
    std::string path;
};

TEST_F(OptionsDialogTest, ShowsEverySettingInItsControlAndCancelChangesNothing) {
    const std::string before = ScratchFolder::read(path);
    const Settings inMemory = settings();
    DialogDriver driver([](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        struct Check {
            int id;
            bool on;
        };
        for (const Check& box : std::vector<Check>{{IDC_ALWAYS_ON_TOP, false},
                                                   {IDC_ALWAYS_HINT, true},
                                                   {IDC_MINIMIZE_TO_TRAY, false},
                                                   {IDC_ALWAYS_PLAY_AGAIN, true},
                                                   {IDC_PLAY_SOUND_ON_START, true},
                                                   {IDC_REFILL_BUCKET, false},
                                                   {IDC_LOWER_STAKES, true},
                                                   {IDC_STOCKPILE_MODE, false},
                                                   {IDC_USE_ALL, false},
                                                   {IDC_RESERVE, true}})
            EXPECT_EQ(user.checked(dialog, box.id), box.on) << "check box " << box.id;
        struct List {
            int id;
            int item;
            int count;
        };
        for (const List& list : std::vector<List>{{IDC_PLAY_TIME, 3, 7},
                                                  {IDC_BET, 5, 13},
                                                  {IDC_LINES, 2, 5},
                                                  {IDC_STOCKPILE_RANK, 4, 7}}) {
            EXPECT_EQ(user.selection(dialog, list.id), list.item) << "list " << list.id;
            EXPECT_EQ(SendDlgItemMessageW(dialog, list.id, CB_GETCOUNT, 0, 0), list.count);
        }
        EXPECT_EQ(user.text(dialog, IDC_SOUND_FILE), "C:\\sounds\\bell.wav");
        EXPECT_EQ(user.text(dialog, IDC_TEMPLATE_PACK), "C:\\packs\\dusk");
        EXPECT_EQ(user.sliderPosition(dialog, IDC_PLAY_SPEED), 7);
        EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_GETRANGEMIN, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_PLAY_SPEED, TBM_GETRANGEMAX, 0, 0), 10);
        EXPECT_EQ(user.text(dialog, IDC_SPEED_GROUP), "Play Speed        7  ");
        // The sound is on and so is playing again: their controls can be used.
        for (int id : {IDC_SOUND_FILE, IDC_PLAY_SOUND_BUTTON, IDC_BROWSE_SOUND, IDC_PLAY_TIME})
            EXPECT_TRUE(user.enabled(dialog, id)) << "control " << id;
        // The reserve choice, screen 4's choice and the play mode are there but never shown.
        for (int id : {IDC_USE_ALL, IDC_RESERVE, IDC_LINES, IDC_STOCKPILE_MODE, IDC_STOCKPILE_RANK})
            EXPECT_FALSE(user.visible(dialog, id)) << "control " << id;
        for (int id : {IDC_ALWAYS_ON_TOP, IDC_BET, IDC_PLAY_SPEED, IDC_SOUND_FILE, IDOK})
            EXPECT_TRUE(user.visible(dialog, id)) << "control " << id;

        // Changes, then Cancel.
        user.click(dialog, IDC_ALWAYS_ON_TOP);
        user.choose(dialog, IDC_BET, 9);
        user.type(dialog, IDC_SOUND_FILE, "other.wav");
        user.click(dialog, IDCANCEL);
        EXPECT_TRUE(user.waitUntilGone(dialog));
    });
    EXPECT_FALSE(runOptionsDialog(nullptr, path));
    EXPECT_EQ(ScratchFolder::read(path), before);
    EXPECT_EQ(settings(), inMemory);
}

TEST_F(OptionsDialogTest, OkWritesWhatTheUserChanged) {
    DialogDriver driver([](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        user.click(dialog, IDC_ALWAYS_ON_TOP);
        user.click(dialog, IDC_REFILL_BUCKET);
        user.choose(dialog, IDC_BET, 12);
        user.type(dialog, IDC_SOUND_FILE, "C:\\sounds\\gong.wav");

        // Each step of the slider shows in the caption at once.
        user.press(dialog, IDC_PLAY_SPEED, VK_LEFT, 3);
        EXPECT_EQ(user.sliderPosition(dialog, IDC_PLAY_SPEED), 4);
        EXPECT_EQ(user.text(dialog, IDC_SPEED_GROUP), "Play Speed        4  ");

        // Without playing again a time limit means nothing: "Never Stop", and the list is off
        // until playing again is checked, which leaves "Never Stop".
        user.click(dialog, IDC_ALWAYS_PLAY_AGAIN);
        EXPECT_EQ(user.selection(dialog, IDC_PLAY_TIME), 6);
        EXPECT_FALSE(user.enabled(dialog, IDC_PLAY_TIME));
        user.click(dialog, IDC_ALWAYS_PLAY_AGAIN);
        EXPECT_TRUE(user.enabled(dialog, IDC_PLAY_TIME));
        EXPECT_EQ(user.selection(dialog, IDC_PLAY_TIME), 6);
        user.choose(dialog, IDC_PLAY_TIME, 1);
        EXPECT_TRUE(user.checked(dialog, IDC_ALWAYS_PLAY_AGAIN));

        // The sound off: its field and buttons with it.
        user.click(dialog, IDC_PLAY_SOUND_ON_START);
        for (int id : {IDC_SOUND_FILE, IDC_PLAY_SOUND_BUTTON, IDC_BROWSE_SOUND})
            EXPECT_FALSE(user.enabled(dialog, id)) << "control " << id;

        user.click(dialog, IDOK);
        EXPECT_TRUE(user.waitUntilGone(dialog));
    });
    EXPECT_TRUE(runOptionsDialog(nullptr, path));

    Settings expected = distinctSettings();
    expected.alwaysOnTop = true;
    expected.refillBucket = true;
    expected.betPer = 12;
    expected.soundFile = "C:\\sounds\\gong.wav";
    expected.playSpeed = 4;
    expected.playTime = 1;
    expected.playSoundOnStart = false;
    EXPECT_EQ(fileSettings(), expected);
}

TEST_F(OptionsDialogTest, DefaultPutsTheDefaultsInAndOnlyOkWritesThem) {
    const std::string before = ScratchFolder::read(path);
    const Settings inMemory = settings();
    {
        DialogDriver driver([](DialogDriver& user) {
            HWND dialog = user.waitForDialog(Title);
            ASSERT_NE(dialog, nullptr);
            user.click(dialog, IDC_DEFAULT);
            EXPECT_EQ(user.text(dialog, IDC_SPEED_GROUP), "Play Speed        10  ");
            EXPECT_EQ(user.text(dialog, IDC_SOUND_FILE), "Corvell.wav");
            EXPECT_TRUE(user.checked(dialog, IDC_USE_ALL));
            EXPECT_FALSE(user.checked(dialog, IDC_RESERVE));
            EXPECT_FALSE(user.enabled(dialog, IDC_SOUND_FILE));
            // Escape is Cancel.
            PostMessageW(GetDlgItem(dialog, IDC_DEFAULT), WM_KEYDOWN, VK_ESCAPE, 1);
            EXPECT_TRUE(user.waitUntilGone(dialog));
        });
        EXPECT_FALSE(runOptionsDialog(nullptr, path));
    }
    EXPECT_EQ(ScratchFolder::read(path), before);
    EXPECT_EQ(settings(), inMemory);

    DialogDriver driver([](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        user.click(dialog, IDC_DEFAULT);
        user.click(dialog, IDOK);
    });
    EXPECT_TRUE(runOptionsDialog(nullptr, path));
    EXPECT_EQ(fileSettings(), defaultSettings());
}

TEST_F(OptionsDialogTest, AFailedSaveTellsTheUserAndKeepsTheChoices) {
    ASSERT_TRUE(SetFileAttributesW(pathFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = ScratchFolder::read(path);
    const std::string filePath = path;
    DialogDriver driver([&](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        user.click(dialog, IDC_MINIMIZE_TO_TRAY);
        user.clickLater(dialog, IDOK);
        HWND warning = user.waitForDialog(Title, dialog);
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(GetWindow(warning, GW_OWNER), dialog);
        EXPECT_NE(user.text(warning, 0xFFFF).find(filePath), std::string::npos)
            << user.text(warning, 0xFFFF);
        user.click(warning, IDOK);
        EXPECT_TRUE(user.waitUntilGone(warning));

        // Still open, with the choice in it; once the file may be written, OK saves it.
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(user.checked(dialog, IDC_MINIMIZE_TO_TRAY));
        SetFileAttributesW(pathFromUtf8(filePath).c_str(), FILE_ATTRIBUTE_NORMAL);
        user.click(dialog, IDOK);
    });
    EXPECT_TRUE(runOptionsDialog(nullptr, path));
    EXPECT_NE(ScratchFolder::read(path), before);
    EXPECT_TRUE(fileSettings().minimizeToTray);
}

TEST_F(OptionsDialogTest, TheSoundButtonsPlayAndChooseTheFile) {
    std::vector<std::string> played;
    setDialogSoundPlayer([&](const std::string& file) { played.push_back(file); });
    std::vector<std::optional<std::string>> answers = {std::nullopt, "C:\\chosen\\chime.wav"};
    setSoundFileChooser([&](HWND) {
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    DialogDriver driver([](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        // A name alone is the file of that name in the program's folder; a full path stays.
        user.type(dialog, IDC_SOUND_FILE, "Corvell.wav");
        user.click(dialog, IDC_PLAY_SOUND_BUTTON);
        user.type(dialog, IDC_SOUND_FILE, "");
        user.click(dialog, IDC_PLAY_SOUND_BUTTON);
        user.type(dialog, IDC_SOUND_FILE, "C:\\sounds\\bell.wav");
        user.click(dialog, IDC_PLAY_SOUND_BUTTON);
        // A cancelled chooser leaves the field; a chosen file goes in.
        user.click(dialog, IDC_BROWSE_SOUND);
        EXPECT_EQ(user.text(dialog, IDC_SOUND_FILE), "C:\\sounds\\bell.wav");
        user.click(dialog, IDC_BROWSE_SOUND);
        EXPECT_EQ(user.text(dialog, IDC_SOUND_FILE), "C:\\chosen\\chime.wav");
        user.click(dialog, IDOK);
    });
    EXPECT_TRUE(runOptionsDialog(nullptr, path));
    EXPECT_EQ(played, (std::vector<std::string>{soundFilePath(executableFolder(), "Corvell.wav"),
                                                "C:\\sounds\\bell.wav"}));
    EXPECT_EQ(fileSettings().soundFile, "C:\\chosen\\chime.wav");
}

// A settings file from elsewhere may name the sound in another encoding than UTF-8: the field shows
// what it can, and a save of other options writes the name back byte for byte.
TEST_F(OptionsDialogTest, ASoundNameInAnotherEncodingIsKeptByteForByte) {
    Settings values = distinctSettings();
    values.soundFile = "C:\\Kl\xE4nge\\Gl\xF6"
                       "ckchen.wav"; // Latin-1
    write(values);
    DialogDriver driver([](DialogDriver& user) {
        HWND dialog = user.waitForDialog(Title);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(user.text(dialog, IDC_SOUND_FILE), "C:\\Kl\uFFFDnge\\Gl\uFFFDckchen.wav");
        user.click(dialog, IDC_ALWAYS_ON_TOP);
        user.click(dialog, IDOK);
    });
    EXPECT_TRUE(runOptionsDialog(nullptr, path));
    EXPECT_EQ(fileSettings().soundFile, values.soundFile);
    EXPECT_TRUE(fileSettings().alwaysOnTop);
}

} // namespace
} // namespace spw
