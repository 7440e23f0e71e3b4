/*
 * Makes and checks password hashes with libsodium's Argon2id. hash() makes a new one at the cost
 * set for the whole process, and matches() tells by the prefix whether a stored value is a hash or
 * an older plain text. hashWithSettings() repeats a hash from its cost and salt alone, for a
 * comparison made elsewhere. Failures come back as an empty string or false, so callers must check
 * for an empty hash before storing it.
 */
#include "data/passwords.h"

#include <QRegularExpression>
#include <sodium.h>

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");
// Affects new hashes only: a stored one carries its own cost and is checked with that.
Passwords::HashCost hashCost = Passwords::HashCost::Interactive;

bool sodiumReady()
{
    // Runs once, at the first call. sodium_init() gives 1 when the library was already set up,
    // which is as good as 0; only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

namespace Passwords {

void setHashCost(HashCost cost)
{
    hashCost = cost;
}

// Each call draws a new salt, so the same password gives a different text every time: compare
// through matches(), never text with text.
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

QString neverMatched()
{
    return hashPrefix;  // a hash's form without a hash, which no check accepts
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(hashPrefix);
}

bool matches(const QString &stored, const QString &typed)
{
    QByteArray typedBytes = typed.toUtf8();
    const bool matching = matches(stored, QByteArrayView(typedBytes));
    forget(typedBytes);
    return matching;
}

// Overwrites the bytes in place and keeps the length. data() detaches an array that shares its
// bytes, so the caller must hold the only copy for the wiping to reach them.
void forget(QByteArray &typedBytes)
{
    sodium_memzero(typedBytes.data(), static_cast<size_t>(typedBytes.size()));
}

bool matches(const QString &stored, QByteArrayView typedBytes)
{
    if (!isHashed(stored)) {
        // A plain value from an older file: compared as it is, in constant time.
        const QByteArray storedBytes = stored.toUtf8();
        // sodium_memcmp() takes one length for both sides, so unequal lengths are settled first.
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

// `settings` is a stored hash cut off before its last part. The same password gives back the whole
// stored text, so the two can be compared as text. A complete hash is refused, as the pattern
// allows no further $ after the salt.
QString hashWithSettings(const QString &settings, QByteArrayView typedBytes)
{
    // libsodium writes one lane (p=1) and a hash of 32 bytes, in base64 without padding.
    static const QRegularExpression form(QStringLiteral(
        "^\\$argon2id\\$v=19\\$m=([0-9]{1,9}),t=([0-9]{1,9}),p=1\\$([A-Za-z0-9+/]+)$"));
    const QRegularExpressionMatch parts = form.match(settings);
    if (!parts.hasMatch() || !sodiumReady())
        return {};
    const QByteArray encodedSalt = parts.captured(3).toLatin1();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t saltLength = 0;
    // The salt must fill its 16 bytes exactly, which is 22 characters of base64 without padding.
    if (sodium_base642bin(salt, sizeof salt, encodedSalt.constData(),
                          static_cast<size_t>(encodedSalt.size()), nullptr, &saltLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
            != 0
        || saltLength != sizeof salt)
        return {};
    unsigned char hashed[32];
    // The text gives memory in KiB and the library wants bytes: m=65536 becomes 67108864. With
    // nine digits at most, the product fits 64 bits.
    if (crypto_pwhash(hashed, sizeof hashed, typedBytes.isEmpty() ? "" : typedBytes.data(),
                      static_cast<unsigned long long>(typedBytes.size()), salt,
                      parts.captured(2).toULongLong(), parts.captured(1).toULongLong() * 1024,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    // The length counts the closing zero: 32 bytes take 43 characters and 1 more.
    char encoded[sodium_base64_ENCODED_LEN(sizeof hashed, variant)];
    sodium_bin2base64(encoded, sizeof encoded, hashed, sizeof hashed, variant);
    sodium_memzero(hashed, sizeof hashed);
    return settings + u'$' + QString::fromLatin1(encoded);
}

}  // namespace Passwords
