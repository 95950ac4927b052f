#pragma once

#include <QString>

namespace data {

// Where the data file is and the password that opens it. Kept in an INI file in the user's
// configuration folder; the environment variables QUEL_DATA_FILE and QUEL_DATA_PASSWORD win.
struct DataSettings {
    QString dataFile;
    QString dataPassword;

    static QString defaultPassword() { return QStringLiteral("quibbet"); }
    // The data file beside the program, under the name the title bar shows.
    static QString defaultDataFile();
    static DataSettings load();
    void save() const;
};

} // namespace data
