#include "support/ScriptedPrompt.h"

namespace testing {

ScriptedPrompt::ScriptedPrompt() {
    shell::setPrompt(this);
}

ScriptedPrompt::~ScriptedPrompt() {
    shell::setPrompt(nullptr);
}

void ScriptedPrompt::ok(const QString& text) {
    m_shown.append(text);
}

bool ScriptedPrompt::yesNo(const QString& text, bool, bool) {
    m_shown.append(text);
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

} // namespace testing
