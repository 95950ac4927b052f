#pragma once

#include "app/CsvTool.h"

namespace app {

// quel --import-csv KIND FILE [--dry-run]: one kind of master data from a CSV file, checked row
// by row as the editors check them, in one transaction: all or nothing.
class ImportCsvTool : public CsvTool {
public:
    ImportCsvTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
