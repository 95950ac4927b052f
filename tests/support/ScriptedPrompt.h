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

    // Records the message (and its differences apart) and answers from the conflict
    // queue: Keep Mine when it is empty, as the box's default does.
    bool keepMine(const QString& text, const QString& differences) override;

    void answer(bool yes) { m_answers.append(yes); }
    // The next conflict's choice: true "Keep Mine", false "Reload".
    void answerConflict(bool keep) { m_conflictAnswers.append(keep); }
    // The differences each conflict listed.
    const QStringList& differences() const { return m_differences; }
    const QStringList& shown() const { return m_shown; }
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    void clear() { m_shown.clear(); }
    bool ended() const { return m_ended; }

protected:
    void endProgram() override { m_ended = true; }

private:
    QStringList m_shown;
    QList<bool> m_answers;
    QList<bool> m_conflictAnswers;
    QStringList m_differences;
    bool m_ended = false;
};

} // namespace testing
