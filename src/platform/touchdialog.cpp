/*
 * Enlarges a dialog that is already built: a scale taken from the screen sets its font, then the
 * minimum height of its buttons, combo boxes, line edits and spin boxes. Controls added after the
 * call are missed.
 */
#include "platform/touchdialog.h"

#include "platform/touchscale.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>

void makeTouchSized(QDialog &dialog)
{
    const QWidget *parent = dialog.parentWidget();
    // Without a parent the primary screen decides, and without any screen the design size does.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const qreal scale = TouchScale::factor(screen ? screen->availableGeometry().size()
                                                  : TouchScale::designSize);
    QFont large = dialog.font();
    large.setPointSizeF(TouchScale::buttonPoints * scale);
    dialog.setFont(large);
    const int fingerHeight = qRound(TouchScale::buttonSize.height() * scale);
    for (QWidget *control : dialog.findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
            || qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractSpinBox *>(control))
            control->setMinimumHeight(fingerHeight);
    }
}
