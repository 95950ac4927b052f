#include "support/TestSession.h"

#include "data/FinderDialog.h"
#include "data/ProgramValues.h"
#include "shell/Messages.h"

namespace testing {

TestSession::TestSession(const QString& currentType) {
    m_file.connectProgram();
    data::program().Language.clear();
    data::program().CurrentType = currentType;
    shell::fsb_Message();
}

TestSession::~TestSession() {
    data::setFinderHook({});
}

} // namespace testing
