#include "app/CAboutDlg.h"

#include "app/Links.h"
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
    : QDialog(parent), m_websiteArea(dialogUnitsRect(141, 61, 89, 11)),
      m_contactArea(dialogUnitsRect(7, 61, 110, 11)) {
    setWindowTitle(QStringLiteral("About Spinwright"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(dialogUnitsX(237), dialogUnitsY(140));
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(ProgramIcon));
    icon->setGeometry(QRect(QPoint(dialogUnitsX(11), dialogUnitsY(17)), QSize(32, 32)));

    QLabel* name =
        label(this, QString::fromUtf8(build::ProgramName) + QString::fromUtf8(build::EditionLabel),
              dialogUnitsRect(40, 10, 119, 8), Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = font;
    bold.setBold(true);
    name->setFont(bold);
    label(this, QString::fromUtf8(build::copyrightText), dialogUnitsRect(40, 25, 181, 25),
          Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(dialogUnitsRect(180, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    label(this, QStringLiteral("Contact"), dialogUnitsRect(9, 51, 88, 8), Qt::AlignCenter);
    label(this, QStringLiteral("Website"), dialogUnitsRect(137, 51, 88, 8), Qt::AlignCenter);
    notice(this, build::legalWarningText, dialogUnitsRect(7, 74, 223, 24));
    notice(this, build::trademarkText, dialogUnitsRect(7, 99, 223, 37));
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(m_websiteArea, Qt::AlignCenter, QString::fromUtf8(build::websiteLinkText));
    painter.drawText(m_contactArea, Qt::AlignCenter, QString::fromUtf8(build::supportAddressText));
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
            openAddress(QString::fromUtf8(build::makerSiteAddress));
        else if (m_contactArea.contains(at))
            openAddress(QString::fromUtf8(build::contactPageAddress));
    }
    QDialog::mousePressEvent(event);
}

} // namespace spw
