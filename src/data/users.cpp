// The users (kullanici): the list, password checks and the users screen's writes.
#include "data/database.h"
#include "data/passwords.h"
#include "data/queryreading.h"

#include <QDateTime>

using namespace DatabaseRows;

namespace {

// Reads columns by position, so every SELECT that uses it must give id, personeladi, the password
// expression and yetki in that order.
User userFrom(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString()};
}

}  // namespace

DbResult<std::vector<User>> Database::userList()
{
    // The engine supplies the password expression for the SELECT text, so without one no statement
    // can be built.
    if (!m_engine)
        return {};
    return readRows<User>(
        statement(QStringLiteral("SELECT id, personeladi, %1, yetki FROM kullanici ORDER BY id")
                      .arg(m_engine->storedPassword())),
        {}, userFrom);
}

// Finds the managers by testing the typed password against each one in turn, since it is not
// compared in SQL. More than one may match. On a till's own file a match can also write:
// checkUserPassword() replaces a plain stored value by its hash, while the User returned still
// carries the value read before.
DbResult<std::vector<User>> Database::managersWithPassword(const QString &password)
{
    if (!m_engine)
        return {};
    DbResult<std::vector<User>> managers = readRows<User>(
        statement(QStringLiteral("SELECT id, personeladi, %1, yetki FROM kullanici"
                                 " WHERE yetki = ? ORDER BY id")
                      .arg(m_engine->storedPassword())),
        {roleManager}, userFrom);
    std::erase_if(managers.value, [this, &password](const User &user) {
        return !checkUserPassword(user.id, user.sifre, password);
    });
    return managers;
}

// The count is 1 or 0. With managers 3 and 7, asking for 3 finds 7 and gives 0, so false; with 3
// alone it gives 1, so true. A user who is no manager, or an id not there, gives false.
DbResult<bool> Database::isLastManager(qint64 id)
{
    DbResult<bool> result;
    QSqlQuery *query = statement(
        QStringLiteral("SELECT count(*) FROM kullanici WHERE id = ? AND yetki = ? AND NOT EXISTS"
                       " (SELECT 1 FROM kullanici k WHERE k.yetki = ? AND k.id <> ?)"));
    if (!run(query, {id, roleManager, roleManager, id}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = query->value(0).toInt() > 0;
    // next() returns false for an error as well as for no row, so ok is settled separately from
    // the value.
    result.ok = readWithoutError(*query);
    return result;
}

bool Database::insertUser(const QString &personeladi, const QString &password,
                          const QString &yetki, const ActingManager &by, const QString &writeId)
{
    if (!isOpen())
        return false;
    // Hashed before the write begins, so a failed hash leaves nothing to undo.
    const QString hashed = Passwords::hash(password);
    if (hashed.isEmpty())
        return false;
    return writeOnce(writeId, QDateTime::currentDateTime(), [&](bool &) {
        if (m_engine->isServer())
            return insertUserThroughOwner(personeladi, hashed, yetki, by);
        return run(statement(QStringLiteral("INSERT INTO kullanici (personeladi, sifre, yetki)"
                                            " VALUES (?, ?, ?)")),
                   {storedText(personeladi), hashed, yetki});
    });
}

bool Database::updateUser(qint64 id, const QString &personeladi,
                          const std::optional<QString> &password, const QString &yetki,
                          const ActingManager &by)
{
    if (!isOpen())
        return false;
    const QString hashed = password ? Passwords::hash(*password) : QString();
    // Past this check an empty hash can only mean that no new password was given.
    if (password && hashed.isEmpty())
        return false;
    if (m_engine->isServer())
        return updateUserThroughOwner(id, personeladi, hashed, yetki, by);
    // One statement in a write transaction checks the rule and writes: the last manager stays
    // a manager, whatever another till changed meanwhile.
    return writeTransaction([&](bool &) {
        // yetki in the condition is the row's value before the update. Making the only manager
        // something else fails all three alternatives, so no row changes and the result is false.
        // The added "? = ?" compares the new yetki with the manager role, so that manager can
        // still be renamed or given a new password.
        QSqlQuery *query = statement(
            QStringLiteral("UPDATE kullanici SET personeladi = ?, sifre = coalesce(?, sifre),"
                           " yetki = ? WHERE id = ? AND ")
            + lastManagerStays(QStringLiteral("? = ? OR ")));
        // A null here makes coalesce keep the stored password.
        const QVariant newHash = password ? QVariant(hashed) : QVariant(QMetaType::fromType<QString>());
        return run(query, {storedText(personeladi), newHash, yetki, id, yetki, roleManager,
                           roleManager, roleManager})
               && query->numRowsAffected() == 1;
    });
}

bool Database::deleteUser(qint64 id, const ActingManager &by)
{
    if (m_engine && m_engine->isServer())
        return deleteUserThroughOwner(id, by);
    // A user already gone counts as deleted; the last manager stays.
    return writeTransaction([&](bool &) {
        QSqlQuery *remove = statement(QStringLiteral("DELETE FROM kullanici WHERE id = ? AND ")
                                      + lastManagerStays(QString()));
        if (!run(remove, {id, roleManager, roleManager}))
            return false;
        if (remove->numRowsAffected() == 1)
            return true;
        // No row deleted means either that the user was gone or that the last manager was kept;
        // only looking for the row tells which. A failed read must not pass for a user gone.
        const DbResult<std::vector<qint64>> there = readRows<qint64>(
            statement(QStringLiteral("SELECT id FROM kullanici WHERE id = ?")), {id},
            [](const QSqlQuery &query) { return query.value(0).toLongLong(); });
        return there.ok && there.value.empty();
    });
}

// The outer brackets keep the ORs inside the caller's "id = ? AND"; without them other rows would
// match. Callers bind the values for orFirst, then the manager role twice. IS NOT also lets a row
// with a null yetki count as no manager, where <> would yield null.
QString Database::lastManagerStays(const QString &orFirst)
{
    // The row is no manager, or another manager is there.
    return u'(' + orFirst
           + QStringLiteral("yetki IS NOT ? OR EXISTS (SELECT 1 FROM kullanici k"
                            " WHERE k.yetki = ? AND k.id <> kullanici.id))");
}

bool Database::checkUserPassword(qint64 id, const QString &storedValue, const QString &typed)
{
    QByteArray typedBytes = typed.toUtf8();
    const bool matching = checkUserPassword(id, storedValue, QByteArrayView(typedBytes));
    // The answer is held first so that the byte copy is forgotten whether it matched or not.
    Passwords::forget(typedBytes);
    return matching;
}

bool Database::checkUserPassword(qint64 id, const QString &storedValue, QByteArrayView typed)
{
    // On a server the stored value plays no part: the id and the typed bytes decide.
    if (m_engine && m_engine->isServer())
        return passwordMatchesOnServer(id, typed);
    if (!Passwords::matches(storedValue, typed))
        return false;
    // Reached only after a match, so a wrong password never causes a write.
    if (!Passwords::isHashed(storedValue))
        replaceLegacyPassword(id, storedValue);  // failing that, it is tried at the next login
    return true;
}

bool Database::replaceLegacyPassword(qint64 id, const QString &plain)
{
    const QString hashed = Passwords::hash(plain);
    if (hashed.isEmpty())
        return false;
    // Only while the row still holds that plain value: a password changed meanwhile stays.
    return run(statement(QStringLiteral("UPDATE kullanici SET sifre = ? WHERE id = ?"
                                        " AND sifre = ?")),
               {hashed, id, plain});
}
