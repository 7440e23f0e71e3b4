/*
 * Keeps a typed password in two forms: a keyed digest for comparing and an encrypted copy for
 * handing on. Setting a password replaces both; a typed text is digested with the same per-run key
 * before comparison, and handing over decrypts into guarded memory that is freed when the call
 * ends. Both keys are made on first use, after libsodium is initialised.
 */
#include "session/managerpassword.h"

#include <sodium.h>

namespace {

void initialiseSodium()
{
    // sodium_init() returns 1 when the library is already initialised, so just a negative result
    // is a failure; the static keeps the answer for later calls.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("libsodium cannot be initialised");
}

// A random key drawn once per run, never stored. The sealing key lives in guarded memory.
const unsigned char *digestKey()
{
    static const QByteArray key = [] {
        initialiseSodium();
        QByteArray bytes(crypto_generichash_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
        return bytes;
    }();
    return reinterpret_cast<const unsigned char *>(key.constData());
}

const unsigned char *sealingKey()
{
    // The key is not freed during the run, because everything sealed so far can be opened with
    // this key alone.
    static unsigned char *const key = [] {
        initialiseSodium();
        auto *bytes = static_cast<unsigned char *>(sodium_malloc(crypto_secretbox_KEYBYTES));
        if (!bytes)
            qFatal("no memory for the session key");
        crypto_secretbox_keygen(bytes);
        return bytes;
    }();
    return key;
}

// Guarded memory for an opened password, wiped and released when it goes.
class OpenedPassword {
public:
    // An empty password has size 0; one byte is allocated even so, and a null pointer then means a
    // failed allocation.
    explicit OpenedPassword(size_t size)
        : m_bytes(static_cast<unsigned char *>(sodium_malloc(size > 0 ? size : 1))), m_size(size)
    {
    }
    ~OpenedPassword() { sodium_free(m_bytes); }
    // A copy would free the same block twice.
    OpenedPassword(const OpenedPassword &) = delete;
    OpenedPassword &operator=(const OpenedPassword &) = delete;

    unsigned char *data() const { return m_bytes; }
    QByteArrayView view() const
    {
        return QByteArrayView(reinterpret_cast<const char *>(m_bytes), qsizetype(m_size));
    }

private:
    unsigned char *m_bytes;
    size_t m_size;
};

QByteArray seal(const QString &password)
{
    QByteArray plain = password.toUtf8();
    // Nonce, authentication tag, then the text: 8 bytes of password take 24 + 16 + 8 = 48 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // The key stays the same for the whole run, so each sealing needs a fresh nonce.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, sealingKey());
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return sealed;
}

}  // namespace

QByteArray ManagerPassword::digest(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), static_cast<size_t>(out.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), digestKey(),
                       crypto_generichash_KEYBYTES);
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return out;
}

void ManagerPassword::set(const QString &password, qint64 managerId)
{
    m_empty = password.isEmpty();
    m_managerId = managerId;
    m_digest = digest(password);
    m_sealed = seal(password);
}

bool ManagerPassword::matches(const QString &typed) const
{
    const QByteArray typedDigest = digest(typed);
    // Both digests have crypto_generichash_BYTES bytes, so the length of m_digest fits either one.
    return sodium_memcmp(typedDigest.constData(), m_digest.constData(),
                         static_cast<size_t>(m_digest.size()))
           == 0;
}

bool ManagerPassword::handTo(const std::function<bool(QByteArrayView password)> &use) const
{
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Before any set() the sealed copy has no bytes and is refused here. An empty password that
    // was set has exactly `overhead` bytes, passes, and reaches `use` as an empty view.
    if (m_sealed.size() < overhead)
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(m_sealed.constData());
    const OpenedPassword opened(static_cast<size_t>(m_sealed.size() - overhead));
    if (!opened.data()
        || crypto_secretbox_open_easy(opened.data(), nonce + crypto_secretbox_NONCEBYTES,
                                      static_cast<unsigned long long>(m_sealed.size()
                                                                      - crypto_secretbox_NONCEBYTES),
                                      nonce, sealingKey())
               != 0)
        return false;
    return use(opened.view());
}
