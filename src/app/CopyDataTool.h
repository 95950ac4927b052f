#pragma once

#include "app/Tool.h"

namespace app {

// quel --copy-data FROM TO: copies an office's data whole between a data file and a server
// database (either side a file path or a postgresql:// URI), for the move to a server and back.
// Progress goes to err, the result to out.
class CopyDataTool : public Tool {
public:
    CopyDataTool();
    int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const override;
};

} // namespace app
