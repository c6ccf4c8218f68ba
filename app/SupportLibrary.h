#pragma once

// The four support functions behind the Options and Help menus: a feature request, the
// instructions, the web site and a bug report. They open pages in the default browser, except the
// bug report, which the user writes in a window of its own and which is kept as a text file in
// the settings folder.

#include "platform/Desktop.h"
#include "present/SupportCommands.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace spw {

void RequestAFeature();
// Opens the user's guide that comes with the program in the browser, or the instructions page
// when there is none.
void HelpFile();
void Forum();
// Opens the "Send Bug Report" window (X11 class "libBRDlg") over `owner` and returns when it has
// been closed. While it is open the main window's monitoring holds still.
void BugReport(const char* origin, QWidget* owner);

// Whether a bug-report window of this program is open. The monitoring asks on every tick; the
// program knows its own windows without a walk through every window on the desktop.
bool bugReportOpen();

// Gives a native window its class name (the X11 WM_CLASS); installed by the program, which alone
// talks to the X server. Without one the window keeps the class Qt gives it.
using WindowClassSetter = std::function<void(WindowId window, const char* className)>;
void setWindowClassSetter(WindowClassSetter setter);

// The window in which the user writes a report.
class BugReportDialog : public QDialog {
    Q_OBJECT
public:
    BugReportDialog(std::string origin, std::string folder, QWidget* owner = nullptr);
    ~BugReportDialog() override;

    // Where the report was saved; empty until then.
    const std::string& savedPath() const { return m_savedPath; }
    QString statusText() const;

    void onSend();

private:
    std::string m_origin;
    std::string m_folder;
    std::string m_savedPath;
    QPlainTextEdit* m_report = nullptr;
    QLineEdit* m_contact = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace spw
