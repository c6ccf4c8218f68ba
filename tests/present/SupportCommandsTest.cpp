#include "present/SupportCommands.h"
#include "platform/Files.h"
#include "present/AboutBox.h"
#include "present/BuildInfo.h"
#include "present/SoundFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace spw::test {
namespace {

namespace fs = std::filesystem;

TEST(AboutBox, EachLinkOpensItsOwnAddressAndNothingBetween) {
    const DialogPlace website = aboutLinkPlace(AboutLink::Website);
    const DialogPlace contact = aboutLinkPlace(AboutLink::Contact);
    const struct {
        const char* name;
        int x, y;
        AboutLink link;
    } cases[] = {
        {"website's middle", website.x + website.width / 2, website.y + 5, AboutLink::Website},
        {"website's first unit", website.x, website.y, AboutLink::Website},
        {"past the website", website.x + website.width, website.y, AboutLink::None},
        {"contact's middle", contact.x + contact.width / 2, contact.y + 5, AboutLink::Contact},
        {"between the two", contact.x + contact.width + 5, contact.y + 5, AboutLink::None},
        {"on a caption above", contact.x + 5, contact.y - 5, AboutLink::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aboutLinkAt(c.x, c.y), c.link) << c.name;
    EXPECT_STREQ(aboutLinkAddress(AboutLink::Website), build::makerSiteAddress);
    EXPECT_STREQ(aboutLinkAddress(AboutLink::Contact), build::contactPageAddress);
    EXPECT_STREQ(aboutLinkAddress(AboutLink::None), "");
    EXPECT_STREQ(aboutLinkText(AboutLink::Contact), build::supportAddressText);
    EXPECT_EQ(aboutNameText().rfind("Spinwright " SPW_VERSION, 0), 0u);
}

TEST(SupportCommands, InstructionsOpenTheGuideBesideOrInstalledElseThePage) {
    ScratchFolder folder;
    const std::string bin = folder.file("usr/bin");
    const std::string docs = folder.file("usr/share/doc/spinwright/docs");
    fs::create_directories(pathFromUtf8(bin));
    fs::create_directories(pathFromUtf8(docs));
    EXPECT_EQ(instructionsTarget(bin).localFile, "");
    EXPECT_EQ(instructionsTarget(bin).address, build::instructionsAddress);

    ScratchFolder::write(docs + "/guide.html", "<html>installed</html>");
    const std::string installed = displayPath(fs::canonical(pathFromUtf8(docs + "/guide.html")));
    EXPECT_EQ(instructionsTarget(bin).localFile, installed);
    EXPECT_EQ(instructionsTarget(bin).address, "");

    fs::create_directories(pathFromUtf8(bin + "/docs"));
    ScratchFolder::write(bin + "/docs/guide.html", "<html>beside</html>");
    EXPECT_EQ(instructionsFile(bin),
              displayPath(fs::canonical(pathFromUtf8(bin + "/docs/guide.html"))));
}

TEST(SupportCommands, TheBugReportIsSavedUnderANameOfItsOwn) {
    ScratchFolder folder;
    const std::time_t when = 1767225600; // 2026-01-01 UTC, some hour of it in local time
    const std::tm parts = localCalendarParts(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string reports = folder.file("reports"); // made by the save

    const std::string first =
        saveBugReport(reports, "hlpmenu", "me@example.org", "It froze.", when);
    const std::string second = saveBugReport(reports, "hlpmenu", "", "Again.", when);
    EXPECT_EQ(first, reports + "/bug-report-" + stamp + ".txt");
    EXPECT_EQ(second, reports + "/bug-report-" + stamp + "-2.txt");
    const std::string text = ScratchFolder::read(first);
    EXPECT_EQ(text, bugReportText("hlpmenu", "me@example.org", "It froze.", when));
    EXPECT_NE(text.find("bug report\nDate: "), std::string::npos);
    EXPECT_NE(text.find("\nFrom: hlpmenu\nContact: me@example.org\n\nIt froze.\n"),
              std::string::npos);
    EXPECT_EQ(ScratchFolder::read(second).find("It froze."), std::string::npos);

    ScratchFolder::write(folder.file("blocker"), "");
    EXPECT_EQ(saveBugReport(folder.file("blocker"), "hlpmenu", "", "Lost?", when), "");
    EXPECT_EQ(saveBugReport("", "hlpmenu", "", "Lost?", when), "");
}

// With every name of that second taken, an earlier report is never replaced.
TEST(SupportCommands, AFullSecondOfReportsReplacesNone) {
    ScratchFolder folder;
    const std::time_t when = 1767225600;
    const std::tm parts = localCalendarParts(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = folder.path() + "/bug-report-" + stamp;
    ScratchFolder::write(base + ".txt", "first");
    for (int n = 2; n < 1000; ++n)
        ScratchFolder::write(base + "-" + std::to_string(n) + ".txt", "kept");
    EXPECT_EQ(saveBugReport(folder.path(), "hlpmenu", "", "One too many.", when), "");
    EXPECT_EQ(ScratchFolder::read(base + "-999.txt"), "kept");
    EXPECT_EQ(ScratchFolder::read(base + ".txt"), "first");
}

TEST(SupportCommands, AReportOfBlanksCannotBeSaved) {
    const struct {
        const char* text;
        bool canBeSaved;
    } cases[] = {{"", false}, {" \n\t ", false}, {"x", true}, {"\n  It froze.\n", true}};
    for (const auto& c : cases)
        EXPECT_EQ(bugReportCanBeSaved(c.text), c.canBeSaved) << '"' << c.text << '"';
    EXPECT_EQ(
        bugReportFailedStatus("/f"),
        "The report could not be saved in /f. Your text is still here: copy it, or try again.");
}

TEST(SoundFiles, ASoundIsFoundBesideTheProgramOrInstalledWithIt) {
    ScratchFolder folder;
    const std::string bin = folder.file("usr/bin");
    const std::string share = folder.file("usr/share/spinwright");
    fs::create_directories(pathFromUtf8(bin));
    fs::create_directories(pathFromUtf8(share));
    const std::string absolute = folder.file("chime.wav");
    EXPECT_EQ(soundFilePath(bin, "Corvell.wav"), bin + "/Corvell.wav"); // neither: as named
    ScratchFolder::write(share + "/Corvell.wav", "RIFF");
    EXPECT_EQ(soundFilePath(bin, "Corvell.wav"), displayPath(pathFromUtf8(share + "/Corvell.wav")));
    EXPECT_EQ(soundFilePath(bin, absolute), absolute);
    ScratchFolder::write(bin + "/Corvell.wav", "RIFF");
    EXPECT_EQ(soundFilePath(bin, "Corvell.wav"), bin + "/Corvell.wav");

    Settings values = defaultSettings();
    EXPECT_EQ(startupSoundPath(values, bin), ""); // off
    values.playSoundOnStart = true;
    EXPECT_EQ(startupSoundPath(values, bin), bin + "/Corvell.wav");
    values.soundFile.clear();
    EXPECT_EQ(startupSoundPath(values, bin), ""); // no file named
}

} // namespace
} // namespace spw::test
