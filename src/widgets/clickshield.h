#pragma once

#include <QWidget>
#include <functional>

// A transparent area that takes taps meant for what lies below it.
class ClickShield : public QWidget {
public:
    ClickShield(const QString &name, std::function<void()> onTap, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};
