#pragma once

#include <QString>

namespace app {

struct NewDataFileOptions {
    bool demo = false;     // also fill in customers, vendors, products, stock and documents
    QString adminPassword; // empty: generate one; on return, the password ADMIN was given
};

// Makes a new data file (see data::CreateDataFile) whose ADMIN has the given or a generated
// password, with the demo data set when asked. The password must fit the login box
// (security::MaxPasswordLength); it is stored as a hash of its trimmed, upper-cased text, so it
// is typed in any case.
bool CreateDataFile(const QString& path, const QString& dataPassword, NewDataFileOptions& options,
                    QString* error);

} // namespace app
