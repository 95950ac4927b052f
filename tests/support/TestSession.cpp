#include "support/TestSession.h"

#include "data/ProgramValues.h"
#include "forms/FinderDialog.h"
#include "ui/EngineHooks.h"
#include "ui/Messages.h"

namespace testing {

TestSession::TestSession(const QString& currentType) {
    ui::installEngineHooks();
    // Window places and columns a case leaves behind are its own: a fresh settings file each.
    qputenv("QUEL_SETTINGS_FILE", (m_file.folder() + QStringLiteral("/quel.ini")).toLocal8Bit());
    m_file.connectProgram();
    data::program().Language.clear();
    data::program().CurrentType = currentType;
    ui::fsb_Message();
}

TestSession::~TestSession() {
    forms::setFinderHook({});
}

} // namespace testing
