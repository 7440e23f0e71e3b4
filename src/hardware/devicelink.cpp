#include "hardware/devicelink.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

}  // namespace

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

// A device's own kind of file: a wrong setting must never append receipt bytes to the
// database or any other file, and a regular file is only ever opened after this said no (closing
// a descriptor of kelo.db would drop the program's locks on it).
bool isDevice(mode_t mode)
{
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// A local socket (a printer daemon's): connected, not opened.
int connectedSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

bool DeviceLink::sendToFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat found {};
    if (::stat(name.constData(), &found) != 0) {
        m_problem = systemReason(errno);
        return false;
    }
    if (!isDevice(found.st_mode)) {
        m_problem = QStringLiteral("not a device (a printer or display port, a FIFO or a socket)");
        return false;
    }
    // Not blocking: a FIFO without a reader or a printer that is switched off fails at once
    // instead of holding the till.
    const int fd = S_ISSOCK(found.st_mode)
                       ? connectedSocket(name)
                       : ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY
                                                      | O_CLOEXEC);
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
