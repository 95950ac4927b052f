#pragma once

#include <QString>

// User passwords are kept as Argon2id hashes, never in the clear.
//
// Login compares passwords without regard to case, so callers pass the text trimmed and
// upper-cased, both when hashing and when verifying; these functions take it exactly as given.
namespace security {

// An Argon2id hash ("$argon2id$...") of password with a fresh random salt, at libsodium's
// interactive cost. Throws std::bad_alloc when the memory for hashing cannot be had: an empty
// result would be stored as the empty password.
QString HashPassword(const QString& password);

// Whether password matches what USER_MASTER holds. A null or blank stored value is the empty
// password; a stored value that is not a hash (a password left in the clear) never matches.
bool VerifyPassword(const QString& stored, const QString& password);

} // namespace security
