#pragma once

namespace testing {

// The company profile the printouts' letterhead and signature show: "Quelmara Trading Co. Ltd.",
// its three address lines, telephone and fax, set in the program values.
void setCompanyProfile();

} // namespace testing
