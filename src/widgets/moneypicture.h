#pragma once

#include <QWidget>

class QPainter;

// A drawn picture of a Turkish lira banknote or coin, with its value clearly shown; a tap emits
// clicked(). The tooltip names the value ("20 TL", "50 KURUŞ").
class MoneyPicture : public QWidget {
    Q_OBJECT
public:
    // value in lira: 200, 100, 50, 20, 10, 5 are notes; 1, 0.5, 0.25 coins.
    explicit MoneyPicture(double value, QWidget *parent = nullptr);
    double value() const { return m_value; }
    bool isCoin() const { return m_value < 5; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintNote(QPainter &painter) const;
    void paintCoin(QPainter &painter) const;
    int kurus() const { return qRound(m_value * 100); }
    double m_value;
};
