// The main window's menu bar and tray menu, and what their commands do.

#include "app/CAboutDlg.h"
#include "app/CBaseTemplateDlg.h"
#include "app/Links.h"
#include "app/ProgramOptions.h"
#include "app/SupportLibrary.h"
#include "present/BuildInfo.h"
#include "settings/Config.h"
#include "settings/Settings.h"

#include <QMenu>
#include <QMenuBar>

namespace spw {

void CBaseTemplateDlg::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menu bar belongs to the window, also on desktops that would move it elsewhere.
    m_menuBar->setNativeMenuBar(false);

    QMenu* options = m_menuBar->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Program options"), this, [this] { onOptions(); });
    options->addSeparator();
    options->addAction(QStringLiteral("Request a feature"), this, [this] { onRequestFeature(); });

    QMenu* rooms = m_menuBar->addMenu(QStringLiteral("Rooms"));
    rooms->addAction(QString::fromUtf8(build::PortalName), this, [this] { onGamePage(); });

    QMenu* help = m_menuBar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About Spinwright"), this, [this] { onAbout(); });
    help->addSeparator();
    help->addAction(QStringLiteral("Website"), this, [this] { onWebsite(); });
    help->addAction(QStringLiteral("Instructions"), this, [this] { onInstructions(); });
    help->addSeparator();
    help->addAction(QStringLiteral("&Submit a bug report"), this, [this] { onBugReport(); });
    setMenuBar(m_menuBar);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayMenu->addAction(QStringLiteral("Restore"), this, [this] { restoreFromTray(); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Options"), this, [this] { onOptions(); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Exit"), this, [this] { close(); });
}

void CBaseTemplateDlg::onOptions() {
    CProgramOptions dialog(this, m_options.settingsPath);
    if (dialog.exec() != QDialog::Accepted)
        return;
    loadSettings(CConfig(settingsPath()));
    applyTemplatePack(true);
    applyAlwaysOnTop();
}

void CBaseTemplateDlg::onAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CBaseTemplateDlg::onGamePage() {
    openAddress(QString::fromUtf8(build::gamePageAddress));
}

void CBaseTemplateDlg::onRequestFeature() {
    RequestAFeature();
}

void CBaseTemplateDlg::onWebsite() {
    Forum();
}

void CBaseTemplateDlg::onInstructions() {
    HelpFile();
}

void CBaseTemplateDlg::onBugReport() {
    BugReport("hlpmenu", this);
}

} // namespace spw
