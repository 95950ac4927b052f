/*
 * Gives each grid cell an editor and a look that suit its column's kind, and explains on the
 * status line every value it refuses. createEditor builds a CellEditor whose validator is parented
 * to the editor: text gets a length limit, Integer and Decimal get validators that read numbers in
 * the C locale. The validators accept an empty cell and hold back a minus that the column does not
 * allow. setModelData runs the typed text through acceptedText, stores the normalised form or
 * beeps and names the reason, and paint draws button columns as push buttons.
 */
#include "widgets/GridDelegate.h"

#include "widgets/GridModel.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <optional>

namespace widgets {

namespace {

// Numbers are typed with "." and without group separators, whatever the desktop's locale.
QLocale numberLocale() {
    // The C locale fixes "." as the decimal point, and the two options keep "1,000" from being
    // read as 1000.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString shownLimit(double value, const ColumnFormat& format) {
    // Trailing zeros are stripped only from a fraction, so "100" keeps its zeros: a Decimal limit
    // of 100 with 2 decimals prints "100.00", which becomes "100", and 12.5 becomes "12.5".
    QString text = QString::number(value, 'f', format.kind == CellKind::Decimal ? format.decimals : 0);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Why the cell would not take this text; empty when it would, or when there is nothing to say.
QString refusal(const ColumnFormat& format, const QString& text) {
    const InputNoticeTexts& notices = inputNoticeTexts();
    const QString range =
        notices.range.arg(shownLimit(format.minimum, format), shownLimit(format.maximum, format));
    switch (format.kind) {
    case CellKind::Text:
        return format.maxLength > 0 && characterCount(text) > format.maxLength
                   ? notices.limit.arg(format.maxLength)
                   : QString();
    case CellKind::Integer: {
        static const QRegularExpression form(QStringLiteral(R"(^\s*[+-]?[0-9]*\s*$)"));
        if (!form.match(text).hasMatch())
            return notices.wholeNumber;
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && value >= format.minimum && value <= format.maximum ? QString() : range;
    }
    case CellKind::Decimal: {
        // Capture 1 holds the fraction's digits: "3.456" in a column with 2 decimals captures 3 of
        // them and gets the decimals notice before the range is checked.
        static const QRegularExpression form(QStringLiteral(R"(^\s*[+-]?[0-9]*(?:\.([0-9]*))?\s*$)"));
        const QRegularExpressionMatch match = form.match(text);
        if (!match.hasMatch())
            return notices.number;
        if (match.capturedLength(1) > format.decimals)
            return notices.decimals.arg(format.decimals);
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && value >= format.minimum && value <= format.maximum ? QString() : range;
    }
    default:
        return QString();
    }
}

// Says why a value the user asked to keep (Return, Tab, leaving the cell) is not taken.
void noticeRefusedValue(const QObject* validator, const ColumnFormat& format, const QString& text) {
    const QString why = refusal(format, text);
    if (!why.isEmpty())
        showNotice(qobject_cast<QWidget*>(validator->parent()), why);
}

// A minus in a cell that takes no negative number stays where it was typed, so that the value
// is refused as a whole (with the range as the reason) instead of silently turning positive.
template <typename Base>
std::optional<QValidator::State> typedMinus(const Base& validator, const ColumnFormat& format,
                                            const QString& input) {
    const QString text = input.trimmed();
    if (format.minimum < 0 || !text.startsWith(u'-'))
        return std::nullopt;
    QString rest = text.mid(1);
    if (rest.isEmpty())
        return QValidator::Intermediate;
    int pos = 0;
    // The qualified call runs the base class's own validate on the text after the minus, not this
    // class's override. With a range of 0..100, "-5" checks "5", which passes, so the whole text
    // is Intermediate: the editor keeps it, and the commit refuses it with the range.
    return validator.Base::validate(rest, pos) == QValidator::Invalid ? QValidator::Invalid
                                                                      : QValidator::Intermediate;
}

// An emptied number cell is a valid entry: the screens read an empty cell as 0.
class IntegerValidator : public QIntValidator {
public:
    IntegerValidator(const ColumnFormat& format, QObject* parent)
        : QIntValidator(int(format.minimum), int(format.maximum), parent), m_format(format) {}
    State validate(QString& input, int& pos) const override {
        // Checked before the base validator, which would reject an empty text.
        if (input.trimmed().isEmpty())
            return Acceptable;
        if (const std::optional<State> minus = typedMinus<QIntValidator>(*this, m_format, input))
            return *minus;
        return QIntValidator::validate(input, pos);
    }
    void fixup(QString& input) const override {
        QIntValidator::fixup(input);
        // fixup runs when the editor is asked to keep a text that is not Acceptable, so this is
        // where the reason is shown.
        noticeRefusedValue(this, m_format, input);
    }

private:
    ColumnFormat m_format;
};

class DecimalValidator : public QDoubleValidator {
public:
    DecimalValidator(const ColumnFormat& format, QObject* parent)
        : QDoubleValidator(format.minimum, format.maximum, format.decimals, parent), m_format(format) {}
    State validate(QString& input, int& pos) const override {
        if (input.trimmed().isEmpty())
            return Acceptable;
        if (const std::optional<State> minus = typedMinus<QDoubleValidator>(*this, m_format, input))
            return *minus;
        return QDoubleValidator::validate(input, pos);
    }
    void fixup(QString& input) const override {
        QDoubleValidator::fixup(input);
        noticeRefusedValue(this, m_format, input);
    }

private:
    ColumnFormat m_format;
};

// A cell's editor that says on the status line why it dropped a key, instead of dropping it
// silently.
class CellEditor : public QLineEdit {
public:
    CellEditor(const ColumnFormat& format, QWidget* parent) : QLineEdit(parent), m_format(format) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString before = text();
        // The selection (or the cursor, with length 0) is taken before the base handler can change
        // it; it is where the typed key would have gone.
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? int(selectedText().size()) : 0;
        QLineEdit::keyPressEvent(event);
        const QString typed = event->text();
        // A notice is given only for a printable key without command modifiers that left the text
        // unchanged, which means the validator or the length limit dropped it.
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            isReadOnly() || text() != before)
            return;
        // Rebuilds the text the key would have made. In an Integer column of 0..99 holding "12",
        // typing "3" gives "123", which refusal reports as out of range.
        const QString wanted = QString(before).replace(from, length, typed);
        if (wanted == before)
            return;
        const QString why = refusal(m_format, wanted);
        if (!why.isEmpty())
            showNotice(this, why);
    }

private:
    ColumnFormat m_format;
};

// The text a commit stores, or nothing when the typed value is refused.
std::optional<QString> acceptedText(const ColumnFormat& format, const QString& typed) {
    const QString text = typed.trimmed();
    switch (format.kind) {
    case CellKind::Integer: {
        if (text.isEmpty())
            return QString();
        bool ok = false;
        // The C locale parse turns "007" into 7, so the cell stores "7".
        const qlonglong value = numberLocale().toLongLong(text, &ok);
        if (!ok || value < format.minimum || value > format.maximum)
            return std::nullopt;
        return QString::number(value);
    }
    case CellKind::Decimal: {
        if (text.isEmpty())
            return QString();
        bool ok = false;
        const double value = numberLocale().toDouble(text, &ok);
        if (!ok || value < format.minimum || value > format.maximum)
            return std::nullopt;
        // With 2 decimals, 12.5 becomes "12.50"; unpadded, the zeros and any bare point are
        // stripped, giving "12.5", and 12.0 gives "12".
        QString shown = QString::number(value, 'f', format.decimals);
        if (!format.padDecimals && shown.contains(u'.')) {
            while (shown.endsWith(u'0'))
                shown.chop(1);
            if (shown.endsWith(u'.'))
                shown.chop(1);
        }
        return shown;
    }
    default:
        // Text and other kinds keep the typed text untrimmed.
        return typed;
    }
}

} // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    Q_UNUSED(option);
    const ColumnFormat format = m_model->format(index.column());
    auto* editor = new CellEditor(format, parent);
    editor->setFrame(false);
    // The editor takes the same alignment as the cell's display text.
    editor->setAlignment(format.effectiveAlignment());
    switch (format.kind) {
    case CellKind::Text:
        setTextLimit(editor, format.maxLength);
        break;
    case CellKind::Integer: {
        auto* validator = new IntegerValidator(format, editor);
        // The validator's locale must match numberLocale, or it would reject the "." that
        // acceptedText parses.
        validator->setLocale(numberLocale());
        editor->setValidator(validator);
        break;
    }
    case CellKind::Decimal: {
        auto* validator = new DecimalValidator(format, editor);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(numberLocale());
        editor->setValidator(validator);
        break;
    }
    default:
        // Static, Button and CheckBox columns get no editor; returning nullptr keeps the view from
        // opening one.
        delete editor;
        return nullptr;
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const std::optional<QString> text = acceptedText(m_model->format(index.column()), line->text());
    // On refusal the model is not written, so the cell keeps its previous text.
    if (!text) {
        QApplication::beep();
        const QString why = refusal(m_model->format(index.column()), line->text());
        if (!why.isEmpty())
            showNotice(line, why);
        return;
    }
    // The model compares the text with the stored one, so committing an unchanged text signals
    // nothing.
    model->setData(index, *text, Qt::EditRole);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const ColumnFormat format = m_model->format(index.column());
    if (format.kind != CellKind::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Draws the cell's background first, with its selection and focus, under the button.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = format.caption;
    button.icon = format.icon;
    // The icon is a square 4 pixels shorter than the button: a 24-pixel row gives a 22-pixel
    // button and an 18-pixel icon.
    const int side = qMax(0, button.rect.height() - 4);
    button.iconSize = QSize(side, side);
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled;
    // Only the cell recorded by setPressedButton is drawn sunken; every other button cell is drawn
    // raised.
    button.state |= (m_pressed.isValid() && m_pressed == index) ? QStyle::State_Sunken : QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

} // namespace widgets
