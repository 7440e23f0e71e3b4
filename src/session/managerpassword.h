#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// What the session keeps of the password typed at the last manager login: never the password in
// clear. A digest keyed with a secret drawn afresh at each program start checks a typed password;
// a copy sealed with another per-run key is opened, briefly and in guarded memory, only to check
// it against the managers' stored passwords or to show it to a server that asks for a manager's
// password before it changes the users. Emptiness is kept apart.
class ManagerPassword {
public:
    // Manager `managerId` logged in with `password`.
    void set(const QString &password, qint64 managerId);
    bool isEmpty() const { return m_empty; }
    // The manager who logged in: the likeliest holder of the password, worth checking first.
    qint64 loginManagerId() const { return m_managerId; }
    // Exact, case-sensitive comparison, in constant time.
    bool matches(const QString &typed) const;

    // Hands the password (UTF-8, opened in guarded memory for the call only) to `use`, a check
    // against stored passwords or a write the server lets only a manager do, and returns what
    // `use` returns; false without calling it when no password was set.
    bool handTo(const std::function<bool(QByteArrayView password)> &use) const;

private:
    static QByteArray digest(const QString &text);

    bool m_empty = true;
    qint64 m_managerId = 0;
    QByteArray m_digest = digest(QString());
    QByteArray m_sealed;  // nonce, then the sealed password
};
