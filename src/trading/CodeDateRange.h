#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace widgets {
class Grid;
}

namespace trading {

// The code range and the date range of the document and adjustment finders: the boxes
// txt_find_0 to txt_find_3 ("From" and "To" of each) under their labels lbl2TmaCode, lbl2_to1,
// lbl2_date_from and lbl2_to2, and the conditions they put on TRANS_MASTER.
class CodeDateRange {
public:
    CodeDateRange(QWidget* parent, const QString& codeCaption);

    // 0 code from, 1 code to, 2 date from, 3 date to.
    QLineEdit* box(int index) const { return index >= 0 && index < 4 ? m_boxes[index] : nullptr; }
    QLabel* codeLabel() const { return m_labels[0]; }
    // The code range on the first row of the layout, the date range on the second.
    void addTo(QGridLayout* layout) const;
    // The Chinese captions, in the plain face.
    void applyChineseCaptions(const QString& codeCaption);

    // "(TMA_CODE between ...) and (TMA_DATE between ...)". Every typed value is escaped; an empty
    // highest code reaches the highest of the type's series; an empty date or one that is no date
    // leaves that side open; dates are compared as the data file stores them, the last day whole.
    static QString conditions(const QString& type, const QString& lowestCode, const QString& highestCode,
                              const QString& dateFrom, const QString& dateTo);

    // Lists in the grid what a search statement finds, its three columns as text (code, date and
    // one more), and moves the focus there.
    static void showFound(widgets::Grid* grid, const QString& sql);

    // A finder's label: white bold text on dark grey.
    static QLabel* label(QWidget* parent, const QString& name, const QString& text);

private:
    QLabel* m_labels[4];
    QLineEdit* m_boxes[4];
};

} // namespace trading
