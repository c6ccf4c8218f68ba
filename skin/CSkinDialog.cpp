#include "skin/CSkinDialog.h"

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

// The button picture sets: normal, hover, pressed, disabled.
struct PictureSet {
    int normal, hover, pressed, disabled;
};
constexpr PictureSet AutoPlayIdle{150, 151, 152, 164};
constexpr PictureSet AutoPlayRunning{153, 154, 155, 159};
constexpr PictureSet PlayHintSet{144, 145, 146, 162};
constexpr PictureSet ShowHintSet{147, 148, 149, 163};
constexpr PictureSet CollapseExpanded{138, 139, 140, 160};
constexpr PictureSet CollapseCollapsed{141, 142, 143, 161};

void give(CBitmapBtn& button, const PictureSet& set) {
    button.setBitmaps(set.normal, set.hover, set.pressed, set.disabled);
}

// The rank label is shown squeezed into the skin's RANK box.
constexpr QRect RankSource(0, 0, 61, 15);
constexpr QRect RankTarget(150, 209, 61, 11);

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
    setWindowSize(windowSizeForClient(m_skin.isNull() ? QSize(227, 328) : m_skin.size()));
    m_pageTimer = new QTimer(this);
    m_pageTimer->setInterval(PageTime);
    connect(m_pageTimer, &QTimer::timeout, this, [this] { turnPage(); });
}

CSkinDialog::~CSkinDialog() = default;

QWidget* CSkinDialog::client() const {
    return m_client;
}

void CSkinDialog::OnInitDialog() {
    m_expandedFlag = 1;
    m_clientRect = m_client->rect();
    give(m_autoPlay, AutoPlayIdle);
    give(m_playHint, PlayHintSet);
    give(m_showHint, ShowHintSet);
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
    if (index >= TextSlotCount)
        return false;
    // The same text again shows nothing new and pages as it did: the status line is set on every
    // tick, and measuring a text costs more than the rest of a still tick's work.
    if (m_texts[index] == text) {
        if (repaint && m_unpainted[index]) {
            m_unpainted[index] = false;
            m_client->update(m_textRects[index]);
        }
        return true;
    }
    m_texts[index] = text;
    m_unpainted[index] = !repaint;
    if (repaint)
        m_client->update(m_textRects[index]);
    startPagingWhenNeeded(index);
    return true;
}

void CSkinDialog::startPagingWhenNeeded(unsigned index) {
    // A text too long for its slot is shown a page at a time. The page in turn stays when the
    // text changes (a count of seconds going up), so that every page gets its time.
    if (m_pageTimer != nullptr && !m_pageTimer->isActive() && !m_texts[index].isEmpty() &&
        slotPages(index).size() > 1)
        m_pageTimer->start();
}

bool CSkinDialog::setSlotToolTip(unsigned index, const QString& text) {
    if (index >= TextSlotCount)
        return false;
    m_toolTips[index] = text;
    return true;
}

QString CSkinDialog::slotToolTip(unsigned index) const {
    return index < TextSlotCount ? m_toolTips[index] : QString();
}

QString CSkinDialog::toolTipAt(const QPoint& point) const {
    for (std::size_t slot = 0; slot < m_toolTips.size(); ++slot)
        if (!m_toolTips[slot].isEmpty() && m_textRects[slot].contains(point))
            return m_toolTips[slot];
    return {};
}

const QFont& CSkinDialog::textFontMade() {
    if (!m_textFont)
        makeFont(QStringLiteral("Arial"), 10, false, false);
    return *m_textFont;
}

QStringList CSkinDialog::slotPages(unsigned index) {
    if (index >= TextSlotCount)
        return {};
    const QString& text = m_texts[index];
    const int width = m_textRects[index].width();
    const QFontMetrics metrics(textFontMade());
    if (width <= 0 || metrics.horizontalAdvance(text) <= width)
        return {text};
    QStringList pages;
    QString page;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = page.isEmpty() ? word : page + QLatin1Char(' ') + word;
        if (page.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            page = longer;
        } else {
            pages << page;
            page = word;
        }
    }
    if (!page.isEmpty())
        pages << page;
    return pages;
}

void CSkinDialog::turnPage() {
    bool paged = false;
    for (unsigned slot = 0; slot < TextSlotCount; ++slot) {
        if (slotPages(slot).size() > 1) {
            paged = true;
            m_client->update(m_textRects[slot]);
        }
    }
    if (!paged) {
        m_pageTimer->stop();
        m_page = 0;
        return;
    }
    ++m_page;
}

QString CSkinDialog::slotText(unsigned index) const {
    return index < TextSlotCount ? m_texts[index] : QString();
}

QRect CSkinDialog::slotRect(unsigned index) const {
    return index < TextSlotCount ? m_textRects[index] : QRect();
}

void CSkinDialog::clientResized(int width, int height) {
    if (height <= 0)
        return;
    m_clientRect = QRect(0, 0, width, height);
    const int W = width;
    const int H = height;
    // (left, top, right, bottom) with right and bottom exclusive, measured from the client area's
    // bottom and right edges so that the slots stay on the status strip and the statistics area.
    const auto ltrb = [](int l, int t, int r, int b) {
        return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    };
    m_textRects = {
        ltrb(9, H - 19, W - 75, H - 2),           ltrb(W - 59, H - 17, W, H - 2),
        ltrb(W - 218, H - 135, W - 116, H - 122), ltrb(W - 115, H - 138, W - 5, H - 125),
        ltrb(W - 218, H - 118, W - 116, H - 103), ltrb(W - 115, H - 125, W - 5, H - 110),
    };
    // Slots of another width may page where they did not.
    for (unsigned slot = 0; slot < TextSlotCount; ++slot)
        startPagingWhenNeeded(slot);
}

void CSkinDialog::setAutoPlayLook(bool playing) {
    if (playing) {
        give(m_autoPlay, AutoPlayRunning);
        m_showHint.setEnabled(false);
        m_playHint.setEnabled(false);
    } else {
        give(m_autoPlay, AutoPlayIdle);
        m_playHint.setEnabled(true);
        m_showHint.setEnabled(m_expandedFlag == 1);
    }
    update();
    m_client->update();
}

void CSkinDialog::setExpandedLook(bool expanded) {
    give(m_collapse, expanded ? CollapseExpanded : CollapseCollapsed);
    update();
    m_client->update();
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
    for (std::size_t slot = 0; slot < m_texts.size(); ++slot) {
        painter.setPen(slot < 2 ? Qt::white : Qt::black);
        // A text is cut at its slot's sides, but its descenders may reach a little below: a
        // 13-pixel font does not fit a 13-pixel slot whole.
        const QRect slotRect = m_textRects[slot];
        const QStringList pages = slotPages(static_cast<unsigned>(slot));
        const QString& shown = pages.isEmpty() ? m_texts[slot] : pages[m_page % pages.size()];
        painter.setClipRect(slotRect.adjusted(0, 0, 0, 4));
        painter.drawText(slotRect, flags | Qt::TextDontClip, shown);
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
