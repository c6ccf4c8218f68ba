#pragma once

#include "platform/Image.h"
#include "present/MainWindowView.h"
#include "present/TextSlots.h"
#include "skin/CBitmapBtn.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QMenuBar;
class QTimer;

namespace spw {

class SkinClient;

// A dialog whose client area wears a skin: painted from one bitmap, with four picture buttons and
// six text slots painted straight onto it. The window keeps its ordinary frame and caption, and a
// menu bar when one is given, above the client area.
//
// Text slots 0 and 1 are painted white (the status strip), 2 to 5 black (the statistics area); the
// rectangles follow the client area's size. While the dialog is collapsed the skin is painted from
// skinOffsetY pixels down, so the button panel and the status strip fill the shortened window.
class CSkinDialog : public QDialog, private TextSlotsSurface {
    Q_OBJECT
public:
    static constexpr int TextSlotCount = TextSlots::Count;

    CSkinDialog(int templateId, int skinBitmapId, QWidget* parent = nullptr);
    ~CSkinDialog() override;

    // Sets a text slot. An index above 5 answers false and changes nothing. With `repaint` the
    // slot's rectangle is repainted.
    bool setSlotText(unsigned index, const QString& text, bool repaint);
    QString slotText(unsigned index) const;
    // A text shown when the pointer rests on the slot (none while empty). An index above 5 answers
    // false and changes nothing.
    bool setSlotToolTip(unsigned index, const QString& text);
    QString slotToolTip(unsigned index) const;
    // The tool tip of the slot under a point of the client area; empty over none.
    QString toolTipAt(const QPoint& point) const;
    // The slot's rectangle in client coordinates, right and bottom exclusive.
    QRect slotRect(unsigned index) const;
    // How the slot's text is shown: one page when it fits its rectangle; otherwise cut between
    // words into pages that each fit, shown in turn, a page every PageTime milliseconds.
    QStringList slotPages(unsigned index);
    static constexpr int PageTime = static_cast<int>(TextSlots::PageTime);

    // Gives a button its pictures, its enabled state and its text (the looks for each mode are
    // the core's: mainButtonLook).
    void showButtonLook(MainButton button, const ButtonLook& look);

    // Replaces the text font: the height is the point size at 96 dots per inch, rounded to whole
    // pixels (10 points give 13 pixels).
    void makeFont(const QString& face, int pointSize, bool bold, bool italic);
    const std::optional<QFont>& textFont() const { return m_textFont; }

    // The player's rank label to show beside RANK; asked at every paint, may answer null.
    void setRankPicture(std::function<const Image*()> source) { m_rankSource = std::move(source); }

    int templateId() const { return m_templateId; }
    int expandedFlag() const { return m_expandedFlag; }
    // Everything below the menu bar: buttons, panel and text slots live here.
    QWidget* client() const;

    CBitmapBtn& autoPlayButton() { return m_autoPlay; }
    CBitmapBtn& playHintButton() { return m_playHint; }
    CBitmapBtn& showHintButton() { return m_showHint; }
    CBitmapBtn& collapseButton() { return m_collapse; }

    // Paints the client area as the window shows it into a picture (for screenshots and tests).
    QImage renderClient();

protected:
    // The skin's part of the dialog's initialisation: expanded, and each button's first pictures.
    virtual void OnInitDialog();
    // Puts a menu bar above the client area.
    void setMenuBar(QMenuBar* menuBar);
    // The size the dialog needs for a client area of that size.
    QSize windowSizeForClient(QSize clientSize) const;
    // Gives the window that size (frame not included) and lays out the client area in it.
    void setWindowSize(QSize size);

    void resizeEvent(QResizeEvent* event) override;

    int m_expandedFlag = 0;
    int m_skinOffsetY = 0;

private:
    friend class SkinClient;
    void paintSkin(QPainter& painter);
    const QFont& textFontMade();
    void clientResized(int width, int height);
    void layoutClient();
    CBitmapBtn& button(MainButton button);
    // What the text slots ask of the dialog.
    int textWidth(const std::string& text) override;
    void repaintArea(const Rect& area) override;
    void startPageTimer() override;
    void stopPageTimer() override;
    bool pageTimerActive() const override;

    int m_templateId;
    CBitmapBtn m_autoPlay;
    CBitmapBtn m_playHint;
    CBitmapBtn m_showHint;
    CBitmapBtn m_collapse;
    std::optional<QFont> m_textFont;
    std::optional<QFontMetrics> m_metrics;
    TextSlots m_slots{*this};
    QImage m_skin;
    QRect m_clientRect;
    SkinClient* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::function<const Image*()> m_rankSource;
    // What turns the pages of texts too long for their slots.
    QTimer* m_pageTimer = nullptr;
};

} // namespace spw
