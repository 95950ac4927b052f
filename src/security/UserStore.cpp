/*
 * Reads a user's row from USER_MASTER and updates its password under an optimistic guard. find
 * builds a StoredUser with the code, the stored hash, an optional stamp and twelve right flags.
 * changePassword puts that same snapshot's password and stamp in its where clause, so it succeeds
 * only while the row is unchanged since find read it.
 */
#include "security/UserStore.h"

#include "data/Convert.h"
#include "data/Sql.h"
#include "security/PasswordHash.h"

#include <new>

namespace security {

bool StoredUser::accepts(const QString& typed) const {
    // Stored hashes are of the upper-cased password, so the comparison ignores case.
    return VerifyPassword(password, typed);
}

std::optional<StoredUser> UserStore::find(const QString& code) {
    data::Cursor row =
        data::RunQuery(QStringLiteral("select * from USER_MASTER where USR_CODE = ") + data::SqlText(code));
    // An unknown code gives no user rather than an empty one.
    if (row.eof())
        return std::nullopt;
    StoredUser user;
    user.code = data::FieldValue(row.field(QStringLiteral("USR_CODE")), u's');
    user.password = data::FieldValue(row.field(QStringLiteral("USR_PASSWORD")), u's');
    const data::SqlField stamp = row.field(QStringLiteral("USR_STAMP"));
    // A null stamp leaves user.stamp empty, which later makes changePassword refuse.
    if (!stamp.isNull())
        user.stamp = stamp.toInteger();
    // Rights are stored at indexes 1 to 12, read from columns USR_RIGHT01 to USR_RIGHT12 through
    // the two-digit zero pad; a right counts only when its text is exactly "1".
    for (int n = 1; n <= 12; ++n) {
        const QString column = QStringLiteral("USR_RIGHT%1").arg(n, 2, 10, QLatin1Char('0'));
        user.rights[size_t(n)] = data::FieldValue(row.field(column), u's') == QLatin1String("1");
    }
    return user;
}

bool UserStore::changePassword(const StoredUser& user, const QString& newPassword) {
    if (!user.stamp)
        return false; // nothing to guard the update with
    QString hash;
    try {
        // A failed hash returns false instead of writing anything.
        hash = HashPassword(newPassword);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The update raises the stamp by one. If another change landed after find, no row matches,
    // ExecuteSql returns 0 and the result is false.
    const QString sql = QStringLiteral("update USER_MASTER set USR_PASSWORD = %1, USR_STAMP = USR_STAMP + 1 "
                                       "where USR_CODE = %2 and USR_PASSWORD = %3 and USR_STAMP = %4")
                            .arg(data::SqlText(hash, false), data::SqlText(user.code),
                                 data::SqlText(user.password, false), QString::number(*user.stamp));
    return data::ExecuteSql(sql) > 0;
}

} // namespace security
