/*
 * Drives the receipt printer, the cash drawer and the customer display named in the settings. The
 * constructor reads the settings once and creates a link for a configured device; a null link
 * afterwards means the device is absent, and its calls return an empty string without sending. The
 * drawer has no link of its own and is pulsed through the printer's. Send results pass through
 * reportOnce, which remembers per device whether a failure was already announced.
 */
#include "hardware/tillhardware.h"

#include "data/settingsfile.h"
#include "hardware/escpos.h"

#include <algorithm>

TillHardware::TillHardware()
{
    if (Ayar::read(SettingKeys::fisyazici).trimmed().compare(QStringLiteral("escpos"),
                                                            Qt::CaseInsensitive)
        == 0)
        m_printer = std::make_unique<DeviceLink>(Ayar::read(SettingKeys::fisaygiti));
    const int width = Ayar::read(SettingKeys::fisgenisligi).toInt();
    // A width outside EscPos::widths, including the 0 that toInt gives for empty text, leaves the
    // default of 48.
    if (std::find(std::begin(EscPos::widths), std::end(EscPos::widths), width)
        != std::end(EscPos::widths))
        m_width = width;
    const int pin = Ayar::read(SettingKeys::cekmece).toInt();
    // Pins other than 2 and 5 mean no drawer; an empty setting reads as 0 and so overrides the
    // member's default of 2.
    m_drawerPin = pin == 2 || pin == 5 ? pin : 0;
    bool pulseRead = false;
    const int pulse = Ayar::read(SettingKeys::cekmecesuresi).toInt(&pulseRead);
    if (pulseRead && pulse > 0)
        m_drawerPulseMs = pulse;
    const QString display = Ayar::read(SettingKeys::musteriekrani).trimmed();
    if (!display.isEmpty())
        m_display = std::make_unique<DeviceLink>(display);
}

// The link of `which` must exist, as it is dereferenced before `sent` is looked at. The results
// fail, fail, success, fail return a message, nothing, nothing, a message.
QString TillHardware::reportOnce(bool sent, Device which)
{
    const bool printer = which == Device::ReceiptPrinter;
    bool &reported = printer ? m_printerReported : m_displayReported;
    const DeviceLink &device = printer ? *m_printer : *m_display;
    if (sent) {
        reported = false;
        return QString();
    }
    if (reported)
        return QString();
    reported = true;
    return printer ? QStringLiteral("FİŞ YAZICISINA ULAŞILAMADI: %1 (%2).\n\nSatış kaydedildi; "
                                    "yazıcı yeniden bağlanınca sonraki fiş yazdırılır.")
                         .arg(device.place(), device.problem())
                   : QStringLiteral("MÜŞTERİ EKRANINA ULAŞILAMADI: %1 (%2).")
                         .arg(device.place(), device.problem());
}

QByteArray TillHardware::drawerPulse() const
{
    return m_drawerPin == 0 ? QByteArray() : EscPos::drawerPulse(m_drawerPin, m_drawerPulseMs);
}

QString TillHardware::printReceipt(const QString &text, const QString &barcode, bool openDrawer)
{
    if (!m_printer)
        return QString();
    const QByteArray bytes =
        EscPos::receipt(text, m_width, barcode) + (openDrawer ? drawerPulse() : QByteArray());
    return reportOnce(m_printer->send(bytes), Device::ReceiptPrinter);
}

QString TillHardware::openDrawer()
{
    if (!m_printer || m_drawerPin == 0)
        return QString();
    return reportOnce(m_printer->send(drawerPulse()), Device::ReceiptPrinter);
}

QString TillHardware::showOnDisplay(const QString &first, const QString &second)
{
    if (!m_display)
        return QString();
    return reportOnce(m_display->send(EscPos::displayLines(first, second)), Device::CustomerDisplay);
}
