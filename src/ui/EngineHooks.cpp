#include "ui/EngineHooks.h"

#include "data/Database.h"
#include "data/Sql.h"
#include "ui/Prompt.h"

#include <QCoreApplication>

namespace ui {

void installEngineHooks() {
    data::setErrorReporter([](const QString& text) { prompt().ok(text); });
    // Paint only: a click or key must not start another command in the middle of a save.
    data::Database::setWaitHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

} // namespace ui
