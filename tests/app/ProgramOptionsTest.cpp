#include "app/ProgramOptions.h"
#include "app/Sound.h"
#include "platform/Files.h"
#include "platform/sim/SimDesktop.h"
#include "settings/Config.h"
#include "settings/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace spw::test {
namespace {

class ProgramOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        setSoundPlayer([this](const std::string& path) { played.push_back(path); });
    }
    void TearDown() override {
        setSoundPlayer({});
        CProgramOptions::setSoundFileChooser({});
        CProgramOptions::setPackFolderChooser({});
        setDesktop(nullptr);
    }
    std::string path() const { return folder.file("Corvell.ini"); }
    // Loads the settings from the file, as the program does before it opens the dialog.
    std::unique_ptr<CProgramOptions> openDialog() {
        loadSettings(CConfig(path()));
        auto dialog = std::make_unique<CProgramOptions>(nullptr, path());
        dialog->show();
        return dialog;
    }

    SimDesktop sim;
    ScratchFolder folder;
    std::vector<std::string> played;
};

TEST_F(ProgramOptionsTest, TheSpeedCaptionFollowsTheSlider) {
    auto dialog = openDialog();
    EXPECT_EQ(dialog->findChild<QSlider*>("speedSlider")->value(), 10);
    EXPECT_EQ(dialog->findChild<QSlider*>("speedSlider")->value(),
              dialog->findChild<QSlider*>("speedSlider")->maximum()); // the slow end
    EXPECT_EQ(dialog->findChild<QGroupBox*>("speedGroup")->title().toStdString(),
              "Play Speed        10  ");
    dialog->findChild<QSlider*>("speedSlider")->setValue(3);
    EXPECT_EQ(dialog->findChild<QGroupBox*>("speedGroup")->title().toStdString(),
              "Play Speed        3  ");
}

TEST_F(ProgramOptionsTest, PlayAgainAndPlayTimeEnableEachOther) {
    ScratchFolder::write(path(), "[AUTO-PLAY]\nPlayTime:=2\n");
    auto dialog = openDialog();
    EXPECT_TRUE(
        dialog->findChild<QCheckBox*>("alwaysPlayAgain")->isChecked()); // forced on by the limit
    EXPECT_EQ(dialog->findChild<QComboBox*>("playTimeList")->currentIndex(), 2);
    EXPECT_TRUE(dialog->findChild<QComboBox*>("playTimeList")->isEnabled());

    QTest::mouseClick(dialog->findChild<QCheckBox*>("alwaysPlayAgain"), Qt::LeftButton);
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("alwaysPlayAgain")->isChecked());
    EXPECT_EQ(dialog->findChild<QComboBox*>("playTimeList")->currentText(), "Never Stop");
    EXPECT_FALSE(dialog->findChild<QComboBox*>("playTimeList")->isEnabled());

    QTest::mouseClick(dialog->findChild<QCheckBox*>("alwaysPlayAgain"), Qt::LeftButton);
    EXPECT_TRUE(dialog->findChild<QComboBox*>("playTimeList")->isEnabled());
    EXPECT_EQ(dialog->findChild<QComboBox*>("playTimeList")->currentText(), "Never Stop");

    // Choosing a time checks "Always play again".
    dialog->findChild<QCheckBox*>("alwaysPlayAgain")->setChecked(false);
    dialog->onPlayTimeChange();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("alwaysPlayAgain")->isChecked());
}

TEST_F(ProgramOptionsTest, TheSoundBoxEnablesTheSoundControls) {
    auto dialog = openDialog();
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("playSoundOnStart")->isChecked());
    for (QWidget* control :
         {static_cast<QWidget*>(dialog->findChild<QLineEdit*>("soundFileField")),
          static_cast<QWidget*>(dialog->findChild<QPushButton*>("playButton")),
          static_cast<QWidget*>(dialog->findChild<QPushButton*>("browseButton"))})
        EXPECT_FALSE(control->isEnabled());
    QTest::mouseClick(dialog->findChild<QCheckBox*>("playSoundOnStart"), Qt::LeftButton);
    EXPECT_TRUE(dialog->findChild<QLineEdit*>("soundFileField")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("playButton")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("browseButton")->isEnabled());
}

TEST_F(ProgramOptionsTest, ThePlayButtonResolvesTheFileAgainstTheProgramsFolder) {
    auto dialog = openDialog();
    for (const char* text : {"Corvell.wav", "/tmp/x/chime.wav", ""}) {
        dialog->findChild<QLineEdit*>("soundFileField")->setText(QString::fromUtf8(text));
        dialog->onPlaySound();
    }
    EXPECT_EQ(played,
              (std::vector<std::string>{executableFolder() + "/Corvell.wav", "/tmp/x/chime.wav"}));
}

