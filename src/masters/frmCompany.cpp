#include "masters/frmCompany.h"

#include "data/Convert.h"
#include "data/GridBinding.h"
#include "data/ProgramValues.h"
#include "data/RecordBinding.h"
#include "masters/frmCompanyFind.h"
#include "shell/Messages.h"
#include "shell/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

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

const QStringList ContactSpecs{QStringLiteral("01sPEO_DESC"), QStringLiteral("02sPEO_TITLE"),
                               QStringLiteral("03sPEO_TEL1"), QStringLiteral("04sPEO_TEL2"),
                               QStringLiteral("05sPEO_EMAIL")};
constexpr int ContactTextLimit = 60;

} // namespace

frmCompany::frmCompany(QWidget* parent) : data::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmCompany"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    const bool vendor = data::program().CurrentType == QLatin1String("VE");
    setWindowTitle(vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer"));
    buildForm();
    m_type->setText(vendor ? QStringLiteral("VE") : QStringLiteral("CU"));
    if (vendor)
        findChild<QLabel*>(QStringLiteral("lbl2_company_code"))->setText(QStringLiteral("Vendor ID"));
    startNewRecord();
    if (data::program().isChinese())
        applyChineseCaptions();
}

void frmCompany::buildForm() {
    m_code = widgets::displayLabel(this, QStringLiteral("lblComCode"));
    m_code->setMinimumWidth(90);
    data::setControlTag(m_code, QStringLiteral("sCOM_CODE"));
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("lblComType"));
    m_type->setVisible(false);
    data::setControlTag(m_type, QStringLiteral("sCOM_TYPE"));
    data::setControlTag(stampLabel(), QStringLiteral("nCOM_STAMP"));

    static const char* const columns[] = {"COM_DESC_E", "COM_DESC_C", "COM_ADDR1", "COM_ADDR2",
                                          "COM_ADDR3",  "COM_TEL",    "COM_FAX",   "COM_WEBSITE"};
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        data::setControlTag(m_fields[i], QLatin1Char('s') + QString::fromLatin1(columns[i]));
        watch(m_fields[i]);
    }
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QStringLiteral("txt_fd_8"));
    m_remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    data::setControlTag(m_remarks, QStringLiteral("sCOM_REMARK"));
    watch(m_remarks);

    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setObjectName(QStringLiteral("chkEnabled"));
    data::setControlTag(m_enabled, QStringLiteral("bCOM_ENABLED"));
    watch(m_enabled);
    toolBar()->addSeparator();
    toolBar()->addWidget(m_enabled);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_company_code"), QStringLiteral("Customer ID")), 0, 0);
    form->addWidget(m_code, 0, 1, Qt::AlignLeft);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_company_name_e"), QStringLiteral("Name of Company")),
        1, 0);
    form->addWidget(m_fields[0], 1, 1, 1, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_company_name_c"),
                                        QStringLiteral("Name of Company (Other Language)")),
                    2, 0);
    form->addWidget(m_fields[1], 2, 1, 1, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_address"), QStringLiteral("Address")), 3,
                    0);
    form->addWidget(m_fields[2], 3, 1, 1, 3);
    form->addWidget(m_fields[3], 4, 1, 1, 3);
    form->addWidget(m_fields[4], 5, 1, 1, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_telephone"), QStringLiteral("Telephone")),
                    6, 0);
    form->addWidget(m_fields[5], 6, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_fax"), QStringLiteral("Fax")), 6, 2);
    form->addWidget(m_fields[6], 6, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_web_site"), QStringLiteral("Web Site")), 7,
                    0);
    form->addWidget(m_fields[7], 7, 1, 1, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_remarks"), QStringLiteral("Remarks")), 8,
                    0, Qt::AlignTop);
    form->addWidget(m_remarks, 8, 1, 1, 3);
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
        m_contacts->setColumnWidthChars(c, widths[c - 1]);
    }
    watch(m_contacts);

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("cmdItem_0"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("cmdItem_1"));
    connect(m_add, &QPushButton::clicked, this, [this] {
        data::AddRemoveRow(0, m_contacts);
        markChanged();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        data::AddRemoveRow(1, m_contacts);
        markChanged();
    });

    auto* contactsRow = new QHBoxLayout;
    contactsRow->addWidget(m_contacts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    contactsRow->addLayout(buttons);
    bodyLayout()->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_contacts"), QStringLiteral("Contact Persons")));
    bodyLayout()->addLayout(contactsRow, 2);
}

void frmCompany::applyChineseCaptions() {
    const bool vendor = companyType() == QLatin1String("VE");
    setWindowTitle(vendor ? QStringLiteral("商戶") : QStringLiteral("客戶"));
    applyChineseCommandCaptions();
    const QList<QPair<const char*, QString>> labels{
        {"lbl2_company_code", vendor ? QStringLiteral("商戶編號") : QStringLiteral("客戶編號")},
        {"lbl2_company_name_e", QStringLiteral("名稱(英)")},
        {"lbl2_company_name_c", QStringLiteral("名稱(中)")},
        {"lbl2_address", QStringLiteral("地址")},
        {"lbl2_telephone", QStringLiteral("電話")},
        {"lbl2_fax", QStringLiteral("傳真")},
        {"lbl2_web_site", QStringLiteral("網址")},
        {"lbl2_remarks", QStringLiteral("附注")},
        {"lbl2_contacts", QStringLiteral("接洽人")},
    };
    for (const auto& [name, text] : labels)
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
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

data::ControlList frmCompany::keyControls() const {
    return {m_code};
}

data::ControlList frmCompany::fieldControls() const {
    data::ControlList fields;
    for (QLineEdit* f : m_fields)
        fields << f;
    fields << m_remarks << m_type << m_enabled << stampLabel();
    return fields;
}

std::optional<data::CodeSeries> frmCompany::series() const {
    return data::seriesForType(companyType());
}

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
        shell::prompt().ok(shell::messages().MsgCallHelp);
        return false;
    }
    return true;
}

bool frmCompany::deleteChildRows() {
    // A company without contacts has none to delete: that is no failure.
    data::DeleteRows(QStringLiteral("PEOPLE"), {QStringLiteral("COM_CODE")}, {data::SqlText(code())});
    return true;
}

bool frmCompany::writeChildRows() {
    return data::InsertGridRows(m_contacts, QStringLiteral("PEOPLE"), ContactSpecs,
                                {QStringLiteral("COM_CODE")}, {data::SqlText(code())},
                                QStringLiteral("PEO_SEQ_NO"));
}

void frmCompany::loadChildRows(const QString& code) {
    m_contacts->setMaxRows(0);
    data::LoadGrid(m_contacts, QStringLiteral("PEOPLE"), ContactSpecs, {QStringLiteral("COM_CODE")},
                   {data::SqlLike(code, false, false)}, QStringLiteral("PEO_SEQ_NO"));
}

void frmCompany::openFinder() {
    // CurrentType still holds this editor's type: the finder lists this side only.
    data::program().CurrentType = companyType();
    frmCompanyFind finder;
    finder.fsbSetParentForm(this);
    data::ShowFinder(finder);
}

} // namespace masters
