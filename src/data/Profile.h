#pragma once

#include "data/Database.h"

namespace data {

// Reads what the login takes from SYS_PARAM into the program values: the language and the
// company profile, as they are now (a change in System Configuration counts from the next login).
// db defaults to the program's connection.
void ReadProfile(Database* db = nullptr);

} // namespace data
