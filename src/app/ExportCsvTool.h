#pragma once

#include "app/CsvTool.h"

namespace app {

// quel --export-csv KIND FILE: one kind of master data to a CSV file, written whole or not at all.
class ExportCsvTool : public CsvTool {
public:
    ExportCsvTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
