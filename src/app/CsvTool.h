#pragma once

#include "app/DataTool.h"
#include "transfer/MasterKinds.h"

#include <optional>

namespace app {

// What the CSV tools share: KIND FILE, KIND one of the kinds of master data.
class CsvTool : public DataTool {
public:
    CsvTool();

protected:
    // The layout the words name; none after the usage has said what is wrong (WrongCommandLine).
    std::optional<transfer::MasterLayout> layoutOf(const Arguments& arguments, QTextStream& err) const;
};

} // namespace app
