#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <memory>

namespace data {

namespace {

std::unique_ptr<QSettings> iniFile() {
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

} // namespace data
