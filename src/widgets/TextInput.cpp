/*
 * Filters what text boxes accept. forEachCleaned decides what each character becomes, and three
 * users apply that decision: cleanInput returns a cleaned copy, TextGuard rewrites a one-line
 * box's text and cursor on every edit while holding a limit in characters, and TextBoxGuard
 * rewrites a multi-line box's document after each change. setTextLimit and guardTextInput install
 * the validator. guardTextBox installs the document guard once per box. The notice texts live in
 * one function-local static that setInputNoticeTexts and inputNoticeTexts share.
 */
#include "widgets/TextInput.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <vector>

namespace widgets {

namespace {

// A QLineEdit's own default maxLength: no limit set.
constexpr int NoMaxLength = 32767;

bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Walks text by characters: what replaces each one (itself, a blank, a line break or nothing).
template <typename Keep> void forEachCleaned(const QString& text, bool multiLine, Keep keep) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A whole pair is handed on as two units at once, so keep never sees half of it; the extra
        // increment skips the low unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            keep(i, 2, text.mid(i, 2));
            ++i;
        } else if (c.isSurrogate()) {
            keep(i, 1, QString());
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            keep(i, 2, multiLine ? QStringLiteral("\n") : QStringLiteral(" "));
            ++i;
        } else if (isBreak(c)) {
            keep(i, 1, multiLine ? QString(c == u'\r' ? QChar(u'\n') : c) : QStringLiteral(" "));
        } else if (c == u'\t') {
            keep(i, 1, QStringLiteral(" "));
        } else if (c.category() == QChar::Other_Control) {
            keep(i, 1, QString());
        } else {
            keep(i, 1, QString(c));
        }
    }
}

// Cleans what a one-line box holds and keeps it within its limit; never refuses.
class TextGuard : public QValidator {
public:
    TextGuard(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    int limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override {
        QString clean;
        clean.reserve(input.size());
        int cursor = pos;
        // Each span before pos moves the cursor by its change in size, and a span that straddles
        // pos counts only its part before pos. With "a\tb\x01c" and pos 5, the tab becomes a blank
        // (no change) and \x01 goes, so the cursor ends at 4 in "a bc".
        forEachCleaned(input, false, [&](qsizetype at, qsizetype length, const QString& kept) {
            if (at < pos)
                cursor += int(kept.size() - qMin<qsizetype>(length, pos - at));
            clean += kept;
        });
        if (m_limit > 0) {
            // The excess is counted in characters, not UTF-16 units.
            qsizetype excess = characterCount(clean) - m_limit;
            // What went past the limit is what was just typed or pasted: the text before the
            // cursor. A text set by the program has the cursor at its end.
            while (excess > 0 && cursor > 0) {
                // When a pair sits before the cursor, it is removed whole.
                const int width = cursor >= 2 && clean.at(cursor - 1).isLowSurrogate() &&
                                          clean.at(cursor - 2).isHighSurrogate()
                                      ? 2
                                      : 1;
                clean.remove(cursor - width, width);
                cursor -= width;
                --excess;
            }
            // When the cursor has reached the start and the text is still too long, the rest is
            // cut from the end.
            while (excess > 0 && !clean.isEmpty()) {
                const int width = clean.size() >= 2 && clean.back().isLowSurrogate() &&
                                          clean.at(clean.size() - 2).isHighSurrogate()
                                      ? 2
                                      : 1;
                clean.chop(width);
                --excess;
            }
        }
        input = clean;
        pos = qBound(0, cursor, int(clean.size()));
        // The validator never returns Intermediate or Invalid, so the box takes every edit in its
        // rewritten form.
        return Acceptable;
    }

private:
    int m_limit;
};

// Cleans a multi-line box after every change, as one step with the change for Undo.
class TextBoxGuard : public QObject {
public:
    // The box owns the guard, so the guard is destroyed with the box. Calling clean here also
    // cleans any text the box already holds.
    explicit TextBoxGuard(QPlainTextEdit* box) : QObject(box), m_box(box) {
        connect(box, &QPlainTextEdit::textChanged, this, &TextBoxGuard::clean);
        clean();
    }

private:
    void clean() {
        // The guard's own edits emit textChanged again, and this flag stops that re-entry.
        if (m_cleaning)
            return;
        QTextDocument* document = m_box->document();
        // toRawText keeps the block separators, so its offsets match cursor positions.
        const QString raw = document->toRawText();
        struct Change {
            qsizetype at, length;
            QString kept;
        };
        std::vector<Change> changes;
        forEachCleaned(raw, true, [&](qsizetype at, qsizetype length, const QString& kept) {
            // Only spans that really change are recorded. Clean text gives no edit, so textChanged
            // does not loop.
            if (kept != QStringView(raw).mid(at, length))
                changes.push_back({at, length, kept});
        });
        if (changes.empty())
            return;
        m_cleaning = true;
        QTextCursor cursor(document);
        // Joining the previous edit block makes one Undo revert the user's change and its cleaning
        // together.
        cursor.joinPreviousEditBlock();
        // Working from the end keeps the offsets of earlier changes valid.
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            cursor.setPosition(int(change->at));
            cursor.setPosition(int(change->at + change->length), QTextCursor::KeepAnchor);
            if (change->kept.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(change->kept);
        }
        cursor.endEditBlock();
        m_cleaning = false;
    }

