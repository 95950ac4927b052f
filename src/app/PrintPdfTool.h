#pragma once

#include "app/DataTool.h"

namespace app {

// quel --print-pdf ... --out FILE: a printed document or a report written to a PDF file without
// a display, for batch runs and tests. A report's NAME=VALUE words set controls of its parameter
// screen; a value the screen would refuse prints the screen's message and writes no file.
class PrintPdfTool : public DataTool {
public:
    PrintPdfTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
