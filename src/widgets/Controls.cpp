#include "widgets/Controls.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace widgets {

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* displayLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLineEdit* namedLineEdit(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

void setBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

QFont chineseFont(int pointSize) {
    QFont font(QStringLiteral("新細明體"));
    font.setPointSize(pointSize);
    font.setBold(false);
    return font;
}

} // namespace widgets
