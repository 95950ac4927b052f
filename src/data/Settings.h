#pragma once

#include <QByteArray>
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

// What each user arranged on the screen (window places, grid columns), in the same settings
// file under the user's name. QUEL_SETTINGS_FILE names another file (tests, portable use).
struct ScreenSettings {
    static QByteArray value(const QString& user, const QString& key);
    static void setValue(const QString& user, const QString& key, const QByteArray& value);
};

} // namespace data
