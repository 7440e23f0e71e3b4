#include "data/passwords.h"

#include <sodium.h>

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");
Passwords::HashCost hashCost = Passwords::HashCost::Interactive;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

namespace Passwords {

void setHashCost(HashCost cost)
{
    hashCost = cost;
}

QString hash(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    const bool interactive = hashCost == HashCost::Interactive;
    if (crypto_pwhash_str(stored, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                      : crypto_pwhash_OPSLIMIT_MIN,
                          interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                      : crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        return {};  // out of memory: the caller must not store anything
    return QString::fromLatin1(stored);
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(hashPrefix);
}

bool matches(const QString &stored, const QString &typed)
{
    QByteArray typedBytes = typed.toUtf8();
    const bool matching = matches(stored, QByteArrayView(typedBytes));
    sodium_memzero(typedBytes.data(), static_cast<size_t>(typedBytes.size()));
    return matching;
}

bool matches(const QString &stored, QByteArrayView typedBytes)
{
    if (!isHashed(stored)) {
        // A plain value from an older file: compared as it is, in constant time.
        const QByteArray storedBytes = stored.toUtf8();
        if (storedBytes.size() != typedBytes.size())
            return false;
        return sodiumReady()
               && (typedBytes.isEmpty()  // the library takes no empty views
                   || sodium_memcmp(storedBytes.constData(), typedBytes.data(),
                                    static_cast<size_t>(typedBytes.size()))
                          == 0);
    }
    if (!sodiumReady())
        return false;
    const QByteArray storedBytes = stored.toLatin1();
    // An empty password comes as a view without data: the library wants a real (empty) string.
    return crypto_pwhash_str_verify(storedBytes.constData(),
                                    typedBytes.isEmpty() ? "" : typedBytes.data(),
                                    static_cast<unsigned long long>(typedBytes.size()))
           == 0;
}

} // namespace Passwords
