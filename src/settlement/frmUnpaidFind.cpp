#include "settlement/frmUnpaidFind.h"

#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocType.h"
#include "forms/GridBinding.h"
#include "settlement/PortionTarget.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace settlement {

namespace {

// The payment type the opener serves: purchase for a purchase payment, sales for anything else.
documents::DocType paymentTypeOf(const QString& context) {
    const std::optional<documents::DocType> type = documents::parseDocType(context);
    return documents::paymentType(type && documents::isPurchase(*type) ? documents::Side::Purchase
                                                                      : documents::Side::Sales);
}

} // namespace

frmUnpaidFind::frmUnpaidFind(const QString& context, QWidget* parentForm)
    : forms::FinderDialog(context, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmUnpaidFind"));
    const bool purchase = documents::isPurchase(paymentTypeOf(context));
    const bool chinese = data::program().isChinese();
    if (chinese)
        setWindowTitle(purchase ? QStringLiteral("尋找應付帳") : QStringLiteral("尋找應收帳"));
    else
        setWindowTitle(purchase ? QStringLiteral("Find Payable") : QStringLiteral("Find Receivable"));

    widgets::Grid* g = grid();
    g->setMaxCols(7);
    static const char* const english[] = {"Invoice No.", "Date", "Remark",  "Amount",
                                          "Currency",    "",     "cur_rate"};
    static const char* const chineseHeaders[] = {"票據編號", "日期", "備註", "金額", "貨幣", "", ""};
    static const double widths[] = {13, 10, 26, 12, 16, 0, 0};
    for (int c = 1; c <= 7; ++c) {
        g->setColumnHeader(c, chinese ? QString::fromUtf8(chineseHeaders[c - 1])
                                      : QString::fromLatin1(english[c - 1]));
        if (widths[c - 1] > 0)
            g->setColWidthChars(c, widths[c - 1]);
    }
    g->setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    g->setColHidden(6, true); // the payment grid's button column: nothing to press here
    g->setColHidden(7, true);

    // No search fields: the list is the party's, and Select takes the place of Find.
    findButton()->setVisible(false);
    m_select = new QPushButton(chinese ? QStringLiteral("尋找") : QStringLiteral("&Select"), this);
    m_select->setObjectName(QStringLiteral("cmd_add"));
    m_select->setAutoDefault(false);
    connect(m_select, &QPushButton::clicked, this, [this] { choose(); });
    if (chinese) {
        applyChineseButtonCaptions();
        m_select->setFont(widgets::chineseFont());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(cancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(g, 1);
    layout->addLayout(buttons);

    fsbSetParentForm(parentForm);
    placeAndShow();
    search();
}

QString frmUnpaidFind::searchSql(const QString& paymentType, const QString& party) {
    // The view holds the open portions with their document's columns; the condition is asked
    // again so that a data file made with an older view lists no other.
    // The line reference ("ST000001-2") is made by the statement, so the rows go from it into
    // the grid once.
    return QStringLiteral("select distinct TMA_CODE || '-' || TPA_SEQ_NO, TMA_DATE, TPA_REMARK, "
                          "TPA_PORTION_AMOUNT, TMA_CUR_DESC, TMA_CUR_RATE, TMA_CODE, TPA_SEQ_NO "
                          "from TRANS_PAYMENT_ITEM_QRY where COM_CODE = %1 and "
                          "%3 and TMA_TYPE = %2 order by TMA_CODE, TPA_SEQ_NO")
        .arg(data::SqlText(party), data::SqlText(documents::code(documents::settledType(paymentTypeOf(paymentType)))), data::OpenPortion());
}

void frmUnpaidFind::search() {
    ui::BusyCursor busy;
    const auto* target = parentAs<PortionTarget>();
    const QString party = target ? target->portionParty().trimmed() : QString();
    // Column 6 stays empty: the payment editor fills it with the converted amount.
    static const QStringList Specs{QStringLiteral("01s"), QStringLiteral("02d"), QStringLiteral("03s"),
                                   QStringLiteral("04m"), QStringLiteral("05s"), QStringLiteral("07n")};
    grid()->setMaxRows(0);
    if (!party.isEmpty())
        forms::LoadGridQuery(grid(), searchSql(context(), party), Specs);
    m_select->setEnabled(grid()->maxRows() > 0);
}

void frmUnpaidFind::choose() {
    widgets::Grid* g = grid();
    const int row = g->activeRow();
    auto* target = parentAs<PortionTarget>();
    if (row <= 0 || !target) {
        reject(); // nothing listed: nothing to hand over
        return;
    }
    PortionChoice portion;
    portion.reference = forms::GetCell(g, 1, row);
    portion.date = forms::GetCell(g, 2, row);
    portion.remark = forms::GetCell(g, 3, row);
    portion.amount = forms::GetCell(g, 4, row);
    portion.currency = forms::GetCell(g, 5, row);
    portion.rate = forms::GetCell(g, 7, row);
    if (target->putPortion(portion))
        accept();
}

} // namespace settlement
