// What a till does on a shop server through the owner's functions (serverfunctions.h): the
// operations whose plain statements the tills' role may not run (see serversetup.h).
#include "data/database.h"
#include "data/passwords.h"
#include "data/queryreading.h"
#include "common/datetimes.h"

using namespace DatabaseRows;

// Runs a query of one yes or no and gives its answer. A statement that fails, an answer without a
// row, a NULL and a plain no all come back as false, so a caller cannot tell a refusal from a
// failure here.
bool Database::ownerSays(QSqlQuery *call, std::initializer_list<QVariant> values)
{
    if (!run(call, values))
        return false;
    const ReadingDone done(*call);
    const bool yes = call->next() && call->value(0).toBool();
    // Asked even when no row came: next() also gives false when the reading breaks off.
    return readWithoutError(*call) && yes;
}

// The server's function deletes the line and hands back its barcode and quantity, from which the
// stock is put right: a line of 2 calls lowerStock() with -2, which adds 2. True with `found`
// false means there was no such line, and the stock is left alone. The deletion and the stock are
// two statements and no transaction is begun here, so the caller must hold one for them to stand
// or fall together.
bool Database::moveSaleLineThroughOwner(qint64 no, const QString &deletedBy,
                                        const QDateTime &deletedAt, bool &found)
{
    found = false;
    QSqlQuery *move = statement(QStringLiteral("SELECT line_barkod, line_adet"
                                               " FROM delete_sale_line(?, ?, ?)"));
    if (!run(move, {no, DateTimes::stored(deletedAt), deletedBy}))
        return false;
    QString barkod;
    double adet = 0;
    {
        // The values are copied out within this block, so that the reading is over before
        // lowerStock() runs statements of its own.
        const ReadingDone done(*move);
        found = move->next();
        if (found) {
            barkod = move->value(0).toString();
            adet = move->value(1).toDouble();
        }
        if (!readWithoutError(*move))
            return false;
    }
    // The goods are back on the shelf, as lowerStock() finds their product on either engine.
    return !found || lowerStock(barkod.trimmed(), -adet);
}

// Fetches the cost and salt of the user's stored hash and works the hash out here, so the typed
// password itself is not sent. Empty when the query fails, when there is no row, or when the
// settings are not in the form Passwords::hashWithSettings() reads.
QString Database::hashOnServer(qint64 id, QByteArrayView typed)
{
    QSqlQuery *settings = statement(QStringLiteral("SELECT password_settings(?)"));
    if (!run(settings, {id}))
        return {};
    QString stored;
    {
        const ReadingDone done(*settings);
        if (settings->next())
            stored = settings->value(0).toString();
        if (!readWithoutError(*settings))
            return {};
    }
    return Passwords::hashWithSettings(stored, typed);
}

bool Database::passwordMatchesOnServer(qint64 id, QByteArrayView typed)
{
    // An empty hash ends the check here as no match, before the server is asked to compare.
    const QString hashed = hashOnServer(id, typed);
    return !hashed.isEmpty()
           && ownerSays(statement(QStringLiteral("SELECT password_matches(?, ?)")), {id, hashed});
}

// The acting manager proves the right to do this by id and freshly made hash, which the function
// gets before the new user's data. An empty proof is sent all the same; the answer is then the
// function's to give.
bool Database::insertUserThroughOwner(const QString &personeladi, const QString &hashed,
                                      const QString &yetki, const ActingManager &by)
{
    return ownerSays(statement(QStringLiteral("SELECT add_user(?, ?, ?, ?, ?)")),
                     {by.id, hashOnServer(by.id, by.password), storedText(personeladi), hashed,
                      yetki});
}

// `by` is the manager who acts, `id` the user who is changed. An empty `hashed` goes as a typed
// NULL, not as an empty text.
bool Database::updateUserThroughOwner(qint64 id, const QString &personeladi,
                                      const QString &hashed, const QString &yetki,
                                      const ActingManager &by)
{
    // No new hash: the stored one stays.
    const QVariant newHash = hashed.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                              : QVariant(hashed);
    return ownerSays(statement(QStringLiteral("SELECT change_user(?, ?, ?, ?, ?, ?)")),
                     {by.id, hashOnServer(by.id, by.password), id, storedText(personeladi),
                      newHash, yetki});
}

bool Database::deleteUserThroughOwner(qint64 id, const ActingManager &by)
{
    return ownerSays(statement(QStringLiteral("SELECT remove_user(?, ?, ?)")),
                     {by.id, hashOnServer(by.id, by.password), id});
}

bool Database::setKdvThroughOwner(const std::vector<qint64> &productNos, int rate,
                                  const ActingManager &by)
{
    QStringList keys;
    for (const qint64 no : productNos)
        keys << QString::number(no);
    const QString proof = hashOnServer(by.id, by.password);
    // The keys go as the text of a PostgreSQL array: 4, 7 and 12 become {4,7,12}, and an empty
    // list {}. Digits need no quoting within it.
    const QString array = u'{' + keys.join(u',') + u'}';
    // One statement: the whole list is written, or none of it.
    return ownerSays(statement(QStringLiteral("SELECT set_kdv_of_products(?, ?, ?, ?, ?)")),
                     {by.id, proof, array, rate,
                      KdvRates::storedDay(today())});
}

bool Database::planKdvThroughOwner(const QDate &from, int fromRate, int toRate,
                                   const ActingManager &by)
{
    return ownerSays(statement(QStringLiteral("SELECT plan_kdv_change(?, ?, ?, ?, ?)")),
                     {by.id, hashOnServer(by.id, by.password), KdvRates::storedDay(from),
                      fromRate, toRate});
}

// Unlike ownerSays(), this keeps a failure apart from a no: `ok` tells whether the answer could be
// read, `value` what it was.
DbResult<bool> Database::removeKdvPlanThroughOwner(qint64 no, const ActingManager &by)
{
    DbResult<bool> result;
    QSqlQuery *call = statement(QStringLiteral("SELECT remove_kdv_plan(?, ?, ?, ?)"));
    if (!run(call, {by.id, hashOnServer(by.id, by.password), no, KdvRates::storedDay(today())}))
        return result;
    const ReadingDone done(*call);
    result.value = call->next() && call->value(0).toBool();
    result.ok = readWithoutError(*call);
    return result;
}
