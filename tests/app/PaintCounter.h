#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace spw::test {

// Counts the paints a widget gets, and the part of it they covered.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            covered += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    // Lets the repaints asked for so far happen, and answers how many there were.
    int settle() {
        paints = 0;
        covered = QRegion();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return paints;
    }

    int paints = 0;
    QRegion covered;
};

} // namespace spw::test
