// The menu commands, the About box and the support functions.

#include "app/CAboutDlg.h"
#include "app/Links.h"
#include "app/ProgramOptions.h"
#include "app/SupportLibrary.h"
#include "present/BuildInfo.h"
#include "settings/Config.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace spw::test {
namespace {

class SupportTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setAddressOpener([this](const QString& address) { opened << address; });
    }
    void TearDown() override {
        setAddressOpener({});
        setWindowClassSetter({});
        WindowTest::TearDown();
    }
    QAction* menuItem(const QString& text) {
        for (QAction* menu : window->findChild<QMenuBar*>("menuBar")->actions())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == text)
                    return item;
        return nullptr;
    }
    // Runs `act` once the next modal dialog is up.
    template <class Dialog> void whenShown(std::function<void(Dialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }

    QStringList opened;
};

TEST_F(SupportTest, MenuItemsOpenTheirPages) {
    open();
    struct Case {
        QString item;
        QString address;
    };
    const Case cases[] = {
        {"Demo Slots", build::gamePageAddress},
        {"Website", build::makerSiteAddress},
        {"Request a feature", build::featureRequestAddress},
    };
    for (const Case& c : cases) {
        opened.clear();
        QAction* item = menuItem(c.item);
        ASSERT_NE(item, nullptr) << c.item.toStdString();
        item->trigger();
        EXPECT_EQ(opened, QStringList{c.address}) << c.item.toStdString();
    }
    opened.clear();
    menuItem("Instructions")->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The test program's folder has no guide beside it: the web page.
    EXPECT_TRUE(opened[0].endsWith("docs/guide.html") || opened[0] == build::instructionsAddress);
}

// With the desktop's own opener: a desktop where no browser starts is told so, with the address;
// one where it starts says nothing. The opener gets the address as one argument.
TEST_F(SupportTest, WebsiteAndRoomsSayWhenTheBrowserDoesNotStart) {
    open();
    setAddressOpener({});
    const std::string bin = folder.file("bin");
    std::filesystem::create_directories(bin);
    struct Case {
        const char* desktop;
        const char* opener; // the xdg-open script, none when null
        QString item;
        QString said; // in the message, empty for none
    };
    const Case cases[] = {
        {"no browser", "#!/bin/sh\nexit 3\n", "Demo Slots", "exit status 3"},
        {"no opener", nullptr, "Website", "could not be started"},
        {"a browser", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n", "Website", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        std::filesystem::remove(bin + "/xdg-open");
        if (c.opener) {
            ScratchFolder::write(bin + "/xdg-open", c.opener);
            std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        }
        ScopedEnvironment path("PATH", bin.c_str());
        menuItem(c.item)->trigger();
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "addressNotOpened" && w->isVisible())
                        box = qobject_cast<QMessageBox*>(w);
                return box != nullptr;
            },
            c.said.isEmpty() ? 1500 : 10000);
        EXPECT_EQ(shown, !c.said.isEmpty());
        if (c.said.isEmpty()) {
            EXPECT_EQ(ScratchFolder::read(bin + "/xdg-open.args"),
                      std::string(build::makerSiteAddress) + "|");
            continue;
        }
        ASSERT_NE(box, nullptr);
        const QString address =
            c.item == "Website" ? build::makerSiteAddress : build::gamePageAddress;
        EXPECT_TRUE(box->text().contains(address)) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(c.said)) << box->text().toStdString();
        // The message does not hold the window: its timers run on.
        EXPECT_TRUE(window->timers().isActive(TIMER_MONITOR));
        box->close();
    }
}

TEST_F(SupportTest, InstructionsAreTheGuideBesideTheProgramOrInItsDocumentationFolder) {
    // A program installed in <prefix>/bin.
    const std::string bin = folder.file("usr/bin");
    const std::string docs = folder.file("usr/share/doc/spinwright/docs");
    std::filesystem::create_directories(bin + "/docs");
    std::filesystem::create_directories(docs);
    // Folders above the program's are not the program's: their guide is someone else's, and the
    // developers' README is not the user's guide.
    ScratchFolder::write(folder.file("usr/docs/guide.html"), "not ours");
    ScratchFolder::write(bin + "/README.md", "for developers");
    EXPECT_EQ(instructionsFile(bin), "");
    ScratchFolder::write(docs + "/guide.html", "installed");
    EXPECT_EQ(instructionsFile(bin), std::filesystem::canonical(docs + "/guide.html").string());
    ScratchFolder::write(bin + "/docs/guide.html", "beside");
    EXPECT_EQ(instructionsFile(bin), std::filesystem::canonical(bin).string() + "/docs/guide.html");
}

