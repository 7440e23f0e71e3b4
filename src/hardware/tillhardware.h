#pragma once

#include "hardware/devicelink.h"

#include <QString>
#include <memory>

// The till's own devices as Tavo.dll names them: an ESC/POS receipt printer with the cash
// drawer on its drawer connector, and a customer display. Without them (the default) receipts go
// to the system's page printer and nothing else is sent anywhere.
//
// A device that fails is reported once: the first failure returns the message to show, later
// ones return nothing until the device works again. Nothing here waits for long or throws: a
// sale is stored before its receipt is sent, and stands whatever the devices do.
class TillHardware {
public:
    // Reads the settings; a change in Tavo.dll takes effect with the next sales screen.
    TillHardware();

    bool printsEscPos() const { return m_printer != nullptr; }
    bool hasDisplay() const { return m_display != nullptr; }
    // The receipt on the ESC/POS printer, the barcode of `barcode` under its lines (none when
    // empty), with the drawer opened after it when `openDrawer`; the message to show when the
    // printer could not be reached and it is the first time.
    QString printReceipt(const QString &text, const QString &barcode, bool openDrawer);
    // Opens the drawer (after a cash sale stored without a receipt, or by a manager's key).
    QString openDrawer();
    // Two lines of 20 characters on the customer display, when there is one; the message to
    // show when the display could not be reached and it is the first time.
    QString showOnDisplay(const QString &first, const QString &second);

private:
    enum class Device { ReceiptPrinter, CustomerDisplay };
    QString reportOnce(bool sent, Device which);
    QByteArray drawerPulse() const;

    std::unique_ptr<DeviceLink> m_printer;
    std::unique_ptr<DeviceLink> m_display;
    int m_width = 48;
    int m_drawerPin = 2;  // 0: no drawer
    int m_drawerPulseMs = 100;
    bool m_printerReported = false;
    bool m_displayReported = false;
};
