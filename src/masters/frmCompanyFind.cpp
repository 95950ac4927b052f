/*
 * Lists enabled customers or vendors whose code and names start with what is typed in three boxes,
 * and passes the chosen code back to the opener. The context decides both the side searched and
 * where the choice goes. isVendorSide picks the COM_TYPE, searchSql builds the statement that
 * search loads into the grid, and choose either reloads a company editor or, for a document or
 * payment, hands over the company's names and contact persons as a party.
 */
#include "masters/frmCompanyFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocType.h"
#include "forms/GridBinding.h"
#include "forms/RecordLoader.h"
#include "masters/PartyTarget.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

namespace {

// A customer or vendor editor ("CU", "VE") loads the choice; a document or payment, on either
// side of the trade, takes it as its party.
bool isPartyEditor(const QString& context) {
    return context == QLatin1String("CU") || context == QLatin1String("VE");
}

// Gives the parsed document type only when the context is a document that is not on the stock
// side; a stock document or an unknown context gives nullopt, so it takes no party.
std::optional<documents::DocType> partyDocument(const QString& context) {
    const std::optional<documents::DocType> type = documents::parseDocType(context);
    if (type && documents::side(*type) != documents::Side::Stock)
        return type;
    return std::nullopt;
}

} // namespace

// The side is fixed before any caption is set, because the title, the code label and the code
// column header all follow it.
frmCompanyFind::frmCompanyFind(const QString& context)
    : forms::FinderDialog(context, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmCompanyFind"));
    const bool vendor = isVendorSide();
    setWindowTitle(vendor ? QStringLiteral("Find Vendor") : QStringLiteral("Find Customer"));

    m_codeLabel = new QLabel(vendor ? QStringLiteral("Vendor ID") : QStringLiteral("Customer ID"), this);
    m_codeLabel->setObjectName(QStringLiteral("lbl2_company_code"));
    m_nameLabel = new QLabel(QStringLiteral("Company Name"), this);
    m_nameLabel->setObjectName(QStringLiteral("lbl2_company_name_e"));
    m_otherNameLabel = new QLabel(QStringLiteral("Company Name (Other Language)"), this);
    m_otherNameLabel->setObjectName(QStringLiteral("lbl2_company_name_c"));
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txt_find_%1").arg(i));
    }

    widgets::Grid* g = grid();
    g->setMaxCols(3);
    g->setColumnHeader(1, QStringLiteral("Code"));
    g->setColumnHeader(2, QStringLiteral("Company Name (English) "));
    g->setColumnHeader(3, QStringLiteral("Company Name (Chinese)"));
    g->setColWidthChars(1, 10);
    g->setColWidthChars(2, 30);
    g->setColWidthChars(3, 20);
    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmCompanyFind::clear);

    auto* boxes = new QGridLayout;
    boxes->addWidget(m_codeLabel, 0, 0);
    boxes->addWidget(m_boxes[0], 0, 1);
    boxes->addWidget(m_nameLabel, 1, 0);
    boxes->addWidget(m_boxes[1], 1, 1);
    boxes->addWidget(m_otherNameLabel, 2, 0);
    boxes->addWidget(m_boxes[2], 2, 1);
    arrange(boxes);

    // These Chinese texts replace the English ones after the layout is built, so only texts
    // change; the code column header reuses the code label's caption.
    if (data::program().isChinese()) {
        setWindowTitle(vendor ? QStringLiteral("尋找商戶") : QStringLiteral("尋找客戶"));
        const QString codeCaption = vendor ? QStringLiteral("商戶編號") : QStringLiteral("客戶編號");
        m_codeLabel->setText(codeCaption);
        m_nameLabel->setText(QStringLiteral("名稱(英)"));
        m_otherNameLabel->setText(QStringLiteral("名稱(中)"));
        for (QLabel* l : {m_codeLabel, m_nameLabel, m_otherNameLabel}) {
            widgets::setBold(l, false);
        }
        g->setColumnHeader(1, codeCaption);
        g->setColumnHeader(2, QStringLiteral("名稱(英)"));
        g->setColumnHeader(3, QStringLiteral("名稱(中)"));
        applyChineseButtonCaptions();
    }
    // A first search runs with the boxes still empty, before anything is typed.
    placeAndShow();
    search();
}

