#include "app/CBaseTemplateDlg.h"
#include "app/DesktopBackend.h"

#include "app/Sound.h"
#include "app/SupportLibrary.h"
#include "locate/WindowDiscovery.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "present/BuildInfo.h"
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

constexpr int MainDialogTemplate = MainDialogTemplateId;
constexpr int SkinBitmap = SkinBitmapId;
constexpr int WindowIcon = WindowIconId;
constexpr int TrayIconId = 1;
// More dialogs than are ever open one above the other.
constexpr int MaxNestedDialogs = 16;

constexpr QSize ButtonSize(MainButtonSize.width, MainButtonSize.height);
constexpr QPoint ShowHintPosition(ShowHintPlace.x, ShowHintPlace.y);
constexpr QPoint PlayHintPosition(PlayHintPlace.x, PlayHintPlace.y);
constexpr QPoint AutoPlayPosition(AutoPlayPlace.x, AutoPlayPlace.y);
constexpr QPoint CollapsePosition(CollapsePlace.x, CollapsePlace.y);

constexpr QRect toQRect(const Rect& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

} // namespace

std::optional<QSize> highResolutionWindowSize(int dpi, QSize skin) {
    const std::optional<Size> outer =
        highResolutionWindowSize(dpi, Size{skin.width(), skin.height()});
    if (!outer)
        return std::nullopt;
    return QSize(outer->width, outer->height);
}

QPoint trayMenuPlace(QPoint cursor, QSize menu, QRect screen) {
    const Rect usable{screen.left(), screen.top(), screen.left() + screen.width(),
                      screen.top() + screen.height()};
    const Point place =
        trayMenuPlace(Point{cursor.x(), cursor.y()}, Size{menu.width(), menu.height()}, usable);
    return {place.x, place.y};
}

CBaseTemplateDlg::CBaseTemplateDlg(std::unique_ptr<PlayCore> game, QWidget* parent,
                                   MainWindowOptions options)
    : CSkinDialog(MainDialogTemplate, SkinBitmap, parent), m_options(std::move(options)),
      m_timers([this](int id) { m_core.onTimer(id); }),
      m_core(std::move(game), *this, {m_options.settingsPath, m_options.bitmapsFolder}),
      m_display(std::make_unique<TandemDisplay>(m_core.panel(), client())),
      m_icon(iconPixmap(WindowIcon)) {
    setWindowTitle(QString::fromUtf8(build::ProgramName) + QString::fromUtf8(build::EditionLabel));
    // A normal top-level window with caption, system menu, minimise and close boxes, and a fixed
    // size: it shows in the taskbar and is never maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_display->setGeometry(toQRect(PanelPlace));
    buildMenus();
    setRankPicture([this] { return m_core.game().rankImage(); });

    connect(&autoPlayButton(), &QAbstractButton::clicked, this, [this] { toggleAutoPlay(); });
    connect(&showHintButton(), &QAbstractButton::clicked, this, [this] { onShowHint(); });
    connect(&playHintButton(), &QAbstractButton::clicked, this, [this] { onPlayHint(); });
    connect(&collapseButton(), &QAbstractButton::clicked, this, [this] { onCollapseExpand(); });
    guardPortalClicks([this] { return m_core.game().gameAreaOnScreen(); });
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    guardPortalClicks({});
    if (m_tray)
        m_tray->hide();
    // The window is gone: discovery may take any window again.
    if (windowHandle() && mainWindowHandle() == static_cast<WindowId>(windowHandle()->winId()))
        setMainWindowHandle(0);
}

void CBaseTemplateDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    setWindowIcon(m_icon);
    m_core.init();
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
    m_core.end();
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
    m_outerSize = highResolutionWindowSize(
        dpi, skin.isNull() ? QSize(SkinSize.width, SkinSize.height) : skin.size());
    if (!m_outerSize)
        return;
    m_display->setGeometry(toQRect(HighResolutionPanelPlace));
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

