#pragma once

#include <QString>

// User passwords are kept as Argon2id hashes, never in the clear.
//
// Login compares passwords without regard to case, so callers pass the text trimmed and
// upper-cased, both when hashing and when verifying; these functions take it exactly as given.
namespace security {

// Characters a password typed at login may have at most.
constexpr int MaxPasswordLength = 8;

// A fresh random password of MaxPasswordLength upper-case letters and digits, without the ones
// easily misread (I, L, O, 0, 1), for a new data file's ADMIN.
QString GeneratePassword();

// An Argon2id hash ("$argon2id$...") of password with a fresh random salt, at libsodium's
// interactive cost. Throws std::bad_alloc when the memory for hashing cannot be had: an empty
// result would be stored as the empty password.
QString HashPassword(const QString& password);

// Whether password matches what USER_MASTER holds. A null or blank stored value is the empty
// password; a stored value that is not a hash (a password left in the clear) never matches.
bool VerifyPassword(const QString& stored, const QString& password);

} // namespace security
