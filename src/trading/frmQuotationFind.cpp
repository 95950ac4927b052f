#include "trading/frmQuotationFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/RecordEditor.h"
#include "forms/RecordLoader.h"
#include "trading/DocumentTarget.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace trading {

namespace {

using documents::DocType;

// The finder's caption is "Find " and the type's name; the code box's label is its own.
struct CodeLabel {
    DocType type;
    const char* english;
    const char* chinese;
};

const CodeLabel CodeLabels[] = {
    {DocType::QT, "Quotation No. From", "報價單編號由"},
    {DocType::SC, "Contract No. From", "銷售合約編號由"},
    {DocType::ST, "Sales Trans. No. From", "銷售交易編號由"},
    {DocType::SR, "Sales Return No. From", "銷售退貨編號由"},
    {DocType::PO, "Purchase List No. From", "尋找交易編號由"},
    {DocType::PT, "Purchase Trans. No. From", "採購交易編號由"},
    {DocType::PR, "Purchase Return No. From", "採購退貨編號由"},
};

const CodeLabel& codeLabelFor(DocType type) {
    for (const CodeLabel& l : CodeLabels)
        if (l.type == type)
            return l;
    return CodeLabels[0];
}

QString captionFor(DocType type, bool chinese) {
    return (chinese ? QStringLiteral("尋找") : QStringLiteral("Find ")) + documents::name(type, chinese);
}

// Only trading documents are searched here; anything else searches quotations.
DocType editorTypeOf(const QString& context) {
    const std::optional<DocType> type = documents::parseDocType(context);
    return type && documents::kind(*type) == documents::Kind::Trading ? *type : DocType::QT;
}

// The types the option buttons search, by editor; the first is the editor's own. A sales
// transaction can start from a contract or a quotation, a contract from a quotation.
QList<DocType> optionTypes(DocType editorType) {
    if (editorType == DocType::ST)
        return {DocType::ST, DocType::SC, DocType::QT};
    if (editorType == DocType::SC)
        return {DocType::SC, DocType::QT};
    return {};
}

} // namespace

frmQuotationFind::frmQuotationFind(const QString& editorType)
    : forms::FinderDialog(editorType, DesignWidth, DesignHeight), m_editorType(editorTypeOf(editorType)),
      m_searchType(m_editorType), m_range(this, QString::fromUtf8(codeLabelFor(m_editorType).english)),
      m_optionTypes(optionTypes(m_editorType)) {
    setObjectName(QStringLiteral("frmQuotationFind"));
    setWindowTitle(captionFor(m_editorType, false));
    const bool chinese = data::program().isChinese();
    const bool purchase = documents::isPurchase(m_editorType);

    m_partyLabel = CodeDateRange::label(this, QStringLiteral("lbl2ComCode"),
                                        purchase ? QStringLiteral("Vendor Code") : QStringLiteral("Customer Code"));
    m_party = new QLineEdit(this);
    m_party->setObjectName(QStringLiteral("txt_find_4"));
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(this);
        m_options[i]->setObjectName(QStringLiteral("opt_tma_type_%1").arg(i));
        const bool used = i < m_optionTypes.size();
        m_options[i]->setVisible(used);
        if (used) {
            m_options[i]->setText(captionFor(m_optionTypes[i], chinese));
            connect(m_options[i], &QRadioButton::clicked, this, [this, i] { chooseSearchType(i); });
            options->addWidget(m_options[i]);
        }
    }
    options->addStretch();
    if (!m_optionTypes.isEmpty())
        m_options[0]->setChecked(true);

    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmQuotationFind::clear);
    findButton()->setDefault(true);

    widgets::Grid* g = grid();
    g->setMaxCols(3);
    for (int c = 1; c <= 3; ++c)
        g->setColumnHeader(c, QString());
    g->setColWidthChars(1, 12);
    g->setColWidthChars(2, 12);
    g->setColWidthChars(3, 12);

    auto* boxes = new QGridLayout;
    m_range.addTo(boxes);
    boxes->addWidget(m_partyLabel, 2, 0);
    boxes->addWidget(m_party, 2, 1);
    boxes->addLayout(options, 3, 0, 1, 4);
    arrange(boxes);

    if (chinese) {
        setWindowTitle(captionFor(m_editorType, true));
        m_range.applyChineseCaptions(QString::fromUtf8(codeLabelFor(m_editorType).chinese));
        m_partyLabel->setText(purchase ? QStringLiteral("商戶編號") : QStringLiteral("客戶編號"));
        widgets::setBold(m_partyLabel, false);
        for (QRadioButton* o : m_options)
            o->setFont(widgets::chineseFont());
        applyChineseButtonCaptions();
    }
    findBox(0)->setFocus(); // typing starts in the first box, and Enter finds
    placeAndShow();
}

void frmQuotationFind::chooseSearchType(int option) {
    if (option < 0 || option >= m_optionTypes.size())
        return;
    m_options[option]->setChecked(true);
    m_searchType = m_optionTypes[option];
    // The English label of the type chosen, in either language.
    m_range.codeLabel()->setText(QString::fromUtf8(codeLabelFor(m_searchType).english));
}

QString frmQuotationFind::searchSql(const QString& editorType, const QString& searchType,
                                    const QString& lowestCode, const QString& highestCode,
                                    const QString& dateFrom, const QString& dateTo, const QString& party) {
    // Codes up to the highest of the editor's own series, whichever type is searched.
    return QStringLiteral(
               "select TMA_CODE, TMA_DATE, COM_CODE from TRANS_MASTER where %1 and TMA_TYPE = %2 and "
               "COM_CODE like %3 order by TMA_CODE")
        .arg(CodeDateRange::conditions(editorType, lowestCode, highestCode, dateFrom, dateTo),
             data::SqlText(searchType), data::SqlLike(party.trimmed(), false, true));
}

void frmQuotationFind::search() {
    CodeDateRange::showFound(grid(),
                             searchSql(editorType(), searchType(), findBox(0)->text(), findBox(1)->text(),
                                       findBox(2)->text(), findBox(3)->text(), findBox(4)->text()));
}

void frmQuotationFind::clear() {
    // The latest date and the party stay as typed.
    grid()->setMaxRows(0);
    for (int i = 0; i < 3; ++i)
        findBox(i)->clear();
}

void frmQuotationFind::choose() {
    const QString code = activeCode();
    if (!code.isEmpty()) {
        if (auto* loader = parentAs<forms::RecordLoader>())
            loader->fsb_Find(code);
        // A contract or quotation chosen from a later document's finder starts a new one.
        const bool converts = m_searchType != m_editorType;
        // Only a document that was found becomes a new one; a vanished one leaves a new record.
        auto* editor = parentAs<forms::RecordEditor>();
        if (converts && (!editor || editor->saveMode() == forms::SaveMode::Edit))
            if (auto* target = parentAs<DocumentTarget>())
                target->takeAsNewDocument();
    }
    accept();
}

} // namespace trading
