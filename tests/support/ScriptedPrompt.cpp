#include "support/ScriptedPrompt.h"

#include "ui/EngineHooks.h"

namespace testing {

ScriptedPrompt::ScriptedPrompt() {
    // The engine's own error texts reach the prompts as they do in the program.
    ui::installEngineHooks();
    ui::setPrompt(this);
}

ScriptedPrompt::~ScriptedPrompt() {
    ui::setPrompt(nullptr);
}

void ScriptedPrompt::ok(const QString& text) {
    m_shown.append(text);
}

bool ScriptedPrompt::yesNo(const QString& text, bool, bool) {
    m_shown.append(text);
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

} // namespace testing
