#include "widgets/GridDelegate.h"

#include "widgets/GridModel.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <optional>

namespace widgets {

namespace {

// Numbers are typed with "." and without group separators, whatever the desktop's locale.
QLocale numberLocale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// An emptied number cell is a valid entry: the screens read an empty cell as 0.
class IntegerValidator : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    State validate(QString& input, int& pos) const override {
        return input.trimmed().isEmpty() ? Acceptable : QIntValidator::validate(input, pos);
    }
};

class DecimalValidator : public QDoubleValidator {
public:
    using QDoubleValidator::QDoubleValidator;
    State validate(QString& input, int& pos) const override {
        return input.trimmed().isEmpty() ? Acceptable : QDoubleValidator::validate(input, pos);
    }
};

// The text a commit stores, or nothing when the typed value is refused.
std::optional<QString> acceptedText(const ColumnFormat& format, const QString& typed) {
    const QString text = typed.trimmed();
    switch (format.kind) {
    case CellKind::Integer: {
        if (text.isEmpty())
            return QString();
        bool ok = false;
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
        return QString::number(value, 'f', format.decimals);
    }
    default:
        return typed;
    }
}

} // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    Q_UNUSED(option);
    const ColumnFormat format = m_model->format(index.column());
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(format.effectiveAlignment());
    switch (format.kind) {
    case CellKind::Text:
        if (format.maxLength > 0)
            editor->setMaxLength(format.maxLength);
        break;
    case CellKind::Integer: {
        auto* validator = new IntegerValidator(int(format.minimum), int(format.maximum), editor);
        validator->setLocale(numberLocale());
        editor->setValidator(validator);
        break;
    }
    case CellKind::Decimal: {
        auto* validator = new DecimalValidator(format.minimum, format.maximum, format.decimals, editor);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(numberLocale());
        editor->setValidator(validator);
        break;
    }
    default:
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
    if (!text) {
        QApplication::beep();
        return;
    }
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
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = format.caption;
    button.icon = format.icon;
    const int side = qMax(0, button.rect.height() - 4);
    button.iconSize = QSize(side, side);
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled;
    button.state |= (m_pressed.isValid() && m_pressed == index) ? QStyle::State_Sunken : QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

} // namespace widgets
