/*
 * Passes traffic between the program and a PostgreSQL server over Unix sockets, and can swallow
 * the answer to a COMMIT or cut the server off. One thread runs relay() and alone handles the
 * links and their sockets; the public methods only set atomic flags, and setServerReachable() also
 * wakes that thread through a pipe. Each Link follows a copy of the traffic just far enough to
 * find message boundaries. The constructor starts the thread only when the listening socket and
 * pipe are ready, and the destructor ends it before closing them.
 */
#include "serverrelay.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Codes of the requests that may come before the start-up message and are answered alone.
constexpr quint32 sslRequest = 80877103;
constexpr quint32 gssRequest = 80877104;

// What the relay thread is woken up for.
constexpr char stopRelay = 's';
constexpr char lookAgain = 'l';

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    // Equal length is refused as well, because the path needs a closing zero byte, which the
    // clearing below provides.
    if (size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return true;
}

// To a socket whose other end may be gone: without MSG_NOSIGNAL that would end the test.
bool sendAll(int fd, const char *data, qsizetype size)
{
    // send() may take only part of the data, so the rest is offered again until all of it is gone.
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// PostgreSQL sends its lengths and codes in network byte order. The caller makes sure that four
// bytes are there from `at` on.
quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// One connection of the program and its connection to the server.
struct Link {
    // Closed by drop() in relay(), not by a destructor, so a Link can be copied into the list
    // without closing its sockets.
    int client = -1;
    int server = -1;
    QByteArray fromClient;  // not yet a whole message
    QByteArray fromServer;  // kept only while an answer to COMMIT is awaited
    bool started = false;
    bool commitAnswerAwaited = false;

    // Reads the program's whole messages; true when one of them is the COMMIT whose answer is
    // to be lost (`lose` is then cleared).
    bool sawCommitToLose(std::atomic<bool> &lose)
    {
        bool saw = false;
        for (;;) {
            // The first message has no type byte: four bytes of length, which count themselves,
            // then a four-byte code. After an SSL or GSS request another message of this form
            // follows, so `started` stays false until a different code arrives.
            if (!started) {
                if (fromClient.size() < 8)
                    return saw;
                const quint32 length = bigEndian32(fromClient, 0);
                if (fromClient.size() < qsizetype(length))
                    return saw;
                const quint32 code = bigEndian32(fromClient, 4);
                started = code != sslRequest && code != gssRequest;
                fromClient.remove(0, length);
                continue;
            }
            if (fromClient.size() < 5)
                return saw;
            // The length counts itself but not the type byte. A query "COMMIT" has length 4 + 6 +
            // 1 = 11, so `whole` is 12, and the 6 characters from position 5 are the text without
            // its closing zero.
            const qsizetype whole = 1 + bigEndian32(fromClient, 1);
            if (fromClient.size() < whole)
                return saw;
            const QByteArray text = fromClient.mid(5, whole - 6).trimmed().toUpper();
            // The exchange comes last, so only a COMMIT uses up the request, and it does so for
            // one link only.
            if (fromClient.at(0) == 'Q' && text == "COMMIT" && lose.exchange(false))
                saw = true;
            fromClient.remove(0, whole);
        }
    }

    // Whether the server's answers read so far end with ReadyForQuery.
    bool answerComplete()
    {
        for (;;) {
            if (fromServer.size() < 5)
                return false;
            const qsizetype whole = 1 + bigEndian32(fromServer, 1);
            if (fromServer.size() < whole)
                return false;
            // ReadyForQuery ends the server's answer to a query, so by then the COMMIT has been
            // carried out. An answer that comes in several reads stays in fromServer until it is
            // whole.
            const bool ready = fromServer.at(0) == 'Z';
            fromServer.remove(0, whole);
            if (ready)
                return true;
        }
    }
};

}  // namespace

