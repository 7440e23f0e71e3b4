#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// What the session keeps of the password typed at the last manager login: never the password in
// clear. A digest keyed with a secret drawn afresh at each program start checks a typed password;
// a copy sealed with another per-run key is opened, briefly and in guarded memory, only to check
// it against the stored password hashes of the managers. Emptiness is kept apart.
class ManagerPassword {
public:
    // Manager `managerId` logged in with `password`.
    void set(const QString &password, qint64 managerId);
    bool isEmpty() const { return m_empty; }
    // The manager who logged in: the likeliest holder of the password, worth checking first.
    qint64 loginManagerId() const { return m_managerId; }
    // Exact, case-sensitive comparison, in constant time.
    bool matches(const QString &typed) const;

    // Whether one of the stored passwords (hashes, or plain values from an older file) is the
    // login password. Stops at the first that is; each costs one hash verification.
    bool isAmong(const std::vector<QString> &storedPasswords) const;

private:
    static QByteArray digest(const QString &text);

    bool m_empty = true;
    qint64 m_managerId = 0;
    QByteArray m_digest = digest(QString());
    QByteArray m_sealed;  // nonce, then the sealed password
};
