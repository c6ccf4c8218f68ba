#include "app/CAboutDlg.h"

#include "app/Links.h"
#include "present/AboutBox.h"
#include "present/BuildInfo.h"
#include "skin/DialogUnits.h"
#include "skin/QtImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace spw {

namespace {

constexpr int ProgramIcon = 128;

QLabel* label(QWidget* parent, const QString& text, QRect place, Qt::Alignment alignment) {
    auto* made = new QLabel(text, parent);
    made->setGeometry(place);
    made->setAlignment(alignment);
    return made;
}

// The notices are set in a small, extra-light face, boxed in a sunken frame.
QRect unitsRect(DialogPlace place) {
    return dialogUnitsRect(place.x, place.y, place.width, place.height);
}

QLabel* notice(QWidget* parent, const char* text, QRect place) {
    QLabel* made = label(parent, QString::fromUtf8(text), place, Qt::AlignCenter);
    made->setWordWrap(true);
    made->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A face 11 pixels high from the top of its accents to the bottom of its descenders: about
    // 10 pixels to the em.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setWeight(QFont::ExtraLight);
    made->setFont(font);
    return made;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_websiteArea(unitsRect(aboutLinkPlace(AboutLink::Website))),
      m_contactArea(unitsRect(aboutLinkPlace(AboutLink::Contact))) {
    setWindowTitle(QString::fromUtf8(AboutTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(dialogUnitsX(AboutWidth), dialogUnitsY(AboutHeight));
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(ProgramIcon));
    icon->setGeometry(QRect(QPoint(dialogUnitsX(AboutIconPlace.x), dialogUnitsY(AboutIconPlace.y)),
                            QSize(32, 32)));

    QLabel* name = label(this, QString::fromStdString(aboutNameText()), unitsRect(AboutNamePlace),
                         Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = font;
    bold.setBold(true);
    name->setFont(bold);
    label(this, QString::fromUtf8(build::copyrightText), unitsRect(AboutCopyrightPlace),
          Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(unitsRect(AboutOkPlace));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    label(this, QString::fromUtf8(AboutContactCaption), unitsRect(AboutContactCaptionPlace),
          Qt::AlignCenter);
    label(this, QString::fromUtf8(AboutWebsiteCaption), unitsRect(AboutWebsiteCaptionPlace),
          Qt::AlignCenter);
    notice(this, build::legalWarningText, unitsRect(AboutLegalPlace));
    notice(this, build::trademarkText, unitsRect(AboutTrademarkPlace));
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(m_websiteArea, Qt::AlignCenter,
                     QString::fromUtf8(aboutLinkText(AboutLink::Website)));
    painter.drawText(m_contactArea, Qt::AlignCenter,
                     QString::fromUtf8(aboutLinkText(AboutLink::Contact)));
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_websiteArea.contains(at) || m_contactArea.contains(at))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        if (m_websiteArea.contains(at))
            openAddress(QString::fromUtf8(aboutLinkAddress(AboutLink::Website)));
        else if (m_contactArea.contains(at))
            openAddress(QString::fromUtf8(aboutLinkAddress(AboutLink::Contact)));
    }
    QDialog::mousePressEvent(event);
}

} // namespace spw
