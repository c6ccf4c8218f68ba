#include "app/CBaseTemplateDlg.h"
#include "app/DesktopBackend.h"

#include "app/Sound.h"
#include "game/PlayStateMachine.h"
#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "play/MouseInput.h"
#include "present/BuildInfo.h"
#include "resources/ResourceStore.h"
#include "resources/TemplatePack.h"
#include "settings/Config.h"
#include "settings/Settings.h"
#include "skin/QtImage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace spw {

namespace {

constexpr int MainDialogTemplate = 102;
constexpr int SkinBitmap = 156;
constexpr int WindowIcon = 128;
constexpr int TrayIconId = 1;
// More dialogs than are ever open one above the other.
constexpr int MaxNestedDialogs = 16;

constexpr QSize ButtonSize(99, 34);
constexpr QPoint ShowHintPosition(11, 236);
constexpr QPoint PlayHintPosition(11, 271);
constexpr QPoint AutoPlayPosition(118, 236);
constexpr QPoint CollapsePosition(118, 271);

// The display panel covers the skin's dark DISPLAY area; on a high-resolution screen it takes the
// slightly larger place the sizing rule gives it.
constexpr QRect PanelPlace(8, 11, 212, 179);
constexpr QRect HighResolutionPanelPlace(8, 11, 220, 180);

} // namespace

std::optional<QSize> highResolutionWindowSize(int dpi, QSize skin) {
    if (dpi <= 96)
        return std::nullopt;
    const double heightFactor = dpi <= 120 ? 1.18 : dpi <= 144 ? 1.21 : 1.39;
    return QSize(static_cast<int>(skin.width() * 1.03),
                 static_cast<int>(skin.height() * heightFactor));
}

CBaseTemplateDlg::CBaseTemplateDlg(std::unique_ptr<PlayCore> game, QWidget* parent,
                                   MainWindowOptions options)
    : CSkinDialog(MainDialogTemplate, SkinBitmap, parent), m_options(std::move(options)),
      m_game(std::move(game)), m_display(std::make_unique<TandemDisplay>(*m_game, client())),
      m_autoPlay(*m_game, *this), m_icon(iconPixmap(WindowIcon)),
      m_timers([this](int id) { onTimer(id); }) {
    setWindowTitle(QString::fromUtf8(build::ProgramName) + QString::fromUtf8(build::EditionLabel));
    // A normal top-level window with caption, system menu, minimise and close boxes, and a fixed
    // size: it shows in the taskbar and is never maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_display->setGeometry(PanelPlace);
    buildMenus();
    setRankPicture([this] { return m_game->rankImage(); });
    // A step that took a new rank picture repaints the RANK box, unless the label looks as it
    // did: the rank screen takes it on every step.
    setRankImageChangedHook([this](const Rect& area) {
        const Image* rank = m_game->rankImage();
        const Image taken = rank != nullptr ? *rank : Image();
        if (m_rankRepainted && taken == *m_rankRepainted)
            return;
        m_rankRepainted = taken;
        client()->update(QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom)));
    });

    connect(&autoPlayButton(), &QAbstractButton::clicked, this, [this] { toggleAutoPlay(); });
    connect(&showHintButton(), &QAbstractButton::clicked, this, [this] { onShowHint(); });
    connect(&playHintButton(), &QAbstractButton::clicked, this, [this] { onPlayHint(); });
    connect(&collapseButton(), &QAbstractButton::clicked, this, [this] { onCollapseExpand(); });
    guardPortalClicks([this] { return m_game->gameAreaOnScreen(); });
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    guardPortalClicks({});
    setRankImageChangedHook({});
    if (m_tray)
        m_tray->hide();
    // The window is gone: discovery may take any window again.
    if (windowHandle() && mainWindowHandle() == static_cast<WindowId>(windowHandle()->winId()))
        setMainWindowHandle(0);
}

std::string CBaseTemplateDlg::settingsPath() const {
    return m_options.settingsPath.empty() ? settingsFilePath() : m_options.settingsPath;
}

