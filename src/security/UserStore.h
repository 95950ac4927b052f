#pragma once

#include <QString>
#include <array>
#include <optional>

// The users' rows as the login reads them and the password change writes them. The user editor
// keeps its own bound statements.
namespace security {

// A user's row of USER_MASTER as stored.
struct StoredUser {
    QString code;
    QString password;              // the stored hash; a null password is empty
    std::optional<qint64> stamp;   // none when the row has no stamp
    std::array<bool, 13> rights{}; // rights 1 to 12: granted only where the column holds "1"

    // Whether the password (trimmed and upper-cased, as typed at login) is this user's.
    bool accepts(const QString& typed) const;
};

class UserStore {
public:
    // The user's row; none when there is no such user (a code is matched as text, so a quote in
    // it is only a character).
    static std::optional<StoredUser> find(const QString& code);

    // Stores the hash of newPassword (trimmed and upper-cased) as the user's password, raising the
    // stamp, while the row still holds the password and stamp read into `user`: a change made
    // meanwhile by the user editor or another copy wins, and this one fails. False also when the
    // write is refused, or there is no memory to hash with; nothing is written then.
    static bool changePassword(const StoredUser& user, const QString& newPassword);
};

} // namespace security
