#include "skin/CSkinDialog.h"

#include "present/ButtonLooks.h"
#include "present/WindowRules.h"
#include "skin/QtImage.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace spw {

// The client area: it paints the skin and tells the dialog its size. Buttons, the display panel
// and the text slots are placed in its coordinates.
class SkinClient : public QWidget {
public:
    explicit SkinClient(CSkinDialog& dialog) : QWidget(&dialog), m_dialog(dialog) {
        // The skin covers every pixel: there is no background to erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = m_dialog.toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_dialog.paintSkin(painter);
    }

private:
    CSkinDialog& m_dialog;
};

namespace {

void give(CBitmapBtn& button, const ButtonPictures& set) {
    button.setBitmaps(set.normal, set.hover, set.pressed, set.disabled);
}

QRect toQRect(const Rect& r) {
    return {r.left, r.top, r.width(), r.height()};
}

// The rank label is shown squeezed into the skin's RANK box.
const QRect RankSource = toQRect(RankLabelSource);
const QRect RankTarget = toQRect(RankLabelTarget);

} // namespace

CSkinDialog::CSkinDialog(int templateId, int skinBitmapId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_skin(bitmapImage(skinBitmapId)) {
    m_client = new SkinClient(*this);
    for (CBitmapBtn* button : {&m_autoPlay, &m_playHint, &m_showHint, &m_collapse})
        button->setParent(m_client);
    m_autoPlay.setText(QStringLiteral("AutoPlay"));
    m_playHint.setText(QStringLiteral("Play Hint"));
    m_showHint.setText(QStringLiteral("Show Hint"));
    m_collapse.setText(QStringLiteral("Collapse"));
    setWindowSize(windowSizeForClient(m_skin.isNull() ? QSize(SkinSize.width, SkinSize.height)
                                                      : m_skin.size()));
    m_pageTimer = new QTimer(this);
    m_pageTimer->setInterval(PageTime);
    connect(m_pageTimer, &QTimer::timeout, this, [this] { m_slots.turnPage(); });
}

CSkinDialog::~CSkinDialog() = default;

QWidget* CSkinDialog::client() const {
    return m_client;
}

void CSkinDialog::OnInitDialog() {
    m_expandedFlag = 1;
    m_clientRect = m_client->rect();
    give(m_autoPlay, AutoPlayIdle);
    give(m_playHint, PlayHintPictures);
    give(m_showHint, ShowHintPictures);
    give(m_collapse, CollapseExpanded);
}

void CSkinDialog::setMenuBar(QMenuBar* menuBar) {
    const QSize client = m_client->size();
    m_menuBar = menuBar;
    setWindowSize(windowSizeForClient(client));
}

void CSkinDialog::setWindowSize(QSize size) {
    // A fixed size: the window is sized by the program only, never by dragging its frame.
    setFixedSize(size);
    layoutClient();
}

QSize CSkinDialog::windowSizeForClient(QSize clientSize) const {
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    return {clientSize.width(), clientSize.height() + menuHeight};
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutClient();
}

void CSkinDialog::layoutClient() {
    int top = 0;
    if (m_menuBar) {
        top = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, width(), top);
    }
    m_client->setGeometry(0, top, width(), std::max(0, height() - top));
    // Called directly rather than from the client's resize event, which Qt holds back while the
    // window is hidden.
    clientResized(m_client->width(), m_client->height());
}

bool CSkinDialog::setSlotText(unsigned index, const QString& text, bool repaint) {
    return m_slots.setText(index, text.toStdString(), repaint);
}

bool CSkinDialog::setSlotToolTip(unsigned index, const QString& text) {
    return m_slots.setToolTip(index, text.toStdString());
}

QString CSkinDialog::slotToolTip(unsigned index) const {
    return QString::fromStdString(m_slots.toolTip(index));
}

QString CSkinDialog::toolTipAt(const QPoint& point) const {
    return QString::fromStdString(m_slots.toolTipAt({point.x(), point.y()}));
}

