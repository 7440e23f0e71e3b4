// The window's own events: the close box, the keys of the barcode and quantity boxes, the
// focus that always returns to the barcode box.
#include "sales/lineeditpanel.h"
#include "sales/notfoundpanel.h"
#include "sales/parkedsalespanel.h"
#include "sales/pricecheckpanel.h"
#include "sales/satisekrani.h"
#include "session/programend.h"
#include "session/sessionstate.h"
#include "utility/saatt.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QCloseEvent>
#include <QKeyEvent>

void satisekrani::onCloseRequested()
{
    subtractModeOff();
    if (!askToEndProgram())
        focusBarcode();
}

void satisekrani::closeEvent(QCloseEvent *event)
{
    // The window's close box asks the same question as KAPAT.
    event->ignore();
    onCloseRequested();
}

void satisekrani::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (session().isCashierOrUnset())
            productsButton->setEnabled(false);
        // Coming back from a message box, a panel that holds the focus keeps it (the price
        // check waits for its next scan); otherwise the scanner types into the barcode box.
        if (!focusIsInOpenPanel())
            focusBarcode();
    }
    QWidget::changeEvent(event);
}

bool satisekrani::focusIsInOpenPanel() const
{
    const QWidget *focus = focusWidget();
    if (!focus)
        return false;
    for (const QWidget *panel :
         {static_cast<const QWidget *>(m_notFound), static_cast<const QWidget *>(m_lineEdit),
          static_cast<const QWidget *>(m_priceCheck), static_cast<const QWidget *>(m_parked)})
        if (panel->isVisible() && panel->isAncestorOf(focus))
            return true;
    return false;
}

void satisekrani::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_fonts.apply(size());
    placeOverlays();
}

void satisekrani::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeOverlays();
    focusBarcode();
}

bool satisekrani::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // What is typed while the customer choice is open for the sale is meant for it (a
        // manager's password, a filter), never for the cart, even when the desktop gave the
        // keyboard to this window: the key is dropped and the keyboard handed to the choice.
        if (QWidget *choice = openCustomerChoice()) {
            choice->activateWindow();
            return true;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == barkod)
            return onBarcodeKey(key);
        if (watched == adet) {
            bool consumed = false;
            onAdetKeyPress(key, consumed);
            return consumed;
        }
        if (watched == ver2 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusBarcode();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == saat) {
        showInFront(windows().get<saatt>());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool satisekrani::onBarcodeKey(QKeyEvent *event)
{
    if (onParkedKey(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: barkodekle(true); return true;
    case Qt::Key_F1: kaydetButton->click(); return true;
    case Qt::Key_F2: nakit->click(); return true;
    case Qt::Key_F3:
        (event->modifiers() & Qt::ShiftModifier ? iade : satisiptal)->click();
        return true;
    case Qt::Key_F4: fiyatgor->click(); return true;
    case Qt::Key_F5: reportsButton->click(); return true;
    case Qt::Key_F6:
        if (productsButton->isEnabled())
            productsButton->click();
        return true;
    case Qt::Key_F7: menuButton->click(); return true;
    case Qt::Key_F8: supportButton->click(); return true;
    case Qt::Key_F9: kapat->click(); return true;
    case Qt::Key_F10: toplam->click(); return true;
    case Qt::Key_F11:
        (event->modifiers() & Qt::ShiftModifier ? nakitkart : kredikarti)->click();
        return true;
    case Qt::Key_F12:
        if (event->modifiers() & Qt::ControlModifier)
            onDrawerKey();
        else
            veresiye->click();
        return true;
    default: return false;
    }
}