    QPlainTextEdit* m_box;
    bool m_cleaning = false;
};

InputNoticeTexts& noticeTexts() {
    // The static starts with the English texts on first use.
    static InputNoticeTexts texts = englishInputNotices();
    return texts;
}

} // namespace

QString cleanInput(const QString& text, bool multiLine) {
    QString clean;
    clean.reserve(text.size());
    forEachCleaned(text, multiLine, [&clean](qsizetype, qsizetype, const QString& kept) { clean += kept; });
    return clean;
}

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    // Each pair counts as one and each lone surrogate as one: "a" followed by an emoji is 3 units
    // but 2 characters.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

void setTextLimit(QLineEdit* box, int limit) {
    limit = qMax(limit, 0);
    // The box itself counts UTF-16 units and would cut a pair in two; the guard counts
    // characters, so the box only needs room for the longest text the limit allows.
    box->setMaxLength(limit > 0 ? qMin(2 * limit, NoMaxLength) : NoMaxLength);
    // The old guard is taken before the new one is set and deleted after, so the box never holds a
    // deleted validator. A validator that is not a TextGuard is left alone.
    auto* guard = dynamic_cast<const TextGuard*>(box->validator());
    box->setValidator(new TextGuard(limit, box));
    delete guard;
}

int textLimit(const QLineEdit* box) {
    if (auto* guard = dynamic_cast<const TextGuard*>(box->validator()))
        return guard->limit();
    // Without a TextGuard, the box's own maxLength counts, unless it is the default.
    return box->maxLength() < NoMaxLength ? box->maxLength() : 0;
}

void guardTextBox(QPlainTextEdit* box) {
    // The property turns later calls into no-ops, so a box gets one guard at most.
    if (box->property("textGuarded").toBool())
        return;
    box->setProperty("textGuarded", true);
    box->setTabChangesFocus(true);
    new TextBoxGuard(box);
}

void guardTextInput(QWidget* root) {
    for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        if (box->validator())
            continue; // a number box, or guarded already
        // A maxLength still at the default 32767 means no limit, which is 0 here.
        setTextLimit(box, box->maxLength() < NoMaxLength ? box->maxLength() : 0);
    }
    for (QPlainTextEdit* box : root->findChildren<QPlainTextEdit*>())
        guardTextBox(box);
}

InputNoticeTexts englishInputNotices() {
    InputNoticeTexts texts;
    texts.wholeNumber = QStringLiteral("Only a whole number can be typed here.");
    texts.number = QStringLiteral("Only a number can be typed here, with \".\" before the decimals.");
    texts.decimals = QStringLiteral("At most %1 decimal places can be typed here.");
    texts.range = QStringLiteral("The value must be between %1 and %2.");
    texts.limit = QStringLiteral("At most %1 characters can be typed here.");
    return texts;
}

void setInputNoticeTexts(const InputNoticeTexts& texts) {
    noticeTexts() = texts;
}

const InputNoticeTexts& inputNoticeTexts() {
    return noticeTexts();
}

void showNotice(QWidget* widget, const QString& text) {
    if (!widget)
        return;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(widget, &tip);
}

} // namespace widgets
