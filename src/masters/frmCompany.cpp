/*
 * Edits one customer or vendor on the record-editor base. A single form serves both kinds, told
 * apart by the VE or CU text in a hidden type label that is stored as COM_TYPE. A declaration
 * pairs each control with its column and role, and this class adds the new-record defaults, the
 * save check, and the contact rows held in PEOPLE under the company code. deleteContacts removes
 * those rows by code, writeChildRows inserts the grid's rows numbered in PEO_SEQ_NO, and
 * loadChildRows refills the grid. The proposed code, the Chinese captions and the finder all read
 * the type label.
 */
#include "masters/frmCompany.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/GridBinding.h"
#include "forms/RecordBinding.h"
#include "masters/frmCompanyFind.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"
#include "widgets/TextInput.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace masters {

namespace {

// Each spec gives a grid column, a type letter and a PEOPLE column, in the order of the five grid
// columns: 03sPEO_TEL1 fills column 3, Direct Line, as text.
const QStringList ContactSpecs{QStringLiteral("01sPEO_DESC"), QStringLiteral("02sPEO_TITLE"),
                               QStringLiteral("03sPEO_TEL1"), QStringLiteral("04sPEO_TEL2"),
                               QStringLiteral("05sPEO_EMAIL")};
// Every contact cell takes at most 60 characters.
constexpr int ContactTextLimit = 60;

// The record's controls in the order they are loaded and written.
forms::EditorDeclaration companyDeclaration(bool vendor) {
    using forms::FieldRole;
    // The vendor flag changes only the key's captions. The entries for lblComType and chkEnabled
    // write the hidden type and the Enabled box with the record, and the last entry carries only a
    // caption.
    return forms::EditorDeclaration({
        {"lblComCode", "sCOM_CODE", FieldRole::Key, "lbl2_company_code", vendor ? "Vendor ID" : "Customer ID",
         vendor ? "商戶編號" : "客戶編號"},
        {"txt_fd_0", "sCOM_DESC_E", FieldRole::Field, "lbl2_company_name_e", "Name of Company", "名稱(英)"},
        {"txt_fd_1", "sCOM_DESC_C", FieldRole::Field, "lbl2_company_name_c",
         "Name of Company (Other Language)", "名稱(中)"},
        {"txt_fd_2", "sCOM_ADDR1", FieldRole::Field, "lbl2_address", "Address", "地址"},
        {"txt_fd_3", "sCOM_ADDR2", FieldRole::Field, {}, {}, {}},
        {"txt_fd_4", "sCOM_ADDR3", FieldRole::Field, {}, {}, {}},
        {"txt_fd_5", "sCOM_TEL", FieldRole::Field, "lbl2_telephone", "Telephone", "電話"},
        {"txt_fd_6", "sCOM_FAX", FieldRole::Field, "lbl2_fax", "Fax", "傳真"},
        {"txt_fd_7", "sCOM_WEBSITE", FieldRole::Field, "lbl2_web_site", "Web Site", "網址"},
        {"txt_fd_8", "sCOM_REMARK", FieldRole::Field, "lbl2_remarks", "Remarks", "附注"},
        {"lblComType", "sCOM_TYPE", FieldRole::Field, {}, {}, {}},
        {"chkEnabled", "bCOM_ENABLED", FieldRole::Field, {}, {}, {}},
        {"lbl_stamp", "nCOM_STAMP", FieldRole::Stamp, {}, {}, {}},
        {{}, {}, FieldRole::Caption, "lbl2_contacts", "Contact Persons", "接洽人"},
    });
}

} // namespace

frmCompany::frmCompany(const QString& type, QWidget* parent) : forms::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmCompany"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    // Any type other than VE, an empty one included, makes a customer window.
    const bool vendor = type == QLatin1String("VE");
    setWindowTitle(vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer"));
    const forms::EditorDeclaration declaration = companyDeclaration(vendor);
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    // The type is set before startNewRecord because the code proposed for a new record is chosen
    // by this type.
    m_type->setText(vendor ? QStringLiteral("VE") : QStringLiteral("CU"));
    startNewRecord();
    // Runs after the type is set, since the Chinese title is chosen by it.
    if (data::program().isChinese())
        applyChineseCaptions();
}

