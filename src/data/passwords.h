#pragma once

#include <QByteArrayView>
#include <QString>

// Protected passwords: Argon2id hashes (libsodium). A stored value that does not begin with
// "$argon2id$" is a legacy plain password from an older file.
namespace Passwords {
// A password is at most this many characters as typed; longer text is cut to it.
inline constexpr int typedLength = 20;

// How much work a new hash costs. The program always hashes at Interactive (libsodium's
// interactive limits: Argon2id with m=65536 KiB, t=2, about 0.2 s here). Tests that add and log
// in hundreds of users switch to Minimal; a check takes the cost stored in the hash itself.
enum class HashCost { Interactive, Minimal };
void setHashCost(HashCost cost);

QString hash(const QString &password);
bool isHashed(const QString &stored);
// Exact, case-sensitive check of a typed password against a stored value of either form.
bool matches(const QString &stored, const QString &typed);
// The same for a typed password given as UTF-8 bytes, which it does not copy.
bool matches(const QString &stored, QByteArrayView typedUtf8);
// A stored value that no typed password matches: for a user who may not log in where it stands.
QString neverMatched();

// Wipes the bytes of a typed password before they are let go.
void forget(QByteArray &typedUtf8);

// The hash of the typed password under the settings of a stored hash: the stored value without
// its last "$" part, that is the cost and the salt it was made with
// ("$argon2id$v=19$m=65536,t=2,p=1$<salt>"), which say nothing of the password. The result is
// the stored hash itself exactly when the password is right; empty when `settings` is not of
// that form or the work could not be done. A server hands its tills only the settings.
QString hashWithSettings(const QString &settings, QByteArrayView typedUtf8);
}  // namespace Passwords