const QFont& CSkinDialog::textFontMade() {
    if (!m_textFont)
        makeFont(QStringLiteral("Arial"), 10, false, false);
    return *m_textFont;
}

int CSkinDialog::textWidth(const std::string& text) {
    if (!m_metrics)
        m_metrics.emplace(textFontMade());
    return m_metrics->horizontalAdvance(QString::fromStdString(text));
}

void CSkinDialog::repaintArea(const Rect& area) {
    m_client->update(toQRect(area));
}

void CSkinDialog::startPageTimer() {
    if (m_pageTimer != nullptr)
        m_pageTimer->start();
}

void CSkinDialog::stopPageTimer() {
    if (m_pageTimer != nullptr)
        m_pageTimer->stop();
}

bool CSkinDialog::pageTimerActive() const {
    // Before the page timer is made (the dialog laying itself out as it is made) nothing pages.
    return m_pageTimer == nullptr || m_pageTimer->isActive();
}

QStringList CSkinDialog::slotPages(unsigned index) {
    QStringList pages;
    for (const std::string& page : m_slots.pages(index))
        pages << QString::fromStdString(page);
    return pages;
}

QString CSkinDialog::slotText(unsigned index) const {
    return QString::fromStdString(m_slots.text(index));
}

QRect CSkinDialog::slotRect(unsigned index) const {
    return index < TextSlotCount ? toQRect(m_slots.rect(index)) : QRect();
}

void CSkinDialog::clientResized(int width, int height) {
    if (height <= 0)
        return;
    m_clientRect = QRect(0, 0, width, height);
    m_slots.layout(width, height);
}

CBitmapBtn& CSkinDialog::button(MainButton which) {
    switch (which) {
    case MainButton::ShowHint:
        return m_showHint;
    case MainButton::PlayHint:
        return m_playHint;
    case MainButton::AutoPlay:
        return m_autoPlay;
    case MainButton::Collapse:
        break;
    }
    return m_collapse;
}

void CSkinDialog::showButtonLook(MainButton which, const ButtonLook& look) {
    CBitmapBtn& shown = button(which);
    give(shown, look.pictures);
    shown.setEnabled(look.enabled);
    shown.setText(QString::fromStdString(look.text));
}

void CSkinDialog::makeFont(const QString& face, int pointSize, bool bold, bool italic) {
    QFont font(face);
    font.setPixelSize(static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    m_textFont = font;
    m_metrics.reset();
}

void CSkinDialog::paintSkin(QPainter& painter) {
    const QRect client = m_client->rect();
    if (!m_skin.isNull()) {
        const int sourceY = m_expandedFlag == 1 ? 0 : m_skinOffsetY;
        painter.drawImage(QPoint(0, 0), m_skin, QRect(QPoint(0, sourceY), client.size()));
    } else {
        painter.fillRect(client, QColor(30, 30, 36));
    }
    painter.setFont(textFontMade());
    painter.setBackgroundMode(Qt::TransparentMode);
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    for (unsigned slot = 0; slot < TextSlotCount; ++slot) {
        painter.setPen(slot < 2 ? Qt::white : Qt::black);
        // A text is cut at its slot's sides, but its descenders may reach a little below: a
        // 13-pixel font does not fit a 13-pixel slot whole.
        const QRect shownIn = slotRect(slot);
        painter.setClipRect(shownIn.adjusted(0, 0, 0, 4));
        painter.drawText(shownIn, flags | Qt::TextDontClip,
                         QString::fromStdString(m_slots.shownText(slot)));
    }
    painter.setClipping(false);
    if (m_rankSource) {
        if (const Image* rank = m_rankSource(); rank != nullptr && !rank->empty()) {
            const QImage label = toQImage(*rank);
            painter.drawImage(RankTarget, label, RankSource.intersected(label.rect()));
        }
    }
}

QImage CSkinDialog::renderClient() {
    QImage out(m_client->size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    m_client->render(&out);
    return out;
}

} // namespace spw
