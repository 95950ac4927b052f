#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// Where the data file is (or a postgresql:// URI naming a server database) and the password
// that opens a file. Kept in an INI file in the user's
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

// A data location as the program keeps it: a file path made absolute; a server's connection
// URI as it was given.
QString AbsoluteLocation(const QString& location);

// What each user arranged on the screen (window places, grid columns), in the same settings
// file under the user's name. QUEL_SETTINGS_FILE names another file (tests, portable use).
struct ScreenSettings {
    static QByteArray value(const QString& user, const QString& key);
    static void setValue(const QString& user, const QString& key, const QByteArray& value);
};

} // namespace data
