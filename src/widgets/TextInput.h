#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the text boxes and cells take from the keyboard and the clipboard: no control characters
// (a NUL or an escape code pasted from elsewhere would end up in the data file), no half of a
// surrogate pair, and length limits counted in characters as the data file counts them, so an
// emoji is one character and is never cut in two.
namespace widgets {

// The text as a box keeps it: a tab or a line break becomes a blank in a one-line box and stays
// a line break in a multi-line one; other control characters and unpaired surrogates go.
QString cleanInput(const QString& text, bool multiLine = false);
// Characters as the data file counts them: a surrogate pair is one.
qsizetype characterCount(const QString& text);

// The box takes no control characters and at most limit characters (0: no limit). Text typed
// or pasted beyond the limit is cut before the cursor, at a character's edge.
void setTextLimit(QLineEdit* box, int limit);
// The box's limit in characters; 0 when it has none.
int textLimit(const QLineEdit* box);
// The multi-line box takes no control characters but line breaks; Tab moves on to the next control.
void guardTextBox(QPlainTextEdit* box);
// Guards every text box under root, once its controls exist: a one-line box's maxLength, as
// the window set it, becomes its limit in characters. Boxes with a validator of their own
// (numbers, spin boxes) are left as they are.
void guardTextInput(QWidget* root);

// Why an input refused what the user typed, in the program's language. %1 and %2 stand for
// the numbers the message names.
struct InputNoticeTexts {
    QString wholeNumber; // a key that cannot be part of a whole number
    QString number;      // a key that cannot be part of a number
    QString decimals;    // more decimals than the cell takes (%1)
    QString range;       // a value outside the cell's range (%1 to %2)
    QString limit;       // the most characters a box takes (%1)
};
InputNoticeTexts englishInputNotices();
void setInputNoticeTexts(const InputNoticeTexts& texts);
const InputNoticeTexts& inputNoticeTexts();

// Shows text on the status line of the main window that holds widget (a status tip that
// travels up to it); a window without one ignores it.
void showNotice(QWidget* widget, const QString& text);

} // namespace widgets
