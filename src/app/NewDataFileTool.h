#pragma once

#include "app/Tool.h"

namespace app {

// quel --new-data-file FILE [--demo] [--admin-password PW]: makes a new data file, encrypted
// with the configured data password, and prints how to log in to it. In place of FILE a
// postgresql:// URI names an empty server database to set up the same way.
class NewDataFileTool : public Tool {
public:
    NewDataFileTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
