#pragma once

#include "app/DataTool.h"

namespace app {

// quel --backup FILE: an online copy of the data file, checked, never over an existing file.
class BackupTool : public DataTool {
public:
    BackupTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
