#pragma once

#include "ui/Prompt.h"

#include <QList>
#include <QStringList>

namespace testing {

// Replaces the message boxes for one test: records every text shown and answers questions
// from a preset queue (No when the queue is empty). Restores the real prompts when destroyed.
class ScriptedPrompt : public ui::Prompt {
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    void ok(const QString& text) override;
    bool yesNo(const QString& text, bool defaultYes, bool questionIcon = true) override;

    void answer(bool yes) { m_answers.append(yes); }
    const QStringList& shown() const { return m_shown; }
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    void clear() { m_shown.clear(); }
    bool ended() const { return m_ended; }

protected:
    void endProgram() override { m_ended = true; }

private:
    QStringList m_shown;
    QList<bool> m_answers;
    bool m_ended = false;
};

} // namespace testing
