#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <bitset>

class QTimer;

// The analogue clock window: a face on a green gradient with a minute hand, an hour hand that
// moves at full hours and a fast spinner; the caption shows the time. A click closes it.
class saatt : public QWidget {
    Q_OBJECT
public:
    explicit saatt(QWidget *parent = nullptr);

    // End points of the hands in clock units: centre (0, 0), y upwards, face radius 19.
    QPointF minuteHandEnd() const { return m_minuteEnd; }
    QPointF hourHandEnd() const { return m_hourEnd; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onClockTick();
    void onSpinnerTick();
    QPointF toPixels(QPointF clockPoint) const;
    void drawLine(class QPainter &painter, QPointF from, QPointF to) const;

    QTimer *clockTimer;
    QTimer *spinnerTimer;
    QPointF m_minuteEnd;
    QPointF m_hourEnd;
    int k = 0;
    // The spinner's lines, one per position of k. The clock draws them as exclusive-or lines:
    // a line drawn a second time disappears, so each pass over a position toggles it.
    std::bitset<360> m_spinner;
    QImage m_background;
};
