/*
 * Wraps libsodium for user passwords: Argon2id hashing at interactive cost, checking a stored hash
 * string, and drawing random passwords. Each entry point first calls ensureSodium, which starts
 * the library once per process and stops the program if that fails.
 */
#include "security/PasswordHash.h"

#include <QByteArray>
#include <QtGlobal>
#include <new>
#include <sodium.h>

namespace security {

namespace {

void ensureSodium() {
    // The function-local static runs sodium_init only on the first call; later calls just test the
    // kept result.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("libsodium could not be initialised");
}

} // namespace

QString HashPassword(const QString& password) {
    ensureSodium();
    const QByteArray text = password.toUtf8();
    // crypto_pwhash_STRBYTES bytes hold the whole hash string with its terminating NUL.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::bad_alloc();
    const QString result = QString::fromLatin1(hash);
    // Wipes the stack copy once the text is held in the QString.
    sodium_memzero(hash, sizeof hash);
    return result;
}

bool VerifyPassword(const QString& stored, const QString& password) {
    const QString hash = stored.trimmed();
    // An empty stored value matches only an empty password.
    if (hash.isEmpty())
        return password.isEmpty();
    // Only Argon2id hashes count; anything else (a clear-text password) is refused outright.
    if (!hash.startsWith(QLatin1String("$argon2id$")) || hash.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    ensureSodium();
    const QByteArray hashText = hash.toLatin1();
    const QByteArray text = password.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

QString GeneratePassword() {
    static constexpr char Alphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    ensureSodium();
    QString password;
    for (int i = 0; i < MaxPasswordLength; ++i)
        password += QLatin1Char(Alphabet[randombytes_uniform(sizeof Alphabet - 1)]);
    return password;
}

} // namespace security
