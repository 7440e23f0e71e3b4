#pragma once

#include "platform/touchscale.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QWidget>

// Scales the fonts of registered widgets with their window, from the sizes they were designed
// with at 1024 x 768, so that a screen reads the same at arm's length on 1024 x 768 and on
// 1920 x 1080.
class FontScaler {
public:
    static constexpr QSize designSize = TouchScale::designSize;

    void add(QWidget *widget, qreal designPoints);
    void apply(const QSize &windowSize);
    qreal factor() const { return m_factor; }

private:
    QHash<QWidget *, std::pair<QPointer<QWidget>, qreal>> m_widgets;
    qreal m_factor = 1.0;
};
