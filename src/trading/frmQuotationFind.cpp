/*
 * Builds a finder dialog for trade documents with a code and date range, a party code box, and up
 * to three option buttons that pick which document type is searched. The texts table supplies
 * captions and labels per type code, and the option list depends on the editor's type. A search
 * turns the five boxes into one statement and shows its rows in the grid. Choosing a row hands its
 * code to the parent loader and then closes. If the searched type differs from an SC or ST
 * editor's own, it first asks the parent to take the document as a new one.
 */
#include "trading/frmQuotationFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/RecordEditor.h"
#include "forms/RecordLoader.h"
#include "documents/DocType.h"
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

// Fixed texts for one document type code; every string is a UTF-8 literal, read with
// QString::fromUtf8.
struct FinderTexts {
    const char* type;
    const char* caption;
    const char* chineseCaption;
    const char* codeLabel;
    const char* chineseCodeLabel;
};

const FinderTexts Texts[] = {
    {"QT", "Find Quotation", "尋找報價單", "Quotation No. From", "報價單編號由"},
    {"SC", "Find Sales Contract", "尋找銷售合約", "Contract No. From", "銷售合約編號由"},
    {"ST", "Find Sales Transaction", "尋找銷售交易", "Sales Trans. No. From", "銷售交易編號由"},
    {"SR", "Find Sales Return", "尋找銷售退貨", "Sales Return No. From", "銷售退貨編號由"},
    {"PO", "Find Purchase List", "尋找採購單", "Purchase List No. From", "尋找交易編號由"},
    {"PT", "Find Purchase Transaction", "尋找採購交易", "Purchase Trans. No. From", "採購交易編號由"},
    {"PR", "Find Purchase Return", "尋找採購退貨", "Purchase Return No. From", "採購退貨編號由"},
};

// Linear lookup by type code; an unknown code gets the first entry, so the dialog shows quotation
// texts rather than failing.
const FinderTexts& textsFor(const QString& type) {
    for (const FinderTexts& t : Texts)
        if (type == QLatin1String(t.type))
            return t;
    return Texts[0];
}

// The types the option buttons search, by editor; the first is the editor's own.
QList<QString> optionTypes(const QString& editorType) {
    // A sales transaction editor can search three types and a sales contract editor two; any other
    // editor gets an empty list, which hides every option button.
    if (editorType == QLatin1String("ST"))
        return {QStringLiteral("ST"), QStringLiteral("SC"), QStringLiteral("QT")};
    if (editorType == QLatin1String("SC"))
        return {QStringLiteral("SC"), QStringLiteral("QT")};
    return {};
}

} // namespace