// A document context decides by its trade side, e.g. a purchase document searches vendors; any
// other context searches vendors only for "VE", so "CU" and unknown contexts search customers.
bool frmCompanyFind::isVendorSide() const {
    const std::optional<documents::DocType> document = partyDocument(context());
    return document ? documents::isPurchase(*document) : context() == QLatin1String("VE");
}

QString frmCompanyFind::searchSql(bool vendorSide, const QString& code, const QString& name,
                                  const QString& otherName) {
    // Each box is matched from the start, as a range the code index serves.
    QString sql = QStringLiteral("select COM_CODE, COM_DESC_E, COM_DESC_C from COMPANY where %1 "
                                 "and COM_TYPE = %2 and COM_ENABLED = '1'")
                      .arg(data::SqlPrefix(QStringLiteral("COM_CODE"), code.trimmed()),
                           vendorSide ? QStringLiteral("'VE'") : QStringLiteral("'CU'"));
    // The code condition is always in the statement, while a name condition is added only when its
    // box holds more than blanks. E.g. code "C0" with both names blank gives only the code prefix,
    // type and enabled tests.
    if (!name.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + data::SqlPrefix(QStringLiteral("COM_DESC_E"), name.trimmed());
    if (!otherName.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + data::SqlPrefix(QStringLiteral("COM_DESC_C"), otherName.trimmed());
    return sql;
}

// The grid is emptied first, so an empty result leaves no rows from the previous search; the spec
// numbers 01 to 03 line up with the three grid columns.
void frmCompanyFind::search() {
    ui::BusyCursor busy;
    grid()->setMaxRows(0);
    forms::LoadGridQuery(
        grid(), searchSql(isVendorSide(), m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text()),
        {QStringLiteral("01sCOM_CODE"), QStringLiteral("02sCOM_DESC_E"), QStringLiteral("03sCOM_DESC_C")});
}

void frmCompanyFind::clear() {
    grid()->setMaxRows(0);
    for (QLineEdit* box : m_boxes)
        box->clear();
}

// An empty active code, or a context that is neither an editor nor a party document, only closes
// the dialog; for "CU" or "VE" the code is loaded into the opener if it is a RecordLoader.
void frmCompanyFind::choose() {
    const QString code = activeCode();
    const QString type = context();
    if (!code.isEmpty()) {
        if (isPartyEditor(type)) {
            if (auto* editor = parentAs<forms::RecordLoader>())
                editor->fsb_Find(code);
        } else if (partyDocument(type)) {
            handOverParty(code);
        }
    }
    accept();
}

// The opener must be a PartyTarget, else nothing is handed over. The names are read again from
// COMPANY by code rather than taken from the grid.
void frmCompanyFind::handOverParty(const QString& code) {
    auto* target = parentAs<PartyTarget>();
    if (!target)
        return;
    PartyChoice party;
    party.code = code;
    data::Cursor company = data::RunQuery(
        QStringLiteral("select COM_DESC_E, COM_DESC_C from COMPANY where COM_CODE = ") + data::SqlText(code));
    if (company.eof())
        return; // removed by another copy since it was listed: nothing to choose
    party.nameEnglish = data::FieldValue(company.field(0), u's');
    party.nameChinese = data::FieldValue(company.field(1), u's');
    company.close();
    // Each contact person is appended in the order the query returns them; a company with none is
    // handed over with an empty contact list.
    for (data::Cursor people = data::RunQuery(
             QStringLiteral("select PEO_DESC from PEOPLE where COM_CODE = ") + data::SqlText(code));
         !people.eof(); people.next())
        party.contacts.append(data::FieldValue(people.field(0), u's'));
    target->putParty(party);
}

} // namespace masters
