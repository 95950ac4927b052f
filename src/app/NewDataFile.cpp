/*
 * Creates a new data file with an ADMIN login. It settles ADMIN's password, given or generated,
 * and checks its length. It passes the password's hash and an optional demo-row hook to
 * data::CreateDataFile, and writes the password back into options only when the file was made.
 */
#include "app/NewDataFile.h"

#include "app/DemoData.h"
#include "data/Schema.h"
#include "security/PasswordHash.h"

namespace app {

bool CreateDataFile(const QString& path, const QString& dataPassword, NewDataFileOptions& options,
                    QString* error) {
    // Trimmed first, so a password of only blanks counts as none and gets a generated one.
    QString adminPassword = options.adminPassword.trimmed();
    if (adminPassword.isEmpty())
        adminPassword = security::GeneratePassword();
    if (adminPassword.size() > security::MaxPasswordLength) {
        if (error)
            *error = QStringLiteral("The password may have at most %1 characters.")
                         .arg(security::MaxPasswordLength);
        return false;
    }
    // Hashed before the file exists, so a failure here leaves nothing behind.
    const QString adminHash = security::HashPassword(adminPassword.toUpper());
    const data::ExtraRows demo = options.demo ? data::ExtraRows(&insertDemoRows) : data::ExtraRows();
    if (!data::CreateDataFile(path, dataPassword, adminHash, demo, error))
        return false;
    // Written back only after success, so a caller whose call failed still holds the options it
    // passed in.
    options.adminPassword = adminPassword;
    return true;
}

} // namespace app
