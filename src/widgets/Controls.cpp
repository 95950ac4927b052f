#include "widgets/Controls.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace widgets {

namespace {

// A value box is as tall as a text box beside it, empty or not, so a layout short of room
// shrinks a grid rather than the boxes.
class DisplayBox : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return withBoxHeight(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return withBoxHeight(QLabel::minimumSizeHint()); }

private:
    QSize withBoxHeight(QSize size) const {
        // As a line edit measures itself: the text, a margin of 1 above and below, the frame.
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const QSize box = style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                    QSize(0, qMax(fontMetrics().height(), 14) + 2), this);
        size.setHeight(qMax(size.height(), box.height()));
        return size;
    }
};

} // namespace

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* displayLabel(QWidget* parent, const QString& name) {
    auto* label = new DisplayBox(parent);
    label->setObjectName(name);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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