TEST_F(SupportTest, TheAboutBoxOpensItsLinksAndNothingBetweenThem) {
    CAboutDlg about;
    about.show();
    const QRect website = about.websiteLinkArea();
    const QRect contact = about.contactLinkArea();
    ASSERT_LT(contact.right(), website.left());
    const QPoint between((contact.right() + website.left()) / 2, website.center().y());

    QTest::mouseMove(&about, between);
    EXPECT_NE(about.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&about, website.center());
    EXPECT_EQ(about.cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(&about, Qt::LeftButton, {}, between);
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(&about, Qt::LeftButton, {}, website.center());
    QTest::mouseClick(&about, Qt::LeftButton, {}, contact.center());
    QTest::mouseClick(&about, Qt::RightButton, {}, contact.center());
    EXPECT_EQ(opened, (QStringList{build::makerSiteAddress, build::contactPageAddress}));
}

TEST_F(SupportTest, ABugReportIsSavedInTheSettingsFolder) {
    const std::time_t when = 1'800'000'000;
    const std::string first = saveBugReport(folder.path(), "hlpmenu", "me@example.org",
                                            "The hint pointed at the wrong chest.", when);
    const std::string second = saveBugReport(folder.path(), "hlpmenu", "", "Again.", when);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    const std::string text = ScratchFolder::read(first);
    EXPECT_NE(text.find("The hint pointed at the wrong chest."), std::string::npos);
    EXPECT_NE(text.find("From: hlpmenu"), std::string::npos);
    EXPECT_NE(text.find("Contact: me@example.org"), std::string::npos);
    EXPECT_EQ(folder.listing().find(".tmp"), std::string::npos);

    ScratchFolder::write(folder.file("blocker"), "x");
    EXPECT_EQ(saveBugReport(folder.file("blocker"), "hlpmenu", "", "Lost?", when), "");
}

TEST_F(SupportTest, TheBugReportWindowKeepsTheTextWhenItCannotBeSaved) {
    ScratchFolder::write(folder.file("blocker"), "x");
    BugReportDialog failing("hlpmenu", folder.file("blocker"));
    failing.findChild<QPlainTextEdit*>("reportField")->setPlainText("Something odd.");
    failing.onSend();
    EXPECT_TRUE(failing.savedPath().empty());
    EXPECT_TRUE(failing.statusText().contains("could not be saved"));
    EXPECT_EQ(failing.findChild<QPlainTextEdit*>("reportField")->toPlainText(), "Something odd.");

    BugReportDialog working("hlpmenu", folder.path());
    EXPECT_EQ(working.windowTitle(), "Send Bug Report");
    EXPECT_FALSE(working.findChild<QPushButton*>("sendButton")->isEnabled()); // nothing written yet
    working.findChild<QPlainTextEdit*>("reportField")->setPlainText("Something odd.");
    EXPECT_TRUE(working.findChild<QPushButton*>("sendButton")->isEnabled());
    working.onSend();
    ASSERT_FALSE(working.savedPath().empty());
    EXPECT_NE(ScratchFolder::read(working.savedPath()).find("Something odd."), std::string::npos);
}

TEST_F(SupportTest, TheBugReportCommandOpensAClassedWindowWhileMonitoringGoesOn) {
    open();
    std::vector<std::pair<WindowId, std::string>> classed;
    setWindowClassSetter(
        [&](WindowId id, const char* className) { classed.emplace_back(id, className); });
    bool seen = false;
    whenShown<BugReportDialog>([&](BugReportDialog& dialog) {
        seen = dialog.windowTitle() == "Send Bug Report";
        dialog.reject();
    });
    menuItem("&Submit a bug report")->trigger();
    EXPECT_TRUE(seen);
    ASSERT_EQ(classed.size(), 1u);
    EXPECT_EQ(classed[0].second, "libBRDlg");
    EXPECT_NE(classed[0].first, 0u);
}

TEST_F(SupportTest, ConfirmedOptionsApplyAlwaysOnTopAtOnceAndCancelKeepsIt) {
    open();
    window->show();
    ASSERT_TRUE(window->alwaysOnTopApplied());
    const std::string file = ScratchFolder::read(settingsPath());

    whenShown<CProgramOptions>([](CProgramOptions& dialog) {
        dialog.findChild<QCheckBox*>("alwaysOnTop")->setChecked(false);
        dialog.reject();
    });
    window->onOptions();
    EXPECT_TRUE(window->alwaysOnTopApplied());
    EXPECT_EQ(ScratchFolder::read(settingsPath()), file);

    whenShown<CProgramOptions>([](CProgramOptions& dialog) {
        dialog.findChild<QCheckBox*>("alwaysOnTop")->setChecked(false);
        dialog.findChild<QSlider*>("speedSlider")->setValue(4);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    window->onOptions();
    EXPECT_FALSE(window->alwaysOnTopApplied());
    EXPECT_EQ(settings().playSpeed, 4);
    EXPECT_EQ(CConfig(settingsPath()).getInt("GENERAL", "AlwaysOnTop:", -1), 0);

    whenShown<CProgramOptions>([](CProgramOptions& dialog) {
        dialog.findChild<QCheckBox*>("alwaysOnTop")->setChecked(true);
        dialog.onOK();
    });
    window->onOptions();
    EXPECT_TRUE(window->alwaysOnTopApplied());
    EXPECT_EQ(mainWindowHandle(), window->nativeWindowId());
}

} // namespace
} // namespace spw::test
