#include "trading/frmAdjustmentFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/RecordLoader.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace trading {

namespace {

QLabel* finderLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* label = widgets::namedLabel(parent, name, text);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setContentsMargins(4, 2, 4, 2);
    widgets::setBold(label, true);
    return label;
}

} // namespace

frmAdjustmentFind::frmAdjustmentFind(const QString& type)
    : forms::FinderDialog(type, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmAdjustmentFind"));
    setWindowTitle(QStringLiteral("Find Adjustment"));
    QLabel* labels[4] = {finderLabel(this, QStringLiteral("lbl2TmaCode"), QStringLiteral("Trans. No. From")),
                         finderLabel(this, QStringLiteral("lbl2_to1"), QStringLiteral("To")),
                         finderLabel(this, QStringLiteral("lbl2_date_from"), QStringLiteral("Date From")),
                         finderLabel(this, QStringLiteral("lbl2_to2"), QStringLiteral("To"))};
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txt_find_%1").arg(i));
    }
    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmAdjustmentFind::clear);
    findButton()->setDefault(true);

    widgets::Grid* g = grid();
    g->setMaxCols(3);
    g->setColumnHeader(1, QStringLiteral("Code "));
    g->setColumnHeader(2, QStringLiteral("Date "));
    g->setColumnHeader(3, QStringLiteral("Remarks "));
    g->setColWidthChars(1, 10);
    g->setColWidthChars(2, 11);
    g->setColWidthChars(3, 30);

    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(labels[i], i / 2, (i % 2) * 2);
        boxes->addWidget(m_boxes[i], i / 2, (i % 2) * 2 + 1);
    }
    arrange(boxes);

    if (data::program().isChinese()) {
        setWindowTitle(QStringLiteral("尋找存量調整"));
        const QString chinese[] = {QStringLiteral("編號由"), QStringLiteral("至"), QStringLiteral("日期由"),
                                   QStringLiteral("至")};
        for (int i = 0; i < 4; ++i) {
            labels[i]->setText(chinese[i]);
            widgets::setBold(labels[i], false);
        }
        g->setColumnHeader(1, QStringLiteral("編號"));
        g->setColumnHeader(2, QStringLiteral("日期"));
        g->setColumnHeader(3, QStringLiteral("備註"));
        applyChineseButtonCaptions();
    }
    m_boxes[0]->setFocus(); // typing starts in the first box, and Enter finds
    placeAndShow();
}

QString frmAdjustmentFind::searchSql(const QString& type, const QString& lowestCode,
                                     const QString& highestCode, const QString& dateFrom,
                                     const QString& dateTo) {
    const QString highest = highestCode.trimmed().isEmpty() ? data::SqlText(type + QStringLiteral("999999"))
                                                            : data::SqlText(highestCode.trimmed());
    const QDate from = dateFrom.trimmed().isEmpty() ? QDate() : data::ParseDate(dateFrom);
    const QDate to = dateTo.trimmed().isEmpty() ? QDate() : data::ParseDate(dateTo);
    const QString earliest = data::SqlDate(from.isValid() ? from : QDate(1970, 7, 1));
    const QString latest = to.isValid() ? QStringLiteral("'%1 23:59:59'").arg(to.toString(Qt::ISODate))
                                        : data::SqlDate(QDate(2999, 7, 1));
    return QStringLiteral(
               "select TMA_CODE, TMA_DATE, TMA_REMARK from TRANS_MASTER where (TMA_CODE between %1 "
               "and %2) and (TMA_DATE between %3 and %4) and TMA_TYPE = %5 order by TMA_CODE")
        .arg(data::SqlText(lowestCode.trimmed()), highest, earliest, latest, data::SqlText(type));
}

void frmAdjustmentFind::search() {
    ui::BusyCursor busy;
    data::Cursor rows = data::RunQuery(
        searchSql(context(), m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text()));
    QVector<QStringList> texts;
    for (; !rows.eof(); rows.next())
        texts.append({data::FieldValue(rows.field(0), u's'), data::FieldValue(rows.field(1), u's'),
                      data::FieldValue(rows.field(2), u's')});
    grid()->setRows(texts);
    grid()->setFocus();
}

void frmAdjustmentFind::clear() {
    grid()->setMaxRows(0);
    for (QLineEdit* box : m_boxes)
        box->clear();
}

void frmAdjustmentFind::choose() {
    const QString code = activeCode();
    if (!code.isEmpty())
        if (auto* loader = parentAs<forms::RecordLoader>())
            loader->fsb_Find(code);
    accept();
}

} // namespace trading
