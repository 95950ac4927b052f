#include "masters/frmCompanyFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/RecordEditor.h"
#include "data/Sql.h"
#include "shell/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

namespace {

const QStringList VendorSide{QStringLiteral("VE"), QStringLiteral("PO"), QStringLiteral("PT"),
                             QStringLiteral("PP"), QStringLiteral("PR")};
const QStringList DocumentTypes{QStringLiteral("QT"), QStringLiteral("SC"), QStringLiteral("ST"),
                                QStringLiteral("SP"), QStringLiteral("SR"), QStringLiteral("PO"),
                                QStringLiteral("PT"), QStringLiteral("PP"), QStringLiteral("PR")};

} // namespace

frmCompanyFind::frmCompanyFind() : data::FinderDialog(DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmCompanyFind"));
    setEscapeCloses(true);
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
    g->setColumnWidthChars(1, 10);
    g->setColumnWidthChars(2, 30);
    g->setColumnWidthChars(3, 20);
    connect(g, &widgets::Grid::enterPressed, this, [this] { choose(); });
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
    placeAndShow();
    search();
}

bool frmCompanyFind::isVendorSide() const {
    return VendorSide.contains(context());
}

QString frmCompanyFind::searchSql(bool vendorSide, const QString& code, const QString& name,
                                  const QString& otherName) {
    QString sql =
        QStringLiteral("select COM_CODE, COM_DESC_E, COM_DESC_C from COMPANY where COM_CODE like %1 "
                       "and COM_TYPE = %2 and COM_ENABLED = '1'")
            .arg(data::SqlLike(code.trimmed(), false, true),
                 vendorSide ? QStringLiteral("'VE'") : QStringLiteral("'CU'"));
    if (!name.trimmed().isEmpty())
        sql += QStringLiteral(" and COM_DESC_E like ") + data::SqlLike(name.trimmed(), false, true);
    if (!otherName.trimmed().isEmpty())
        sql += QStringLiteral(" and COM_DESC_C like ") + data::SqlLike(otherName.trimmed(), false, true);
    return sql;
}

void frmCompanyFind::search() {
    shell::BusyCursor busy;
    data::Cursor rows =
        data::RunQuery(searchSql(isVendorSide(), m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text()));
    QVector<QStringList> texts;
    for (; !rows.eof(); rows.next())
        texts.append({data::FieldValue(rows.field(0), u's'), data::FieldValue(rows.field(1), u's'),
                      data::FieldValue(rows.field(2), u's')});
    grid()->setRows(texts);
}

void frmCompanyFind::clear() {
    grid()->setMaxRows(0);
    for (QLineEdit* box : m_boxes)
        box->clear();
}

void frmCompanyFind::choose() {
    const QString code = activeCode();
    const QString type = context();
    if (!code.isEmpty()) {
        if (type == QLatin1String("CU") || type == QLatin1String("VE")) {
            if (auto* editor = qobject_cast<data::RecordEditor*>(parentForm()))
                editor->fsb_Find(code);
        } else if (DocumentTypes.contains(type)) {
            fillParty(code);
        }
    }
    accept();
}

void frmCompanyFind::fillParty(const QString& code) {
    QWidget* parent = parentForm();
    if (!parent)
        return;
    data::Cursor company =
        data::RunQuery(QStringLiteral("select * from COMPANY where COM_CODE = ") + data::SqlText(code));
    if (!company.eof()) {
        // The code goes first: the caller reacts to a change of party.
        const QList<QPair<const char*, QString>> labels{
            {"lblComCode", code},
            {"lblComDescE", data::FieldValue(company.field(QStringLiteral("COM_DESC_E")), u's')},
            {"lblComDescC", data::FieldValue(company.field(QStringLiteral("COM_DESC_C")), u's')}};
        for (const auto& [name, value] : labels)
            if (auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name)))
                label->setText(value);
    }
    company.close();
    if (auto* attention = parent->findChild<QComboBox*>(QStringLiteral("cmbAttentionTo"))) {
        attention->clear();
        data::Cursor people = data::RunQuery(QStringLiteral("select PEO_DESC from PEOPLE where COM_CODE = ") +
                                             data::SqlText(code));
        for (; !people.eof(); people.next())
            attention->addItem(data::FieldValue(people.field(0), u's'));
        if (attention->count() > 0)
            attention->setCurrentIndex(0);
    }
}

} // namespace masters
