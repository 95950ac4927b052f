#pragma once

#include "app/DataTool.h"

namespace app {

// quel --restore BACKUP: puts a checked backup in place of the data file while no copy of the
// program has it open, keeping the replaced file beside it.
class RestoreTool : public DataTool {
public:
    RestoreTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