frmQuotationFind::frmQuotationFind(const QString& editorType)
    : forms::FinderDialog(editorType, DesignWidth, DesignHeight), m_searchType(editorType),
      m_range(this, QString::fromUtf8(textsFor(editorType).codeLabel)),
      m_optionTypes(optionTypes(editorType)) {
    setObjectName(QStringLiteral("frmQuotationFind"));
    const FinderTexts& t = textsFor(editorType);
    setWindowTitle(QString::fromUtf8(t.caption));
    const bool chinese = data::program().isChinese();

    // A type code that does not parse counts as a quotation here and gets the customer label;
    // purchase types get the vendor label.
    m_partyLabel = CodeDateRange::label(this, QStringLiteral("lbl2ComCode"),
                                        documents::isPurchase(documents::parseDocType(editorType).value_or(documents::DocType::QT)) ? QStringLiteral("Vendor Code")
                                                               : QStringLiteral("Customer Code"));
    m_party = new QLineEdit(this);
    m_party->setObjectName(QStringLiteral("txt_find_4"));
    auto* options = new QHBoxLayout;
    // All three buttons are created, so option() and the Chinese font loop reach each, but only
    // those with a type are shown, connected and put in the row; from an SC editor, buttons 0 and
    // 1 search SC and QT and button 2 stays hidden.
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(this);
        m_options[i]->setObjectName(QStringLiteral("opt_tma_type_%1").arg(i));
        const bool used = i < m_optionTypes.size();
        m_options[i]->setVisible(used);
        if (used) {
            const FinderTexts& o = textsFor(m_optionTypes[i]);
            m_options[i]->setText(QString::fromUtf8(chinese ? o.chineseCaption : o.caption));
            connect(m_options[i], &QRadioButton::clicked, this, [this, i] { chooseSearchType(i); });
            options->addWidget(m_options[i]);
        }
    }
    options->addStretch();
    // The first option is the editor's own type, matching the initial m_searchType.
    if (!m_optionTypes.isEmpty())
        m_options[0]->setChecked(true);

    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmQuotationFind::clear);
    findButton()->setDefault(true);

    widgets::Grid* g = grid();
    // Three result columns with blank headers, each twelve characters wide, matching the three
    // columns the search statement selects.
    g->setMaxCols(3);
    for (int c = 1; c <= 3; ++c)
        g->setColumnHeader(c, QString());
    g->setColWidthChars(1, 12);
    g->setColWidthChars(2, 12);
    g->setColWidthChars(3, 12);

    // The range widgets go in first, the party row at row 2 and the option row at row 3 spanning
    // four columns.
    auto* boxes = new QGridLayout;
    m_range.addTo(boxes);
    boxes->addWidget(m_partyLabel, 2, 0);
    boxes->addWidget(m_party, 2, 1);
    boxes->addLayout(options, 3, 0, 1, 4);
    arrange(boxes);

    // Chinese texts replace the English ones after the layout is built, so the same widgets serve
    // both languages.
    if (chinese) {
        setWindowTitle(QString::fromUtf8(t.chineseCaption));
        m_range.applyChineseCaptions(QString::fromUtf8(t.chineseCodeLabel));
        m_partyLabel->setText(documents::isPurchase(documents::parseDocType(editorType).value_or(documents::DocType::QT)) ? QStringLiteral("商戶編號")
                                                     : QStringLiteral("客戶編號"));
        widgets::setBold(m_partyLabel, false);
        for (QRadioButton* o : m_options)
            o->setFont(widgets::chineseFont());
        applyChineseButtonCaptions();
    }
    findBox(0)->setFocus(); // typing starts in the first box, and Enter finds
    placeAndShow();
}

void frmQuotationFind::chooseSearchType(int option) {
    // An index beyond the shown options is ignored, so a hidden button can never set a type.
    if (option < 0 || option >= m_optionTypes.size())
        return;
    // Checking the button here makes a call from code look the same as a click.
    m_options[option]->setChecked(true);
    m_searchType = m_optionTypes[option];
    // The English label of the type chosen, in either language.
    m_range.codeLabel()->setText(QString::fromUtf8(textsFor(m_searchType).codeLabel));
}

// Joins the code and date conditions built for the editor's type with an exact type match and a
// LIKE on the trimmed party text, each value passed through the escaping helpers, and orders by
// code.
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
    // Boxes 0 and 1 feed the code range, 2 and 3 the dates and 4 the party, in searchSql's
    // parameter order; the type is the option last chosen.
    CodeDateRange::showFound(grid(),
                             searchSql(editorType(), m_searchType, findBox(0)->text(), findBox(1)->text(),
                                       findBox(2)->text(), findBox(3)->text(), findBox(4)->text()));
}

void frmQuotationFind::clear() {
    // The latest date and the party stay as typed.
    grid()->setMaxRows(0);
    for (int i = 0; i < 3; ++i)
        findBox(i)->clear();
}

void frmQuotationFind::choose() {
    // With no active row the code is empty and the dialog just closes.
    const QString code = activeCode();
    if (!code.isEmpty()) {
        if (auto* loader = parentAs<forms::RecordLoader>())
            loader->fsb_Find(code);
        // Conversion applies only from an SC or ST editor when another type was searched: an ST
        // editor that picked an SC row gets true, while a QT or PO editor never converts.
        const bool converts = (editorType() == QLatin1String("SC") && m_searchType != QLatin1String("SC")) ||
                              (editorType() == QLatin1String("ST") && m_searchType != QLatin1String("ST"));
        // Only a document that was found becomes a new one; a vanished one leaves a new record.
        auto* editor = parentAs<forms::RecordEditor>();
        // Without a record editor parent the conversion still runs; with one, it runs only when
        // the load left the editor in edit mode.
        if (converts && (!editor || editor->saveMode() == forms::SaveMode::Edit))
            if (auto* target = parentAs<DocumentTarget>())
                target->takeAsNewDocument();
    }
    // The dialog closes whether or not a row was chosen.
    accept();
}

} // namespace trading