ServerRelay::ServerRelay(const QString &server)
{
    const QRegularExpressionMatch host =
        QRegularExpression(QStringLiteral("host=(\\S+)")).match(server);
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("port=(\\d+)")).match(server);
    if (!host.hasMatch() || !port.hasMatch()) {
        m_problem = QStringLiteral("no socket folder and port in ") + server;
        return;
    }
    // PostgreSQL clients derive the socket's name from the port, such as .s.PGSQL.5432 for port
    // 5432. The relay uses the same name in its own folder, so only the host has to change in the
    // connection string.
    const QString socketName = QStringLiteral(".s.PGSQL.") + port.captured(1);
    m_serverSocket = QDir(host.captured(1)).filePath(socketName);
    m_connection = QString(server).replace(host.capturedStart(1), host.capturedLength(1),
                                           m_folder.path());
    sockaddr_un address;
    if (!socketAddress(QDir(m_folder.path()).filePath(socketName), address)) {
        m_problem = QStringLiteral("socket path too long");
        return;
    }
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0 || ::pipe(m_wakeUp) != 0) {
        m_problem = QStringLiteral("relay socket: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    // The socket is listening already, so a program that connects before the thread runs simply
    // waits in the queue.
    m_thread = std::thread([this] { relay(); });
}

ServerRelay::~ServerRelay()
{
    // There is no thread when the constructor gave up early. Otherwise it must have ended before
    // the descriptors it polls are closed.
    if (m_thread.joinable()) {
        wakeUp(stopRelay);
        m_thread.join();
    }
    for (int fd : {m_listener, m_wakeUp[0], m_wakeUp[1]})
        if (fd >= 0)
            ::close(fd);
}

// Returns once the relay has ended the connections of a server cut off.
void ServerRelay::setServerReachable(bool reachable)
{
    m_reachable = reachable;
    // Read after the flag is set but before the wake-up is sent: read later, the count might
    // already include this wake-up, and the loop below would wait for one that never comes.
    const int handled = m_wakeUpsHandled;
    wakeUp(lookAgain);
    while (m_thread.joinable() && m_wakeUpsHandled == handled)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ServerRelay::wakeUp(char why)
{
    if (m_thread.joinable() && ::write(m_wakeUp[1], &why, 1) != 1)
        qFatal("the relay cannot be woken up");
}

void ServerRelay::relay()
{
    std::list<Link> links;
    const auto drop = [&links](std::list<Link>::iterator link) {
        ::close(link->client);
        ::close(link->server);
        // Gives the link after the erased one, so loops go on from there without a step of their
        // own.
        return links.erase(link);
    };
    char buffer[65536];
    for (;;) {
        // Built anew on each pass to match the links: the pipe is entry 0, the listener entry 1,
        // and link n, counted from 0, has entries 2 + 2n and 3 + 2n.
        std::vector<pollfd> watched{{m_wakeUp[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Link &link : links) {
            watched.push_back({link.client, POLLIN, 0});
            watched.push_back({link.server, POLLIN, 0});
        }
        // A signal can interrupt the wait; the results are then not usable, so it starts over.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            char why = stopRelay;
            if (::read(m_wakeUp[0], &why, 1) != 1 || why == stopRelay)
                break;
        }
        if (!m_reachable) {
            while (!links.empty())
                drop(links.begin());
        }
        // Counted only after the links of a cut-off server are closed, since setServerReachable()
        // returns on this count.
        if (watched[0].revents)
            ++m_wakeUpsHandled;
        size_t index = 2;
        // `index` moves on after a dropped link too, because that link's two entries are still in
        // `watched`.
        for (auto link = links.begin(); link != links.end(); index += 2) {
            const short fromClient = watched[index].revents;
            const short fromServer = watched[index + 1].revents;
            // Not only data: a hang-up or an error also sets this, and the read then gives nothing
            // and the link is dropped.
            if (fromClient) {
                const ssize_t got = ::read(link->client, buffer, sizeof buffer);
                if (got <= 0 || !sendAll(link->server, buffer, got)) {
                    link = drop(link);
                    continue;
                }
                link->fromClient.append(buffer, got);
                // The bytes have gone to the server already, so the COMMIT arrives there. This
                // same thread reads the answer, so the mark is set before any of it can be passed
                // on.
                if (link->sawCommitToLose(m_loseCommitAnswer))
                    link->commitAnswerAwaited = true;
            }
            if (fromServer) {
                const ssize_t got = ::read(link->server, buffer, sizeof buffer);
                if (got <= 0) {
                    link = drop(link);
                    continue;
                }
                if (link->commitAnswerAwaited) {
                    link->fromServer.append(buffer, got);
                    if (link->answerComplete()) {
                        ++m_lostAnswers;
                        // A new connection handled later in this same pass is already turned away.
                        if (m_goAwayAfterLoss.exchange(false))
                            m_reachable = false;
                        link = drop(link);
                        continue;
                    }
                } else if (!sendAll(link->client, buffer, got)) {
                    link = drop(link);
                    continue;
                }
            }
            ++link;
        }
        // After the links polled above, which a new one is not among.
        if (watched[1].revents & POLLIN) {
            Link link;
            // On a Unix socket the program's connect succeeds before it is accepted, so refusing
            // means accepting and closing at once.
            link.client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            link.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address;
            if (m_reachable && link.client >= 0 && link.server >= 0
                && socketAddress(m_serverSocket, address)
                && ::connect(link.server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                links.push_back(link);
            else
                for (int fd : {link.client, link.server})
                    if (fd >= 0)
                        ::close(fd);
        }
    }
    while (!links.empty())
        drop(links.begin());
}
