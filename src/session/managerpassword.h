#pragma once

#include <QByteArray>
#include <QString>
#include <set>

// What the session keeps of the password typed at the last manager login: never the password
// itself, but a digest keyed with a secret drawn afresh at each program start, enough to check a
// typed password; whether it was empty; and which users are known to have it as their password
// (the manager who logged in, and whoever the users screen gave the same password since).
class ManagerPassword {
public:
    // A manager logged in as user `managerId` with `password`.
    void set(const QString &password, qint64 managerId);
    // No manager has the login password any more: for the rest of the session no typed password
    // is accepted. The marker is a character no keyboard produces; only it would match.
    void replaceByMarker();

    bool isEmpty() const { return m_empty; }
    // Exact, case-sensitive comparison, in constant time.
    bool matches(const QString &typed) const;

    // Users whose stored password is the login password.
    bool isKnownHolder(qint64 userId) const { return m_holders.contains(userId); }
    // The users screen gave `userId` the password `password`.
    void passwordChanged(qint64 userId, const QString &password);

private:
    static QByteArray digest(const QString &text);

    bool m_empty = true;
    QByteArray m_digest = digest(QString());
    std::set<qint64> m_holders;
};
