/*
 * Copies the language and the company profile from GetParam into the shared program values,
 * replacing whatever an earlier read left there.
 */
#include "data/Profile.h"

#include "data/ProgramValues.h"
#include "data/Sql.h"

namespace data {

void ReadProfile(Database* db) {
    ProgramValues& p = program();
    const auto param = [db](const char* id) { return GetParam(QString::fromLatin1(id), db); };
    p.Language = param("LANGUAGE");
    p.CorpName = param("CORP_NAME");
    p.CorpAddr1 = param("CORP_ADDR1");
    p.CorpAddr2 = param("CORP_ADDR2");
    p.CorpAddr3 = param("CORP_ADDR3");
    p.CorpTel = param("CORP_TEL");
    p.CorpFax = param("CORP_FAX");
}

} // namespace data
