// The main window's menu bar and tray menu, and the dialogs and support commands they run (which
// command does what is the core's: MainWindowCore::onMenuCommand).

#include "app/CAboutDlg.h"
#include "app/CBaseTemplateDlg.h"
#include "app/Links.h"
#include "app/ProgramOptions.h"
#include "app/SupportLibrary.h"
#include "present/BuildInfo.h"

#include <QMenu>
#include <QMenuBar>

namespace spw {

void CBaseTemplateDlg::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menu bar belongs to the window, also on desktops that would move it elsewhere.
    m_menuBar->setNativeMenuBar(false);

    QMenu* options = m_menuBar->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Program options"), this,
                       [this] { m_core.onMenuCommand(MenuCommand::ProgramOptions); });
    options->addSeparator();
    options->addAction(QStringLiteral("Request a feature"), this,
                       [this] { m_core.onMenuCommand(MenuCommand::RequestFeature); });

    QMenu* rooms = m_menuBar->addMenu(QStringLiteral("Rooms"));
    rooms->addAction(QString::fromUtf8(build::PortalName), this,
                     [this] { m_core.onMenuCommand(MenuCommand::GamePage); });

    QMenu* help = m_menuBar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About Spinwright"), this,
                    [this] { m_core.onMenuCommand(MenuCommand::About); });
    help->addSeparator();
    help->addAction(QStringLiteral("Website"), this,
                    [this] { m_core.onMenuCommand(MenuCommand::Website); });
    help->addAction(QStringLiteral("Instructions"), this,
                    [this] { m_core.onMenuCommand(MenuCommand::Instructions); });
    help->addSeparator();
    help->addAction(QStringLiteral("&Submit a bug report"), this,
                    [this] { m_core.onMenuCommand(MenuCommand::BugReport); });
    setMenuBar(m_menuBar);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayMenu->addAction(QStringLiteral("Restore"), this,
                          [this] { m_core.onMenuCommand(MenuCommand::Restore); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Options"), this,
                          [this] { m_core.onMenuCommand(MenuCommand::ProgramOptions); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Exit"), this,
                          [this] { m_core.onMenuCommand(MenuCommand::Exit); });
}

bool CBaseTemplateDlg::runOptionsDialog(const std::string& settingsPath) {
    CProgramOptions dialog(this, settingsPath);
    return dialog.exec() == QDialog::Accepted;
}

void CBaseTemplateDlg::runAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

void CBaseTemplateDlg::openAddress(const std::string& address) {
    spw::openAddress(QString::fromStdString(address));
}

void CBaseTemplateDlg::runSupportCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::RequestFeature:
        RequestAFeature();
        break;
    case MenuCommand::Website:
        Forum();
        break;
    case MenuCommand::Instructions:
        HelpFile();
        break;
    case MenuCommand::BugReport:
        BugReport("hlpmenu", this);
        break;
    default:
        break;
    }
}

} // namespace spw
