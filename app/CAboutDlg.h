#pragma once

#include <QDialog>
#include <QRect>

class QLabel;

namespace spw {

// The About box: the program's name, edition and copyright, and two links painted in blue, to the
// maker's web site and to its support page, which open in the default browser.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The two link areas in client coordinates.
    QRect websiteLinkArea() const { return m_websiteArea; }
    QRect contactLinkArea() const { return m_contactArea; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect m_websiteArea;
    QRect m_contactArea;
};

} // namespace spw