void CBaseTemplateDlg::applyTemplatePack(bool tellUser) {
    const std::string folder =
        m_options.bitmapsFolder.empty() ? settings().templatePack : m_options.bitmapsFolder;
    // A pack refused before is checked again: its files may have been mended since.
    if (m_packFolder == folder && (m_packTaken || folder.empty()))
        return;
    m_packFolder = folder;
    if (folder.empty()) {
        if (m_packTaken)
            ResourceStore::clearRegistered();
        m_packTaken = false;
        return;
    }
    if (m_packTaken)
        ResourceStore::clearRegistered();
    const PackReport report = useTemplatePack(folder);
    m_packTaken = report.accepted();
    std::string text;
    for (const std::string& line : report.lines()) {
        std::fprintf(stderr, "spinwright: %s\n", line.c_str());
        text += line + "\n";
    }
    if (!m_packTaken && tellUser)
        QMessageBox::warning(this, QStringLiteral("Spinwright"), QString::fromStdString(text));
}

void CBaseTemplateDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    setWindowIcon(m_icon);
    seedRandom(static_cast<std::uint32_t>(desktop().calendarTime()));
    loadSettings(CConfig(settingsPath()));
    applyTemplatePack(false);
    applyAlwaysOnTop();
    playStartupSound();
    m_clockEnabled = false;
    m_autoPlay.reset();
    setSlotText(2, QStringLiteral("Spins: 0"), true);
    setSlotText(4, QStringLiteral("Coins: 0"), true);
    // "Coins:" reads like the game's balance; it is the net of what the program saw won and lost.
    setSlotToolTip(4, QStringLiteral("The coins won or lost since Spinwright started (the net, not "
                                     "the game's balance)"));

    // Discovery skips this window, so the program never takes itself for the game.
    setMainWindowHandle(nativeWindowId());
    // Whether the desktop has a notification area is asked when the window hides: a panel may
    // start after the program.
    if (m_options.useTray) {
        m_tray = new QSystemTrayIcon(m_icon, this);
        m_tray->setToolTip(QStringLiteral("Spinwright"));
        // A StatusNotifierItem host asks for the menu over D-Bus and shows it itself; an XEmbed
        // icon pops it up on the right click (onTrayMessage places it).
        m_tray->setContextMenu(m_trayMenu);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    onTrayMessage(TrayIconId, reason);
                });
    }

    layoutButtons();
    applyHighResolution();
    m_timers.start(TIMER_MONITOR, 500);
    m_timers.start(TIMER_CLOCK_ENABLE, 60'000);
    m_initialised = true;
}

int CBaseTemplateDlg::DoModal() {
    if (!m_initialised)
        OnInitDialog();
    if (m_ended)
        return result();
    // The window runs shown with a loop of its own rather than QDialog::exec, which would end
    // when the window hides in the tray.
    show();
    // Where the window manager is slow to frame the window, the sizing rule goes by what is
    // known by then.
    if (m_outerSize)
        QTimer::singleShot(1000, this, [this] {
            applyOuterSize();
            m_outerSize.reset();
        });
    QEventLoop loop;
    m_runLoop = &loop;
    if (!m_ended)
        loop.exec(QEventLoop::DialogExec);
    m_runLoop = nullptr;
    return result();
}

void CBaseTemplateDlg::done(int result) {
    if (m_tray)
        m_tray->hide();
    CSkinDialog::done(result);
    m_ended = true;
    if (m_runLoop)
        m_runLoop->quit();
}

void CBaseTemplateDlg::endOnRequest() {
    if (m_ended)
        return;
    if (m_autoPlayOn)
        toggleAutoPlay();
    // A modal dialog (the options, the About box, a warning, a file chooser) runs an event loop of
    // its own inside the window's, which would hold the end until the user closed it: each is
    // closed as Cancel would, the innermost first. The loops then return one after the other.
    for (int open = 0; open < MaxNestedDialogs; ++open) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == this)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it would not close; the window's end does not wait for it either
    }
    close();
}

