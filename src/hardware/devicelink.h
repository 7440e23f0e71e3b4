#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

// A till device the program writes bytes to, named as the shop writes it in Tavo.dll:
//   /dev/usb/lp0          a USB printer, or any character device, FIFO or local socket, written
//                         directly (a regular file or a folder is refused: no receipt bytes are
//                         ever appended to the database or another file by a wrong setting)
//   seri:/dev/ttyUSB0     a serial port at 9600 baud; seri:/dev/ttyUSB0:19200 names the speed
//   cups:KASA             a CUPS queue taking the bytes raw (lp -d KASA -o raw)
// A serial port stays open between sends and is opened again after a failure; the others are
// opened for each send, so a printer plugged back in is found at the next receipt.
class DeviceLink {
public:
    explicit DeviceLink(const QString &place);
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    QString place() const { return m_place; }
    // Sends every byte, waiting at most a few seconds for a slow device; false, with the
    // system's reason in problem(), when the device is missing, unplugged or does not take them.
    bool send(const QByteArray &bytes);
    QString problem() const { return m_problem; }

private:
    bool sendToFile(const QString &path, const QByteArray &bytes);
    bool sendToSerialPort(const QByteArray &bytes);
    bool sendToQueue(const QString &queue, const QByteArray &bytes);

    QString m_place;
    QString m_problem;
    std::unique_ptr<QSerialPort> m_serial;
};
