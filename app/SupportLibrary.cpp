#include "app/SupportLibrary.h"

#include "app/Links.h"
#include "settings/Settings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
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

void setWindowClassSetter(WindowClassSetter setter) {
    classSetter() = std::move(setter);
}

void RequestAFeature() {
    openAddress(QString::fromStdString(featureRequestAddress()));
}

void HelpFile() {
    const InstructionsTarget target = instructionsTarget(executableFolder());
    openAddress(target.localFile.empty()
                    ? QString::fromStdString(target.address)
                    : QUrl::fromLocalFile(QString::fromStdString(target.localFile)).toString());
}

void Forum() {
    openAddress(QString::fromStdString(websiteAddress()));
}

void BugReport(const char* origin, QWidget* owner) {
    BugReportDialog dialog(origin ? origin : "", settingsFolder(), owner);
    dialog.exec();
}

BugReportDialog::BugReportDialog(std::string origin, std::string folder, QWidget* owner)
    : QDialog(owner), m_origin(std::move(origin)), m_folder(std::move(folder)) {
    setWindowTitle(QString::fromUtf8(BugReportTitle));
    resize(420, 320);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8(BugReportIntro), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("reportField"));
    layout->addWidget(m_report, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(BugReportContactLabel), this));
    m_contact = new QLineEdit(this);
    layout->addWidget(m_contact);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox(this);
    m_send =
        buttons->addButton(QString::fromUtf8(BugReportSaveButton), QDialogButtonBox::AcceptRole);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_close = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_send, &QPushButton::clicked, this, [this] { onSend(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_send->setEnabled(false);
    connect(m_report, &QPlainTextEdit::textChanged, this, [this] {
        m_send->setEnabled(m_savedPath.empty() &&
                           bugReportCanBeSaved(m_report->toPlainText().toStdString()));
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
    if (!bugReportCanBeSaved(m_report->toPlainText().toStdString()))
        return;
    const std::string path =
        saveBugReport(m_folder, m_origin, m_contact->text().toStdString(),
                      m_report->toPlainText().toStdString(), desktop().calendarTime());
    if (path.empty()) {
        m_status->setText(QString::fromStdString(bugReportFailedStatus(m_folder)));
        return;
    }
    m_savedPath = path;
    m_status->setText(QString::fromStdString(bugReportSavedStatus(path)));
    m_send->setEnabled(false);
    m_report->setReadOnly(true);
    m_contact->setReadOnly(true);
    m_close->setText(QStringLiteral("Close"));
}

} // namespace spw
