#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace widgets {

class GridModel;

// Editors and painting by the column's kind: a length-limited line for text, validated lines for
// numbers, a drawn push button for button cells. Out-of-range numbers are refused at commit and the
// cell keeps its text.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(GridModel* model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The button cell under the mouse while it is held down, drawn sunken.
    void setPressedButton(const QModelIndex& index) { m_pressed = index; }
    QModelIndex pressedButton() const { return m_pressed; }

private:
    GridModel* m_model;
    QPersistentModelIndex m_pressed;
};

} // namespace widgets
