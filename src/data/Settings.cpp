/*
 * Reads and writes the program's settings in an INI file: the data location with its password, and
 * each user's screen values. Every call opens the file afresh through iniFile, so nothing is
 * cached between calls and each value is read or written as the file stands. load takes the file's
 * values, falling back to the defaults, then lets non-empty environment variables replace them;
 * save writes back whatever the struct holds at that moment.
 */
#include "data/Settings.h"

#include "data/Database.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <memory>

namespace data {

// Empty input and server URIs come back untouched; only a file path is resolved, against the
// current directory.
QString AbsoluteLocation(const QString& location) {
    if (location.isEmpty() || Database::isServerLocation(location))
        return location;
    return QFileInfo(location).absoluteFilePath();
}

namespace {

std::unique_ptr<QSettings> iniFile() {
    // A variable holding only spaces trims to empty, so the user-scope file is used.
    if (const QString file = qEnvironmentVariable("QUEL_SETTINGS_FILE").trimmed(); !file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quelmara"),
                                       QStringLiteral("quel"));
}

QString fromEnvironment(const char* name) {
    return qEnvironmentVariable(name).trimmed();
}

} // namespace

QString DataSettings::defaultDataFile() {
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("QuelData.mdb"));
}

DataSettings DataSettings::load() {
    const auto ini = iniFile();
    DataSettings s;
    s.dataFile = ini->value(QStringLiteral("data/file"), defaultDataFile()).toString();
    s.dataPassword = ini->value(QStringLiteral("data/password"), defaultPassword()).toString();
    // A set but blank QUEL_DATA_FILE is ignored and cannot clear the path; the password variable,
    // unlike the file, is used untrimmed.
    if (const QString file = fromEnvironment("QUEL_DATA_FILE"); !file.isEmpty())
        s.dataFile = file;
    if (qEnvironmentVariableIsSet("QUEL_DATA_PASSWORD") &&
        !qEnvironmentVariable("QUEL_DATA_PASSWORD").isEmpty())
        s.dataPassword = qEnvironmentVariable("QUEL_DATA_PASSWORD");
    return s;
}

void DataSettings::save() const {
    const auto ini = iniFile();
    ini->setValue(QStringLiteral("data/file"), dataFile);
    ini->setValue(QStringLiteral("data/password"), dataPassword);
}

namespace {

// For user "a/b" and key "w\\x" the key is "screen/a_b/w_x"; an empty user becomes "_". A slash in
// key is kept, so it nests groups under the user.
QString screenKey(const QString& user, const QString& key) {
    // A user name or window title may hold characters QSettings reads as a path.
    QString safeUser = user.isEmpty() ? QStringLiteral("_") : user;
    safeUser.replace(u'/', u'_').replace(u'\\', u'_');
    QString safeKey = key;
    safeKey.replace(u'\\', u'_');
    return QStringLiteral("screen/%1/%2").arg(safeUser, safeKey);
}

} // namespace

QByteArray ScreenSettings::value(const QString& user, const QString& key) {
    return iniFile()->value(screenKey(user, key)).toByteArray();
}

void ScreenSettings::setValue(const QString& user, const QString& key, const QByteArray& value) {
    iniFile()->setValue(screenKey(user, key), value);
}

} // namespace data
