#pragma once

// What the support commands of the Options and Help menus do, without a toolkit: which address
// each opens, where the user's guide is, and the bug report: its window's texts, the report's
// text and the file it is kept in. Opening an address and showing a window are the toolkit's.

#include <ctime>
#include <string>

namespace spw {

// "Request a feature", "Website" and the "Rooms" menu's game page.
std::string featureRequestAddress();
std::string websiteAddress();
std::string gamePageAddress();

// The user's guide HelpFile opens for a program in that folder: docs/guide.html beside it, or in
// the installed documentation folder ../share/doc/spinwright; its canonical path, empty when
// neither holds one.
std::string instructionsFile(const std::string& programFolder);

// What "Instructions" opens: the user's guide as a local file when there is one, otherwise the
// instructions page on the web.
struct InstructionsTarget {
    std::string localFile; // the guide's path, or empty
    std::string address;   // the web page when there is no guide
};
InstructionsTarget instructionsTarget(const std::string& programFolder);

// The message when the browser did not open an address (`why` says what went wrong), titled
// "Spinwright": the address is shown so that it can be copied by hand.
inline constexpr const char* AddressNotOpenedTitle = "Spinwright";
std::string addressNotOpenedMessage(const std::string& address, const std::string& why);

// The bug-report window's title and class, under which other programs find it.
inline constexpr const char* BugReportTitle = "Send Bug Report";
inline constexpr const char* BugReportClass = "libBRDlg";
inline constexpr const char* BugReportIntro =
    "Tell us what went wrong: what you did, what you expected and what Spinwright did instead.";
inline constexpr const char* BugReportContactLabel = "Your e-mail address, if we may ask you more:";
inline constexpr const char* BugReportSaveButton = "Save report";
// The report can be saved once it holds more than blanks.
bool bugReportCanBeSaved(const std::string& text);
std::string bugReportSavedStatus(const std::string& path);
// The text stays in the window, so the user can copy it or try again.
std::string bugReportFailedStatus(const std::string& folder);

// The report as it is written: the program's name, the date, where it came from ("hlpmenu"),
// the contact address and the user's text.
std::string bugReportText(const std::string& origin, const std::string& contact,
                          const std::string& text, std::time_t when);
// Writes a report into `folder` (made when missing) as "bug-report-YYYYMMDD-HHMMSS.txt" in local
// time (a number is added when that name is taken) and answers its path; empty when it could not
// be written.
std::string saveBugReport(const std::string& folder, const std::string& origin,
                          const std::string& contact, const std::string& text, std::time_t when);

} // namespace spw
