#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

// A relay on a Unix socket of its own between the program and the test server: the program
// connects to it as to the server, and every byte goes through unchanged, until the relay is
// told to lose the answer to the next COMMIT. That COMMIT then reaches the server, which
// commits, and the relay ends both connections as soon as the server has answered, without
// passing the answer on: a cable pulled at the worst moment. Later connections pass again.
// It can also cut the server off altogether (a server stopped, a switch rebooted): every
// connection ends and new ones are refused until the server is reachable again.
class ServerRelay {
public:
    // `server`: the test server's connection string (host is its socket folder).
    explicit ServerRelay(const QString &server);
    ~ServerRelay();
    ServerRelay(const ServerRelay &) = delete;
    ServerRelay &operator=(const ServerRelay &) = delete;

    // Empty when the relay listens; otherwise why not.
    QString problem() const { return m_problem; }
    // The server's connection string with the relay in the server's place.
    QString connection() const { return m_connection; }
    void loseNextCommitAnswer() { m_loseCommitAnswer = true; }
    // The same, and the server is cut off at that moment, as by setServerReachable(false): the
    // program cannot learn on a new connection that the commit went through.
    void loseNextCommitAnswerAndGoAway()
    {
        m_goAwayAfterLoss = true;
        m_loseCommitAnswer = true;
    }
    void setServerReachable(bool reachable);
    // How many COMMIT answers were lost.
    int lostAnswers() const { return m_lostAnswers; }

private:
    void relay();
    void wakeUp(char why);

    QTemporaryDir m_folder;
    QString m_serverSocket;
    QString m_connection;
    QString m_problem;
    int m_listener = -1;
    int m_wakeUp[2] = {-1, -1};
    std::atomic<bool> m_loseCommitAnswer = false;
    std::atomic<bool> m_reachable = true;
    std::atomic<bool> m_goAwayAfterLoss = false;
    std::atomic<int> m_lostAnswers = 0;
    std::atomic<int> m_wakeUpsHandled = 0;
    std::thread m_thread;
};
