#pragma once

#include "data/Database.h"

#include <QString>
#include <array>
#include <memory>

namespace data {

// The values every window reads, from login until the program ends.
struct ProgramValues {
    QString CurrentUser;               // user ID as typed, trimmed and upper-cased
    std::array<bool, 13> UserRights{}; // rights 1 to 12; index 0 unused
    QString Language;                  // "CHINESE" selects Chinese, anything else English
    QString CorpName, CorpAddr1, CorpAddr2, CorpAddr3, CorpTel, CorpFax;
    QString AppTitle = QStringLiteral("Quelmara 3.0");
    QString CurrentType; // what a menu command hands to the window it opens
    QString ReportGroup;
    QString DateFormat = QStringLiteral("dd/MM/yyyy"); // set by the date-format check at start-up
    QString AppPath;

    std::unique_ptr<Database> Db;
    QString DataFileName = QStringLiteral("QuelData.mdb"); // shown in the title bar
    QString DataFilePath;                                  // where the data file is
    QString DataPassword;
    QString Wildcard;

    bool isChinese() const { return Language == QLatin1String("CHINESE"); }
    bool hasRight(int n) const { return n >= 1 && n <= 12 && UserRights[size_t(n)]; }
};

ProgramValues& program();

} // namespace data
