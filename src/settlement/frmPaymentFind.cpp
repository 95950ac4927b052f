/*
 * Builds a search dialog for stored payments. The constructor lays out five filter boxes with
 * labels and a six-column result grid. It picks captions by program language and by whether the
 * opener's document type is a purchase. search passes the box texts through searchSql, runs the
 * statement and fills the grid with one row per payment. choose hands the active row's code to a
 * RecordLoader parent and closes. All three share m_boxes: indexes 0 and 1 hold the code range, 2
 * and 3 the date range and 4 the party code.
 */
#include "settlement/frmPaymentFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocType.h"
#include "forms/RecordLoader.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settlement {

namespace {

// A typed date bound, or the bound that leaves that side open.
QString dateBound(const QString& typed, const QDate& open) {
    // Trimmed text that does not parse, blank included, gives an invalid date, so the fixed open
    // bound is used and that side of the range puts no limit on the search.
    const QDate date = data::ParseDate(typed.trimmed());
    return data::SqlDate(date.isValid() ? date : open);
}

} // namespace

frmPaymentFind::frmPaymentFind(const QString& context)
    : forms::FinderDialog(context, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmPaymentFind"));
    // A context that is not a document type counts as sales, so the captions and title fall back
    // to the customer wording.
    const std::optional<documents::DocType> type = documents::parseDocType(context);
    const bool purchase = type && documents::isPurchase(*type);
    const bool chinese = data::program().isChinese();

    struct Caption {
        const char* name;
        QString english, chinese;
    };
    const Caption captions[] = {
        {"lbl2_payment_code_from", QStringLiteral("Payment Code From"),
         purchase ? QStringLiteral("商戶帳目編號由") : QStringLiteral("客戶帳目編號由")},
        {"lbl2_to1", QStringLiteral("To"), QStringLiteral("至")},
        {"lbl2_date_from", QStringLiteral("Date From"), QStringLiteral("日期由")},
        {"lbl2_to2", QStringLiteral("To"), QStringLiteral("至")},
        {"lbl2_customer_code", QStringLiteral("Customer Code"),
         purchase ? QStringLiteral("商戶編號") : QStringLiteral("客戶編號")},
    };
    // Labels and boxes are made in the same index order as the captions, so box i is named
    // "txt_find_i" and stands beside label i.
    QLabel* labels[5];
    for (int i = 0; i < 5; ++i) {
        labels[i] = widgets::namedLabel(this, QString::fromLatin1(captions[i].name),
                                        chinese ? captions[i].chinese : captions[i].english);
        if (chinese)
            widgets::setBold(labels[i], false);
        m_boxes[i] = widgets::namedLineEdit(this, QStringLiteral("txt_find_%1").arg(i));
    }
    // The English title comes from the document name of PP or SP, while the Chinese title is fixed
    // text.
    if (chinese)
        setWindowTitle(purchase ? QStringLiteral("尋找商戶帳目") : QStringLiteral("尋找客戶帳目"));
    else
        setWindowTitle(QStringLiteral("Find ") +
                       documents::name(purchase ? documents::DocType::PP : documents::DocType::SP, false));

    widgets::Grid* g = grid();
    g->setMaxCols(6);
    static const char* const english[] = {"Trans. No.", "Date",   "Company",
                                          "Cheque No.", "Amount", "Currency"};
    static const char* const chineseHeaders[] = {"交易編號", "日期", "公司", "支票號碼", "金額", "貨幣"};
    static const double widths[] = {11, 10, 28, 14, 12, 16};
    // Grid columns are numbered from 1 here, so each header and width array is read at c - 1.
    for (int c = 1; c <= 6; ++c) {
        g->setColumnHeader(c, chinese ? QString::fromUtf8(chineseHeaders[c - 1])
                                      : QString::fromLatin1(english[c - 1]));
        g->setColWidthChars(c, widths[c - 1]);
    }
    // Column 5 is the amount, so it is right-aligned.
    g->setColumnAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmPaymentFind::clear);
    if (chinese)
        applyChineseButtonCaptions();

    auto* boxes = new QGridLayout;
    boxes->addWidget(labels[0], 0, 0);
    boxes->addWidget(m_boxes[0], 0, 1);
    boxes->addWidget(labels[1], 0, 2);
    boxes->addWidget(m_boxes[1], 0, 3);
    boxes->addWidget(labels[2], 1, 0);
    boxes->addWidget(m_boxes[2], 1, 1);
    boxes->addWidget(labels[3], 1, 2);
    boxes->addWidget(m_boxes[3], 1, 3);
    boxes->addWidget(labels[4], 2, 0);
    boxes->addWidget(m_boxes[4], 2, 1);
    // The empty stretch row below the three rows of boxes keeps them at the top when the dialog
    // grows.
    boxes->setRowStretch(3, 1);
    arrange(boxes);
    placeAndShow();
}

QString frmPaymentFind::searchSql(const QString& type, const QString& codeFrom, const QString& codeTo,
                                  const QString& dateFrom, const QString& dateTo, const QString& party) {
    // An empty upper code bound reaches the type's highest possible code; an empty lower one is
    // the empty text, below every code.
    const QString upper = codeTo.trimmed().isEmpty() ? type + QStringLiteral("999999") : codeTo.trimmed();
    return QStringLiteral(
               "select distinct a.PMA_CODE, a.PMA_DATE, b.COM_DESC_E, a.PMA_CHEQUE_NO, a.PMA_TOTAL, "
               "a.PMA_CUR_DESC from PAYMENT_MASTER a, COMPANY b where a.COM_CODE = b.COM_CODE and "
               "(a.PMA_CODE between %1 and %2) and (a.PMA_DATE between %3 and %4) and "
               "a.PMA_TYPE = %5 and b.COM_CODE like %6")
        .arg(data::SqlText(codeFrom), data::SqlText(upper), dateBound(dateFrom, QDate(1970, 7, 1)),
             dateBound(dateTo, QDate(2999, 7, 1)), data::SqlText(type),
             data::SqlLike(party.trimmed(), false, true));
}

void frmPaymentFind::search() {
    ui::BusyCursor busy;
    QVector<QStringList> texts;
    // Each column's FieldValue letter follows its kind: 'd' for the date, 'm' for the amount and
    // 's' for the text columns.
    for (data::Cursor c =
             data::RunQuery(searchSql(context(), m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(),
                                      m_boxes[3]->text(), m_boxes[4]->text()));
         !c.eof(); c.next())
        texts.append({data::FieldValue(c.field(0), u's'), data::FieldValue(c.field(1), u'd'),
                      data::FieldValue(c.field(2), u's'), data::FieldValue(c.field(3), u's'),
                      data::FieldValue(c.field(4), u'm'), data::FieldValue(c.field(5), u's')});
    // setRows replaces whatever an earlier search listed, and focus moves to the grid so the
    // results can be browsed at once.
    grid()->setRows(texts);
    grid()->setFocus();
}

void frmPaymentFind::clear() {
    // A row maximum of zero empties the grid.
    grid()->setMaxRows(0);
    for (int i : {0, 1, 2})
        m_boxes[i]->clear();
}

void frmPaymentFind::choose() {
    // An empty code loads nothing, and neither does a parent that is not a RecordLoader, but the
    // dialog still closes through accept.
    const QString code = activeCode();
    if (!code.isEmpty())
        if (auto* editor = parentAs<forms::RecordLoader>())
            editor->fsb_Find(code);
    accept();
}

} // namespace settlement
