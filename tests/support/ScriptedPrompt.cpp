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

bool ScriptedPrompt::keepMine(const QString& text, const QString& differences) {
    m_shown.append(text);
    m_differences.append(differences);
    return m_conflictAnswers.isEmpty() ? true : m_conflictAnswers.takeFirst();
}

} // namespace testing