TEST_F(ProgramOptionsTest, BrowseTakesTheChosenPathAndACancelKeepsTheText) {
    auto dialog = openDialog();
    dialog->findChild<QLineEdit*>("soundFileField")->setText("Corvell.wav");
    CProgramOptions::setSoundFileChooser([](QWidget*) { return QString(); });
    dialog->onBrowse();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("soundFileField")->text(), "Corvell.wav");
    CProgramOptions::setSoundFileChooser([](QWidget*) { return QString("/home/u/bell.wav"); });
    dialog->onBrowse();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("soundFileField")->text(), "/home/u/bell.wav");
}

// The template pack's folder: shown from the settings, chosen with the folder chooser (a cancelled
// choice keeps the text), saved by OK as "TemplatePack:", and cleared by Default.
TEST_F(ProgramOptionsTest, TheTemplatePackIsAFolderChoiceSavedWithTheSettings) {
    ScratchFolder::write(path(), "[GENERAL]\nTemplatePack:=/home/u/packs/dusk\n");
    auto dialog = openDialog();
    auto* field = dialog->findChild<QLineEdit*>("templatePackField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "/home/u/packs/dusk");
    CProgramOptions::setPackFolderChooser([](QWidget*) { return QString(); });
    QTest::mouseClick(dialog->findChild<QPushButton*>("templatePackBrowseButton"), Qt::LeftButton);
    EXPECT_EQ(field->text(), "/home/u/packs/dusk");
    CProgramOptions::setPackFolderChooser([](QWidget*) { return QString("/home/u/packs/night"); });
    QTest::mouseClick(dialog->findChild<QPushButton*>("templatePackBrowseButton"), Qt::LeftButton);
    EXPECT_EQ(field->text(), "/home/u/packs/night");
    QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(CConfig(path()).getString("GENERAL", "TemplatePack:", ""), "/home/u/packs/night");

    auto again = openDialog();
    EXPECT_EQ(again->findChild<QLineEdit*>("templatePackField")->text(), "/home/u/packs/night");
    again->onDefault();
    EXPECT_EQ(again->findChild<QLineEdit*>("templatePackField")->text(), "");
    EXPECT_EQ(again->valuesFromControls().templatePack, "");
}

// Paths in another encoding than UTF-8 show with U+FFFD in their fields; saving other options
// keeps their bytes as the user wrote them. A path typed anew is saved as typed.
TEST_F(ProgramOptionsTest, APathThatIsNotUtf8IsSavedAsItsOwnBytes) {
    const std::string sound = "/home/u/Kl\xe4nge/b\xe9ll.wav"; // Latin-1
    const std::string pack = "/home/u/packs/\xff\xfe";
    ScratchFolder::write(path(), "[SOUND]\nSoundFile:=" + sound +
                                     "\n[GENERAL]\nTemplatePack:=" + pack + "\nAlwaysHint:=1\n");
    auto dialog = openDialog();
    auto* soundField = dialog->findChild<QLineEdit*>("soundFileField");
    EXPECT_TRUE(soundField->text().contains(QChar(0xFFFD))) << soundField->text().toStdString();
    dialog->findChild<QCheckBox*>("alwaysHint")->setChecked(false);
    dialog->onOK();
    const std::string written = ScratchFolder::read(path());
    EXPECT_NE(written.find("SoundFile:=" + sound + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("TemplatePack:=" + pack + "\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("\xef\xbf\xbd"), std::string::npos) << written;
    EXPECT_EQ(CConfig(path()).getInt("GENERAL", "AlwaysHint:", -1), 0);

    dialog = openDialog();
    dialog->findChild<QLineEdit*>("soundFileField")
        ->setText(QString::fromUtf8("/home/u/Kl\u00e4nge.wav"));
    dialog->onOK();
    EXPECT_EQ(CConfig(path()).getString("SOUND", "SoundFile:", ""), "/home/u/Kl\xc3\xa4nge.wav");
    EXPECT_EQ(CConfig(path()).getString("GENERAL", "TemplatePack:", ""), pack);
}

TEST_F(ProgramOptionsTest, DefaultThenCancelChangesNothing) {
    const std::string file = "[SPEED]\nPlaySpeed:=3\n[GENERAL]\nAlwaysHint:=0\n[GAME]\nbetper=5\n";
    ScratchFolder::write(path(), file);
    auto dialog = openDialog();
    const Settings before = settings();
    dialog->onDefault();
    EXPECT_EQ(dialog->findChild<QSlider*>("speedSlider")->value(), 10);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("alwaysHint")->isChecked());
    QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(ScratchFolder::read(path()), file);
    EXPECT_EQ(settings(), before);
}

TEST_F(ProgramOptionsTest, DefaultThenOkWritesTheDefaultsAndLeavesHighestRankAlone) {
    ScratchFolder::write(path(), "[SPEED]\nPlaySpeed:=3\n[GAME]\nhighestrank=7\nuseall=0\nlines=3\n"
                                 "betper=12\n[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=/x/y.wav\n");
    auto dialog = openDialog();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("reserveRadio")->isChecked());
    dialog->onDefault();
    QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(settings().useAll); // set in memory at once

    const CConfig written(path());
    Settings expected = defaultSettings();
    expected.highestRank = 7;
    EXPECT_EQ(readSettings(written), expected);
    EXPECT_EQ(written.getInt("GAME", "highestrank", -1), 7);
    EXPECT_EQ(written.getInt("GAME", "useall", -1), 1);
    EXPECT_EQ(written.getString("SOUND", "SoundFile:", ""), "Corvell.wav");
    EXPECT_EQ(written.getInt("AUTO-PLAY", "PlayTime:", -1), 6);
}

TEST_F(ProgramOptionsTest, HiddenControlsKeepTheirValuesThroughTheDialog) {
    ScratchFolder::write(path(), "[GAME]\nlines=2\nstockpilerank=4\nstockpile_mode=1\nuseall=0\n");
    auto dialog = openDialog();
    EXPECT_TRUE(dialog->findChild<QComboBox*>("choiceList")->isHidden());
    EXPECT_EQ(dialog->findChild<QComboBox*>("choiceList")->currentText(), "Middle left");
    EXPECT_TRUE(dialog->findChild<QComboBox*>("rankList")->isHidden());
    EXPECT_EQ(dialog->findChild<QComboBox*>("rankList")->currentText(), "30-39");
    dialog->onOK();
    const CConfig written(path());
    EXPECT_EQ(written.getInt("GAME", "lines", -1), 2);
    EXPECT_EQ(written.getInt("GAME", "stockpilerank", -1), 4);
    EXPECT_EQ(written.getInt("GAME", "stockpile_mode", -1), 1);
    EXPECT_EQ(written.getInt("GAME", "useall", -1), 0);
}

TEST_F(ProgramOptionsTest, ListValuesTheListsCannotShowAreKept) {
    // Hand-edited values outside every list's items: OK writes them back as they were.
    ScratchFolder::write(
        path(), "[AUTO-PLAY]\nPlayTime:=7\nAlwaysPlayAgain:=0\n[GAME]\nstockpilerank=12\n");
    auto dialog = openDialog();
    EXPECT_EQ(dialog->findChild<QComboBox*>("playTimeList")->currentIndex(), -1);
    dialog->findChild<QCheckBox*>("alwaysHint")->setChecked(false);
    dialog->onOK();
    const CConfig written(path());
    EXPECT_EQ(written.getInt("AUTO-PLAY", "PlayTime:", -1), 7);
    EXPECT_EQ(written.getInt("AUTO-PLAY", "AlwaysPlayAgain:", -1), 0);
    EXPECT_EQ(written.getInt("GAME", "stockpilerank", -1), 12);
    EXPECT_EQ(written.getInt("GENERAL", "AlwaysHint:", -1), 0);
    // A choice made in the list is written as usual.
    dialog = openDialog();
    dialog->findChild<QComboBox*>("playTimeList")->setCurrentIndex(2);
    dialog->onOK();
    EXPECT_EQ(CConfig(path()).getInt("AUTO-PLAY", "PlayTime:", -1), 2);
}

TEST_F(ProgramOptionsTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    // A settings "folder" that is a plain file can never hold the settings file.
    ScratchFolder::write(folder.file("blocker"), "x");
    loadSettings(CConfig(path()));
    CProgramOptions dialog(nullptr, folder.file("blocker") + "/Corvell.ini");
    dialog.show();
    dialog.findChild<QCheckBox*>("alwaysHint")->setChecked(false);
    // The warning is the dialog's own, shown above it.
    QString warning;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            owner = box->parentWidget();
            box->accept();
        }
    });
    dialog.onOK();
    EXPECT_TRUE(warning.contains("could not save")) << warning.toStdString();
    EXPECT_EQ(owner, &dialog);
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("alwaysHint")
                     ->isChecked()); // the user's choice is still there
}

} // namespace
} // namespace spw::test
