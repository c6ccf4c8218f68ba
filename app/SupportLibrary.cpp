#include "app/SupportLibrary.h"

#include "app/Links.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "present/BuildInfo.h"
#include "settings/Settings.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace spw {

namespace {

// The bug-report windows that exist, shown or not.
std::vector<const BugReportDialog*>& reportWindows() {
    static std::vector<const BugReportDialog*> windows;
    return windows;
}

WindowClassSetter& classSetter() {
    static WindowClassSetter setter;
    return setter;
}

} // namespace

std::string instructionsFile(const std::string& programFolder) {
    const QString folder = QString::fromStdString(programFolder);
    // The user's guide beside the program (unpacked into a folder of its own, or in its build
    // folder), or in the documentation folder of the prefix it is installed in (<prefix>/bin and
    // <prefix>/share/doc/spinwright).
    for (const QString& candidate :
         {folder + "/docs/guide.html", folder + "/../share/doc/spinwright/docs/guide.html"})
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).canonicalFilePath().toStdString();
    return {};
}

void setWindowClassSetter(WindowClassSetter setter) {
    classSetter() = std::move(setter);
}

void RequestAFeature() {
    openAddress(QString::fromUtf8(build::featureRequestAddress));
}

void HelpFile() {
    const QString guide = QString::fromStdString(instructionsFile(executableFolder()));
    openAddress(guide.isEmpty() ? QString::fromUtf8(build::instructionsAddress)
                                : QUrl::fromLocalFile(guide).toString());
}

void Forum() {
    openAddress(QString::fromUtf8(build::makerSiteAddress));
}

void BugReport(const char* origin, QWidget* owner) {
    BugReportDialog dialog(origin ? origin : "", settingsFolder(), owner);
    dialog.exec();
}

std::string saveBugReport(const std::string& folder, const std::string& origin,
                          const std::string& contact, const std::string& text, std::time_t when) {
    if (folder.empty() || !makeSettingsFolder(folder))
        return {};
    std::tm parts{};
    localtime_r(&when, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &parts);

    std::string path;
    for (int n = 1; n < 1000; ++n) {
        path = folder + "/bug-report-" + stamp;
        if (n > 1) {
            path += '-';
            path += std::to_string(n);
        }
        path += ".txt";
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            break;
    }
    const std::string report = std::string(build::ProgramName) + build::EditionLabel +
                               " bug report\nDate: " + date + "\nFrom: " + origin +
                               "\nContact: " + contact + "\n\n" + text + "\n";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(report.data()), report.size());
    return writeFileAtomically(path, bytes) ? path : std::string();
}

BugReportDialog::BugReportDialog(std::string origin, std::string folder, QWidget* owner)
    : QDialog(owner), m_origin(std::move(origin)), m_folder(std::move(folder)) {
    setWindowTitle(QString::fromUtf8(BugReportTitle));
    resize(420, 320);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Tell us what went wrong: what you did, what you expected and what "
                       "Spinwright did instead."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("reportField"));
    layout->addWidget(m_report, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Your e-mail address, if we may ask you more:"), this));
    m_contact = new QLineEdit(this);
    layout->addWidget(m_contact);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox(this);
    m_send = buttons->addButton(QStringLiteral("Save report"), QDialogButtonBox::AcceptRole);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_close = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_send, &QPushButton::clicked, this, [this] { onSend(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_send->setEnabled(false);
    connect(m_report, &QPlainTextEdit::textChanged, this, [this] {
        m_send->setEnabled(m_savedPath.empty() && !m_report->toPlainText().trimmed().isEmpty());
    });

    // The class is set before the window is first shown, when the window manager reads it.
    if (classSetter())
        classSetter()(static_cast<WindowId>(winId()), BugReportClass);
    reportWindows().push_back(this);
}

bool bugReportOpen() {
    return std::any_of(reportWindows().begin(), reportWindows().end(),
                       [](const BugReportDialog* window) { return window->isVisible(); });
}

BugReportDialog::~BugReportDialog() {
    std::erase(reportWindows(), this);
}

QString BugReportDialog::statusText() const {
    return m_status->text();
}

void BugReportDialog::onSend() {
    if (m_report->toPlainText().trimmed().isEmpty())
        return;
    const std::string path =
        saveBugReport(m_folder, m_origin, m_contact->text().toStdString(),
                      m_report->toPlainText().toStdString(), desktop().calendarTime());
    if (path.empty()) {
        // The text stays in the window, so the user can copy it or try again.
        m_status->setText(QStringLiteral("The report could not be saved in %1. Your text is still "
                                         "here: copy it, or try again.")
                              .arg(QString::fromStdString(m_folder)));
        return;
    }
    m_savedPath = path;
    m_status->setText(
        QStringLiteral("Thank you. The report was saved as %1.").arg(QString::fromStdString(path)));
    m_send->setEnabled(false);
    m_report->setReadOnly(true);
    m_contact->setReadOnly(true);
    m_close->setText(QStringLiteral("Close"));
}

} // namespace spw
