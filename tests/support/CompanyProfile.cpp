/*
 * Sets the program values' company name, three address lines, telephone and fax to fixed test
 * values, for the printouts' letterhead and signature.
 */
#include "support/CompanyProfile.h"

#include "data/ProgramValues.h"

namespace testing {

void setCompanyProfile() {
    data::ProgramValues& p = data::program();
    p.CorpName = QStringLiteral("Quelmara Trading Co. Ltd.");
    p.CorpAddr1 = QStringLiteral("Unit 1203, 12/F, Harbour Centre");
    p.CorpAddr2 = QStringLiteral("25 Harbour Road, Wan Chai");
    p.CorpAddr3 = QStringLiteral("Hong Kong");
    p.CorpTel = QStringLiteral("2511 0001");
    p.CorpFax = QStringLiteral("2511 0002");
}

} // namespace testing