void frmCompany::buildForm(const forms::EditorDeclaration& d) {
    m_code = widgets::displayLabel(this, QStringLiteral("lblComCode"));
    m_code->setMinimumWidth(90);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("lblComType"));
    m_type->setVisible(false);

    // The object names txt_fd_0 to txt_fd_7, with txt_fd_8 for the remarks, repeat the names used
    // in the declaration.
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        watch(m_fields[i]);
    }
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QStringLiteral("txt_fd_8"));
    m_remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    watch(m_remarks);

    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setObjectName(QStringLiteral("chkEnabled"));
    watch(m_enabled);
    toolBar()->addSeparator();
    toolBar()->addWidget(m_enabled);

    // Columns 1 to 3 are shared by the wide fields; telephone and fax split row 6.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_company_code")), 0, 0);
    form->addWidget(m_code, 0, 1, Qt::AlignLeft);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_company_name_e")), 1, 0);
    form->addWidget(m_fields[0], 1, 1, 1, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_company_name_c")), 2, 0);
    form->addWidget(m_fields[1], 2, 1, 1, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_address")), 3, 0);
    form->addWidget(m_fields[2], 3, 1, 1, 3);
    form->addWidget(m_fields[3], 4, 1, 1, 3);
    form->addWidget(m_fields[4], 5, 1, 1, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_telephone")), 6, 0);
    form->addWidget(m_fields[5], 6, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_fax")), 6, 2);
    form->addWidget(m_fields[6], 6, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_web_site")), 7, 0);
    form->addWidget(m_fields[7], 7, 1, 1, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_remarks")), 8, 0, Qt::AlignTop);
    form->addWidget(m_remarks, 8, 1, 1, 3);
    // The remarks row takes the spare height, and the form and contacts share the body three to
    // two.
    form->setRowStretch(8, 1);
    bodyLayout()->addLayout(form, 3);

    m_contacts = new widgets::Grid(this);
    m_contacts->setObjectName(QStringLiteral("grdItem"));
    m_contacts->setMaxCols(5);
    static const char* const headers[] = {"Name", "Title", "Direct Line", "Mobile", "Email"};
    static const double widths[] = {18, 12, 12, 12, 22};
    for (int c = 1; c <= 5; ++c) {
        m_contacts->setColumnHeader(c, QString::fromLatin1(headers[c - 1]));
        m_contacts->setColumnText(c, ContactTextLimit);
        m_contacts->setColWidthChars(c, widths[c - 1]);
    }
    watch(m_contacts);

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("cmdItem_0"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("cmdItem_1"));
    m_contacts->setAppendButton(m_add);
    // The record is marked changed after each add or remove, so a change to the contact rows alone
    // still counts as an edit.
    connect(m_add, &QPushButton::clicked, this, [this] {
        forms::AddRemoveRow(0, m_contacts);
        markChanged();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        forms::AddRemoveRow(1, m_contacts);
        markChanged();
    });

    auto* contactsRow = new QHBoxLayout;
    contactsRow->addWidget(m_contacts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    contactsRow->addLayout(buttons);
    bodyLayout()->addWidget(d.makeLabel(this, QStringLiteral("lbl2_contacts")));
    bodyLayout()->addLayout(contactsRow, 2);
}

void frmCompany::applyChineseCaptions() {
    const bool vendor = companyType() == QLatin1String("VE");
    setWindowTitle(vendor ? QStringLiteral("商戶") : QStringLiteral("客戶"));
    applyChineseCommandCaptions();
    declaration().applyCaptions(this, true);
    m_enabled->setText(QStringLiteral("應用中"));
    m_add->setText(QStringLiteral("加進"));
    m_remove->setText(QStringLiteral("移除"));
    static const char* const headers[] = {"名稱", "職位", "直線", "手提電話", "電郵地址"};
    for (int c = 1; c <= 5; ++c)
        m_contacts->setColumnHeader(c, QString::fromUtf8(headers[c - 1]));
}

QString frmCompany::companyType() const {
    return m_type->text();
}

std::optional<data::CodeSeries> frmCompany::series() const {
    return data::seriesForType(companyType());
}

// A type with a code series gets a proposed code; any other type leaves the code empty, which
// validateSave then refuses.
void frmCompany::clearRecord() {
    const std::optional<data::CodeSeries> s = series();
    m_code->setText(s ? data::ProposeCode(*s) : QString());
    m_enabled->setChecked(true);
    for (QLineEdit* f : m_fields)
        f->clear();
    m_remarks->clear();
    m_contacts->setMaxRows(0);
}

bool frmCompany::validateSave() {
    if (code().isEmpty()) {
        ui::prompt().ok(ui::messages().MsgCallHelp);
        return false;
    }
    return true;
}

bool frmCompany::deleteContacts() {
    // A company without contacts has none to delete: that is no failure. A refused statement is.
    return data::program().Db->execute(forms::DeleteRowsSql(
               QStringLiteral("PEOPLE"), {QStringLiteral("COM_CODE")}, {data::SqlText(code())})) >= 0;
}

bool frmCompany::writeChildRows() {
    return forms::InsertGridRows(m_contacts, QStringLiteral("PEOPLE"), ContactSpecs,
                                 {QStringLiteral("COM_CODE")}, {data::SqlText(code())},
                                 QStringLiteral("PEO_SEQ_NO"));
}

// The grid is emptied first so a failed load shows no contacts from the previous record.
bool frmCompany::loadChildRows(const QString& code) {
    m_contacts->setMaxRows(0);
    // "=" rather than a pattern without wildcards: the key's index then finds the rows.
    return forms::LoadGridWhere(m_contacts, QStringLiteral("PEOPLE"), ContactSpecs,
                                {data::SqlExact(QStringLiteral("COM_CODE"), code)},
                                QStringLiteral("PEO_SEQ_NO"));
}

// Only a refused header delete looks for references, and PEOPLE is excluded from that search. When
// no reference is found, or another step failed, the base message is shown.
void frmCompany::reportFailedDelete(const forms::DeleteFailure& failure) {
    // The contacts go with the company; documents and payments keep it.
    const QString usedBy = failure.step == forms::DeleteStep::Header
                               ? ui::stillUsedBy(table(), code(), {QStringLiteral("PEOPLE")})
                               : QString();
    if (usedBy.isEmpty())
        RecordEditor::reportFailedDelete(failure);
    else
        ui::prompt().ok(ui::withLine(ui::messages().MsgDeleteFailed, usedBy));
}

// The finder lists companies of this window's type and hands the chosen code back to this window.
void frmCompany::openFinder() {
    frmCompanyFind finder(companyType());
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

} // namespace masters