void CBaseTemplateDlg::layoutButtons() {
    showHintButton().setGeometry(QRect(ShowHintPosition, ButtonSize));
    playHintButton().setGeometry(QRect(PlayHintPosition, ButtonSize));
    autoPlayButton().setGeometry(QRect(AutoPlayPosition, ButtonSize));
    collapseButton().setGeometry(QRect(CollapsePosition, ButtonSize));
    for (CBitmapBtn* button :
         {&showHintButton(), &playHintButton(), &autoPlayButton(), &collapseButton()})
        button->update();
}

void CBaseTemplateDlg::applyHighResolution() {
    int dpi = m_options.dpi;
    if (dpi == 0) {
        const QScreen* shownOn = screen();
        dpi = shownOn ? static_cast<int>(shownOn->logicalDotsPerInchX() +
                                         shownOn->logicalDotsPerInchY()) /
                            2
                      : 96;
    }
    const QImage skin = bitmapImage(SkinBitmap);
    m_outerSize = highResolutionWindowSize(dpi, skin.isNull() ? QSize(227, 328) : skin.size());
    if (!m_outerSize)
        return;
    m_display->setGeometry(HighResolutionPanelPlace);
    applyOuterSize();
}

void CBaseTemplateDlg::applyOuterSize() {
    if (!m_outerSize)
        return;
    // The rule gives the outer size, frame included; Qt sizes the inside. A window manager frames
    // the window only once it is shown, so the size is set again when the frame is known.
    const QWindow* native = windowHandle();
    const QMargins frame = native ? native->frameMargins() : QMargins();
    setWindowSize(*m_outerSize - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (isVisible() && !frame.isNull())
        m_outerSize.reset();
}

bool CBaseTemplateDlg::event(QEvent* event) {
    const bool handled = CSkinDialog::event(event);
    // A window manager tells the frame around the window after mapping it; the window moves into
    // the frame then.
    if (m_outerSize && m_expandedFlag == 1 &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move ||
         event->type() == QEvent::WindowActivate))
        applyOuterSize();
    return handled;
}

void CBaseTemplateDlg::applyAlwaysOnTop() {
    const bool onTop = settings().alwaysOnTop;
    QWindow* native = windowHandle();
    if (native && native->isVisible()) {
        // A window on the screen changes its stacking in place; the widget's own flags are
        // brought in line without telling the window system again.
        native->setFlag(Qt::WindowStaysOnTopHint, onTop);
        overrideWindowFlags(onTop ? windowFlags() | Qt::WindowStaysOnTopHint
                                  : windowFlags() & ~Qt::WindowStaysOnTopHint);
    } else {
        // Before it is shown the flag becomes part of how the window is made. Qt may make the
        // native window afresh for that, so discovery is told the new one.
        const WindowId before = native ? static_cast<WindowId>(native->winId()) : 0;
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (before != 0 && mainWindowHandle() == before)
            setMainWindowHandle(nativeWindowId());
    }
    if (onTop && isVisible()) {
        raise();
        activateWindow();
    }
}

WindowId CBaseTemplateDlg::nativeWindowId() {
    // The native window's own id: Qt can replace the native window of a widget that is not
    // shown, and then the widget's remembered id is out of date.
    winId();
    return windowHandle() ? static_cast<WindowId>(windowHandle()->winId()) : 0;
}

