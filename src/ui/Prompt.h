#pragma once

#include <QString>

class QWidget;

namespace ui {

// Every message box of the program goes through here, so tests can script the answers.
class Prompt {
public:
    virtual ~Prompt() = default;
    // A message with an OK button.
    virtual void ok(const QString& text) = 0;
    // A question with Yes and No; true for Yes. defaultYes picks the button Enter presses;
    // some questions show no question icon.
    virtual bool yesNo(const QString& text, bool defaultYes, bool questionIcon = true) = 0;
    // A save refused because another user changed the record: the message, what differs
    // (informative text, one difference a line) and the choice. True for "Keep Mine" (the
    // default), false for "Reload".
    virtual bool keepMine(const QString& text, const QString& differences) = 0;
    // A message, then the end of the program (a failed connection, an unusable date format).
    void fatal(const QString& text);

protected:
    virtual void endProgram();
};

// The real one: QMessageBox over the active window, titled with the program's name.
class MessageBoxPrompt : public Prompt {
public:
    void ok(const QString& text) override;
    bool yesNo(const QString& text, bool defaultYes, bool questionIcon = true) override;
    bool keepMine(const QString& text, const QString& differences) override;
};

Prompt& prompt();
// Replaces the prompt service (tests); nullptr restores the message boxes. Not owned.
void setPrompt(Prompt* replacement);

} // namespace ui