void CBaseTemplateDlg::setAlwaysOnTop(bool onTop) {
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

// --- collapse and expand
// --------------------------------------------------------------------------

void CBaseTemplateDlg::onCollapseExpand() {
    m_core.onCollapseExpand();
}

void CBaseTemplateDlg::showCollapsed(bool collapse) {
    // From here on the window's size is the user's to change.
    m_outerSize.reset();
    m_skinOffsetY = COLLAPSE_DELTA;
    const QSize outer = size();
    const int shift = collapse ? -COLLAPSE_DELTA : COLLAPSE_DELTA;
    m_display->setVisible(!collapse);
    for (CBitmapBtn* button :
         {&autoPlayButton(), &showHintButton(), &playHintButton(), &collapseButton()}) {
        button->move(button->pos() + QPoint(0, shift));
        button->update();
    }
    setWindowSize(QSize(outer.width(), outer.height() + shift));
    m_expandedFlag = collapse ? 0 : 1;
    update();
    client()->update();
}

void CBaseTemplateDlg::showButton(MainButton button, const ButtonLook& look) {
    showButtonLook(button, look);
    update();
    client()->update();
}

// --- the tray
// -------------------------------------------------------------------------------------

int CBaseTemplateDlg::onTrayMessage(int iconId, QSystemTrayIcon::ActivationReason reason) {
    if (iconId != TrayIconId)
        return 0;
    if (reason == QSystemTrayIcon::Context)
        m_core.onTrayEvent(TrayEvent::Context);
    else if (reason == QSystemTrayIcon::DoubleClick)
        m_core.onTrayEvent(TrayEvent::DoubleClick);
    else if (reason == QSystemTrayIcon::Trigger)
        m_core.onTrayEvent(TrayEvent::Trigger);
    return 0;
}

void CBaseTemplateDlg::popUpTrayMenu() {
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
}

std::uint32_t CBaseTemplateDlg::doubleClickInterval() const {
    return static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void CBaseTemplateDlg::bringToFront() {
    raise();
    activateWindow();
}

bool CBaseTemplateDlg::hasTrayIcon() const {
    return m_tray != nullptr;
}

void CBaseTemplateDlg::hideToTray() {
    // Without a notification area there is nowhere to come back from: the window stays minimised.
    if (!m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    hide();
    m_tray->show();
}

void CBaseTemplateDlg::restoreFromTray() {
    m_core.restoreFromTray();
}

void CBaseTemplateDlg::showFromTray() {
    showNormal();
    if (m_tray)
        m_tray->hide();
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_core.onMinimized();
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

// --- what the core asks of the window -----------------------------------------------------------

void CBaseTemplateDlg::setSlotText(unsigned slot, const std::string& text) {
    CSkinDialog::setSlotText(slot, QString::fromStdString(text), true);
}

void CBaseTemplateDlg::setSlotToolTip(unsigned slot, const std::string& text) {
    CSkinDialog::setSlotToolTip(slot, QString::fromStdString(text));
}

void CBaseTemplateDlg::repaintClientArea(const Rect& area) {
    client()->update(QRect(area.left, area.top, area.width(), area.height()));
}

void CBaseTemplateDlg::startTimer(int id, std::uint32_t milliseconds) {
    m_timers.start(id, milliseconds);
}

void CBaseTemplateDlg::stopTimer(int id) {
    m_timers.stop(id);
}

bool CBaseTemplateDlg::timerActive(int id) const {
    return m_timers.isActive(id);
}

std::uint32_t CBaseTemplateDlg::timerInterval(int id) const {
    return m_timers.interval(id);
}

bool CBaseTemplateDlg::pointerOverAutoPlayButton() {
    // The desktop counts in device pixels, Qt's widgets in logical ones: a screen keeps its
    // origin and the distance from it is divided by the screen's scale.
    const Point cursor = desktop().cursorPos();
    const QPoint device(cursor.x, cursor.y);
    QPoint at = device;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QPoint origin = screen->geometry().topLeft();
        const QRect native(origin, screen->geometry().size() * ratio);
        if (native.contains(device)) {
            at = origin + QPointF(QPointF(device - origin) / ratio).toPoint();
            break;
        }
    }
    return QApplication::widgetAt(at) == &autoPlayButton();
}

void CBaseTemplateDlg::closeWindow() {
    close();
}

void CBaseTemplateDlg::showWarning(const std::string& text) {
    QMessageBox::warning(this, QStringLiteral("Spinwright"), QString::fromStdString(text));
}

bool CBaseTemplateDlg::bugReportOpen() {
    return spw::bugReportOpen();
}

void CBaseTemplateDlg::playSound(const std::string& soundFile) {
    playSoundFile(soundFilePath(executableFolder(), soundFile));
}

DesktopNote CBaseTemplateDlg::desktopNote(bool autoPlayOn) {
    const PortalTick portal = portalTick(autoPlayOn);
    return {portal.note, portal.stopPlay, portal.stopReason};
}

bool CBaseTemplateDlg::onDesktopPortal() const {
    return portalDesktop() != nullptr;
}

Size CBaseTemplateDlg::panelSize() const {
    return m_display ? m_display->panelSize() : Size{};
}

void CBaseTemplateDlg::repaintPanel() {
    if (m_display)
        m_display->repaintPanel();
}

void CBaseTemplateDlg::repaintPanel(const PanelRegion& part) {
    if (m_display)
        m_display->repaintPanel(part);
}

} // namespace spw