bool CBaseTemplateDlg::alwaysOnTopApplied() const {
    const QWindow* native = windowHandle();
    return native ? native->flags().testFlag(Qt::WindowStaysOnTopHint)
                  : windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void CBaseTemplateDlg::playStartupSound() {
    const Settings& values = settings();
    if (!values.playSoundOnStart || values.soundFile.empty())
        return;
    playSoundFile(soundFilePath(executableFolder(), values.soundFile));
}

// --- collapse and expand
// --------------------------------------------------------------------------

void CBaseTemplateDlg::onCollapseExpand() {
    // From here on the window's size is the user's to change.
    m_outerSize.reset();
    m_skinOffsetY = COLLAPSE_DELTA;
    const QSize outer = size();
    const bool collapse = m_expandedFlag == 1;
    const int shift = collapse ? -COLLAPSE_DELTA : COLLAPSE_DELTA;
    m_display->setVisible(!collapse);
    for (CBitmapBtn* button :
         {&autoPlayButton(), &showHintButton(), &playHintButton(), &collapseButton()}) {
        button->move(button->pos() + QPoint(0, shift));
        button->update();
    }
    setWindowSize(QSize(outer.width(), outer.height() + shift));
    if (collapse) {
        showHintButton().setEnabled(false);
        collapseButton().setText(QStringLiteral("Expand"));
        m_expandedFlag = 0;
    } else {
        // During automatic play Show Hint stays disabled.
        if (!m_autoPlayOn)
            showHintButton().setEnabled(true);
        collapseButton().setText(QStringLiteral("Collapse"));
        m_expandedFlag = 1;
    }
    setExpandedLook(m_expandedFlag == 1);
}

// --- the tray
// -------------------------------------------------------------------------------------

QPoint trayMenuPlace(QPoint cursor, QSize menu, QRect screen) {
    const auto within = [](int wanted, int low, int high) {
        return std::max(low, std::min(wanted, high));
    };
    return {
        within(cursor.x() - menu.width() + 1, screen.left(), screen.right() - menu.width() + 1),
        within(cursor.y() - menu.height() + 1, screen.top(), screen.bottom() - menu.height() + 1)};
}

bool TrayActivations::isDoubleClick(std::uint32_t now, std::uint32_t interval) {
    const bool paired = m_last && now - *m_last <= interval;
    m_last = paired ? std::nullopt : std::optional<std::uint32_t>(now);
    return paired;
}

int CBaseTemplateDlg::onTrayMessage(int iconId, QSystemTrayIcon::ActivationReason reason) {
    if (iconId != TrayIconId)
        return 0;
    if (reason == QSystemTrayIcon::Context) {
        const QPoint cursor = QCursor::pos();
        activateWindow();
        m_trayMenu->adjustSize();
        const QScreen* screen = QGuiApplication::screenAt(cursor);
        const QPoint place =
            trayMenuPlace(cursor, m_trayMenu->size(),
                          screen ? screen->availableGeometry() : QRect(cursor, m_trayMenu->size()));
        // An XEmbed tray icon pops its menu up itself, with its top-left corner at the pointer,
        // before it reports the click: the menu only moves then.
        if (m_trayMenu->isVisible())
            m_trayMenu->move(place);
        else
            m_trayMenu->popup(place);
    } else if (reason == QSystemTrayIcon::DoubleClick ||
               (reason == QSystemTrayIcon::Trigger &&
                m_trayActivations.isDoubleClick(
                    desktop().tickCount(),
                    static_cast<std::uint32_t>(
                        QGuiApplication::styleHints()->mouseDoubleClickInterval())))) {
        // A StatusNotifierItem host reports a double click as two plain activations.
        restoreFromTray();
        raise();
        activateWindow();
    }
    return 0;
}

void CBaseTemplateDlg::hideToTray() {
    // Without a notification area there is nowhere to come back from: the window stays minimised.
    if (!m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    hide();
    m_tray->show();
}

void CBaseTemplateDlg::restoreFromTray() {
    m_trayActivations = {};
    showNormal();
    if (m_tray)
        m_tray->hide();
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && settings().minimizeToTray &&
        m_tray)
        m_timers.start(TIMER_TRAY_HIDE, 100);
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
    if (m_tray)
        m_tray->hide();
    event->accept();
    // Ends the run also when the window is hidden in the tray, where the dialog's own close
    // handling would not.
    done(QDialog::Rejected);
}

void CBaseTemplateDlg::reject() {
    CSkinDialog::reject();
}

} // namespace spw
