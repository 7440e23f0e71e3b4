#include "hardware/devicelink.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString serialPrefix = QStringLiteral("seri:");
const QString queuePrefix = QStringLiteral("cups:");
// The longest a device may keep the till waiting before the bytes count as not sent.
constexpr int deviceWaitMs = 3000;
constexpr int defaultBaudRate = 9600;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DeviceLink::DeviceLink(const QString &place) : m_place(place.trimmed()) {}

DeviceLink::~DeviceLink() = default;

bool DeviceLink::send(const QByteArray &bytes)
{
    m_problem.clear();
    if (m_place.isEmpty()) {
        m_problem = QStringLiteral("no device named");
        return false;
    }
    if (m_place.startsWith(serialPrefix))
        return sendToSerialPort(bytes);
    if (m_place.startsWith(queuePrefix))
        return sendToQueue(m_place.mid(queuePrefix.size()), bytes);
    return sendToFile(m_place, bytes);
}

bool DeviceLink::sendToFile(const QString &path, const QByteArray &bytes)
{
    // Not blocking: a FIFO without a reader or a printer that is switched off fails at once
    // instead of holding the till.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_problem = systemReason(errno);
        return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step =
            ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step > 0) {
            written += step;
            continue;
        }
        if (step < 0 && errno == EINTR)
            continue;
        if (step == 0 || errno != EAGAIN) {
            m_problem = step == 0 ? QStringLiteral("the device takes nothing") : systemReason(errno);
            break;
        }
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, deviceWaitMs) <= 0 || (ready.revents & (POLLERR | POLLHUP))) {
            m_problem = QStringLiteral("the device does not take data");
            break;
        }
    }
    ::close(fd);
    return written == bytes.size();
}

bool DeviceLink::sendToSerialPort(const QByteArray &bytes)
{
    if (!m_serial) {
        const QStringList parts = m_place.mid(serialPrefix.size()).split(u':');
        m_serial = std::make_unique<QSerialPort>(parts.value(0));
        bool speedRead = false;
        const int speed = parts.value(1).toInt(&speedRead);
        m_serial->setBaudRate(speedRead && speed > 0 ? speed : defaultBaudRate);
        if (!m_serial->open(QIODevice::WriteOnly)) {
            m_problem = m_serial->errorString();
            m_serial.reset();
            return false;
        }
    }
    const bool sent = m_serial->write(bytes) == bytes.size()
                      && (m_serial->bytesToWrite() == 0 || m_serial->waitForBytesWritten(deviceWaitMs));
    if (!sent) {
        // Opened afresh next time: the port may have gone with an unplugged adapter.
        m_problem = m_serial->errorString();
        m_serial.reset();
    }
    return sent;
}

bool DeviceLink::sendToQueue(const QString &queue, const QByteArray &bytes)
{
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                    QStringLiteral("raw")});
    if (!lp.waitForStarted(deviceWaitMs)) {
        m_problem = lp.errorString();
        return false;
    }
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(deviceWaitMs) || lp.exitStatus() != QProcess::NormalExit
        || lp.exitCode() != 0) {
        m_problem = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("lp did not take the job");
        return false;
    }
    return true;
}
