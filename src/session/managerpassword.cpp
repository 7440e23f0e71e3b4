#include "session/managerpassword.h"

#include <sodium.h>

namespace {

// One character that neither the on-screen keyboards nor a text box lets anybody type.
const QString marker = QString(QChar(0x01));

// The digest key: random, drawn once per run, never stored.
const unsigned char *runKey()
{
    static const QByteArray key = [] {
        QByteArray bytes(crypto_generichash_KEYBYTES, Qt::Uninitialized);
        if (sodium_init() < 0)
            qFatal("libsodium cannot be initialised");
        randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
        return bytes;
    }();
    return reinterpret_cast<const unsigned char *>(key.constData());
}

} // namespace

QByteArray ManagerPassword::digest(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), static_cast<size_t>(out.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), runKey(),
                       crypto_generichash_KEYBYTES);
    return out;
}

void ManagerPassword::set(const QString &password, qint64 managerId)
{
    m_empty = password.isEmpty();
    m_digest = digest(password);
    m_holders = {managerId};
}

void ManagerPassword::replaceByMarker()
{
    m_empty = false;
    m_digest = digest(marker);
    m_holders.clear();
}

bool ManagerPassword::matches(const QString &typed) const
{
    const QByteArray typedDigest = digest(typed);
    return sodium_memcmp(typedDigest.constData(), m_digest.constData(),
                         static_cast<size_t>(m_digest.size()))
           == 0;
}

void ManagerPassword::passwordChanged(qint64 userId, const QString &password)
{
    if (matches(password))
        m_holders.insert(userId);
    else
        m_holders.erase(userId);
}
