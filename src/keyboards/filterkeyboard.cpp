/*
 * Builds the keyboard picture and the row it sits in; the filter column is looked up at each tap,
 * since the user may have moved to another cell since the last one.
 */
#include "keyboards/filterkeyboard.h"

#include "grids/datagrid.h"
#include "keyboards/openkeyboard.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

QLabel *filterKeyboardPicture(DataGrid &grid, int code, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("filtreklavye"));
    picture->setPixmap(Pictures::keyboard(QSize(60, 44)));
    picture->setAlignment(Qt::AlignCenter);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(QStringLiteral("Kırmızı alana klavyeyle yazın"));
    // The picture can outlive the list, so the tap handler holds a guarded pointer.
    const QPointer<DataGrid> list = &grid;
    whenTapped(picture, [list, code] {
        if (!list)
            return;
        const int column = list->keyboardFilterColumn();
        if (column < 0)
            return;
        // "00" and "," share one place on the numeric keyboard; hiding "00" leaves the comma for
        // decimals.
        if (list->isNumberColumn(column))
            openKeyboard(KeyboardKind::Numeric, code, HiddenKey::DoubleZero);
        else
            openKeyboard(KeyboardKind::Alphanumeric, code);
    });
    return picture;
}

QHBoxLayout *besideFilterLabel(QLabel *redLabel, QLabel *keyboardPicture)
{
    auto *row = new QHBoxLayout;
    row->addWidget(redLabel, 1);
    row->addWidget(keyboardPicture);
    return row;
}
