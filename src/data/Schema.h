#pragma once

#include <QString>

namespace data {

struct NewDataFileOptions {
    bool demo = false;     // also fill in customers, vendors, products, stock and documents
    QString adminPassword; // empty: generate one; on return, the password ADMIN was given
};

// Makes a new encrypted data file at path: the tables and saved queries, the SYS_PARAM rows,
// the user ADMIN with every right and a row in each code table, with options.demo a demo data
// set besides. An existing file is refused. All rows go in in one transaction; on any failure
// the half-made file is removed and error says why.
//
// The ADMIN password must fit the login box (eight characters); it is stored as a hash of its
// trimmed, upper-cased text, so it is typed in any case.
bool CreateDataFile(const QString& path, const QString& dataPassword, NewDataFileOptions& options,
                    QString* error);

// Characters a password typed at login may have at most.
constexpr int MaxPasswordLength = 8;

} // namespace data
