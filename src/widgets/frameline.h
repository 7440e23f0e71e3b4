#pragma once

#include <QWidget>

// A rectangle line drawn over what lies below it (the kit's shape control); it takes no taps.
class FrameLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint64 linecolor READ linecolor WRITE setLinecolor)
public:
    explicit FrameLine(QWidget *parent = nullptr);

    qint64 linecolor() const { return m_lineColour; }
    void setLinecolor(qint64 colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_lineColour = 0;
};
