/*
 * A settings window in three tabs: company details, the last code used in each numbering series,
 * and the program language, all read and written as stored parameters through data::GetParam and
 * data::SetParam. The constructor builds the widgets and applies Chinese captions when the program
 * runs in Chinese, then loads the stored values. The SeriesRows table drives the Code Settings
 * tab. Its index matches m_series, m_repair and m_seriesLabels and supplies each row's caption,
 * prefix, lengths and parameter id. save() checks every series length, then writes all values in
 * one transaction and switches the running program's language.
 */
#include "config/frmConfig.h"

#include "data/CodeNumbering.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocType.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace config {

namespace {

using documents::DocType;

// One row of the Code Settings tab: a document type's series, named and stored as the type is,
// or another series with its own names and SYS_PARAM row. The V.I.P. box lets six characters
// be typed although five are required: Save catches it.
struct SeriesRow {
    // Object name given to the row's line edit.
    const char* box;
    // When set, the caption and parameter id come from the document type, and so does the prefix
    // unless one is given. Rows without a type rely on english, chinese and sysId.
    std::optional<DocType> type;
    const char* prefix; // shown beside the box; nullptr: the type's code
    // The most characters the box accepts; requiredLength is the exact trimmed length Save
    // demands.
    int maxLength;
    int requiredLength;
    const char* english = nullptr;
    const char* chinese = nullptr;
    const char* sysId = nullptr;
};

// Rows in the tab's order from top to bottom. The array's size is frmConfig::SeriesCount, so a new
// row needs that count raised too. An empty prefix shows nothing beside the box, whereas nullptr
// shows the type's code; the purchase-list row overrides its type's code with "PL".
const SeriesRow SeriesRows[frmConfig::SeriesCount] = {
    {"txtCustomer", std::nullopt, "C", 5, 5, "Customer", "客戶", "CU_CODE"},
    {"txtQuotation", DocType::QT, nullptr, 6, 6},
    {"txtSalesContract", DocType::SC, nullptr, 6, 6},
    {"txtSalesTransaction", DocType::ST, nullptr, 6, 6},
    {"txtSalesPayment", DocType::SP, nullptr, 6, 6},
    {"txtVendor", std::nullopt, "V", 5, 5, "Vendor", "商戶", "VE_CODE"},
    {"txtPurchaseList", DocType::PO, "PL", 6, 6},
    {"txtPurchaseTransaction", DocType::PT, nullptr, 6, 6},
    {"txtPurchasePayment", DocType::PP, nullptr, 6, 6},
    {"txtProduct", std::nullopt, "", 6, 6, "Product ", "貨品", "PRODUCT_CODE"},
    {"txtVip", std::nullopt, "", 6, 5, "V.I.P.", "貴賓會員", "VIP_CODE"},
};

// A typed row takes the document type's own name in the chosen language, so the caption matches
// what the rest of the program calls that document.
QString captionOf(const SeriesRow& row, bool chinese) {
    if (row.type)
        return documents::name(*row.type, chinese);
    return QString::fromUtf8(chinese ? row.chinese : row.english);
}

QString prefixOf(const SeriesRow& row) {
    return row.prefix ? QString::fromLatin1(row.prefix) : documents::code(*row.type);
}

// A typed row stores its last code under the id its document type defines; other rows use their
// own sysId.
QString sysIdOf(const SeriesRow& row) {
    return row.type ? documents::sysId(*row.type) : QString::fromLatin1(row.sysId);
}

// Same order as the company line edits in loadValues and save: name, three address lines,
// telephone, fax.
const char* const CompanyParams[] = {"CORP_NAME",  "CORP_ADDR1", "CORP_ADDR2",
                                     "CORP_ADDR3", "CORP_TEL",   "CORP_FAX"};

} // namespace

frmConfig::frmConfig(QWidget* parent) : ui::ChildWindow(parent) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("System Configuration"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    buildForm();
    widgets::guardTextInput(this);
    // Captions are chosen once, here; a language change saved later does not relabel this window.
    if (data::program().isChinese())
        applyChineseCaptions();
    m_tabs->setCurrentIndex(0);
    // Loaded last, after every box exists, because loading may widen a box's limit to show a
    // stored value whole.
    loadValues();
}

void frmConfig::buildForm() {
    m_closeItem = addFileMenu(QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    setClosesOnEscape(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    // Three tabs side by side in the designed width, never behind scroll arrows.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));

    // Company Information
    auto* company = new QWidget;
    company->setObjectName(QStringLiteral("tab_company"));
    m_corpName = widgets::namedLineEdit(company, QStringLiteral("txtCorpName"));
    for (int i = 0; i < 3; ++i)
        m_addr[i] = widgets::namedLineEdit(company, QStringLiteral("txtAddr%1").arg(i + 1));
    m_tel = widgets::namedLineEdit(company, QStringLiteral("txtTel"));
    m_fax = widgets::namedLineEdit(company, QStringLiteral("txtFax"));
    m_companyLabels[0] =
        widgets::namedLabel(company, QStringLiteral("lbl2_corp_name"), QStringLiteral("Company Name"));
    m_companyLabels[1] =
        widgets::namedLabel(company, QStringLiteral("lbl2_address"), QStringLiteral("Address"));
    m_companyLabels[2] =
        widgets::namedLabel(company, QStringLiteral("lbl2_tel"), QStringLiteral("Telephone"));
    m_companyLabels[3] = widgets::namedLabel(company, QStringLiteral("lbl2_fax"), QStringLiteral("Fax"));
    for (QLabel* label : m_companyLabels)
        widgets::setBold(label, true);
    auto* companyGrid = new QGridLayout(company);
    companyGrid->addWidget(m_companyLabels[0], 0, 0);
    companyGrid->addWidget(m_corpName, 0, 1);
    companyGrid->addWidget(m_companyLabels[1], 1, 0);
    // The three address boxes fill rows 1–3 beside the single Address label. Telephone and Fax
    // follow in rows 4 and 5, and row 6 takes the spare height.
    for (int i = 0; i < 3; ++i)
        companyGrid->addWidget(m_addr[i], 1 + i, 1);
    companyGrid->addWidget(m_companyLabels[2], 4, 0);
    companyGrid->addWidget(m_tel, 4, 1);
    companyGrid->addWidget(m_companyLabels[3], 5, 0);
    companyGrid->addWidget(m_fax, 5, 1);
    companyGrid->setRowStretch(6, 1);
    m_tabs->addTab(company, QStringLiteral("Company Information"));

    // Code Settings
    auto* codes = new QWidget;
    codes->setObjectName(QStringLiteral("tab_codes"));
    m_lastCodes = new QGroupBox(QStringLiteral("Last Codes"), codes);
    m_lastCodes->setObjectName(QStringLiteral("fra2_last_codes"));
    auto* codeGrid = new QGridLayout(m_lastCodes);
    codeGrid->setVerticalSpacing(2);
    for (int i = 0; i < SeriesCount; ++i) {
        const SeriesRow& row = SeriesRows[i];
        m_seriesLabels[i] = widgets::namedLabel(m_lastCodes, QStringLiteral("lbl2_code_%1").arg(i),
                                                captionOf(row, false));
        QLabel* prefix = widgets::namedLabel(m_lastCodes, QStringLiteral("lbl2_prefix_%1").arg(i),
                                             prefixOf(row));
        m_series[i] = widgets::namedLineEdit(m_lastCodes, QString::fromLatin1(row.box));
        // The limit comes from the table, so the V.I.P. box accepts one character more than Save
        // allows.
        m_series[i]->setMaxLength(row.maxLength);
        m_series[i]->setMaximumWidth(90);
        m_repair[i] = new QPushButton(QStringLiteral("Correct"), m_lastCodes);
        m_repair[i]->setObjectName(QStringLiteral("cmdRepair_%1").arg(i));
        // i is captured by value, so each Correct button repairs its own row.
        connect(m_repair[i], &QPushButton::clicked, this, [this, i] { repair(i); });
        codeGrid->addWidget(m_seriesLabels[i], i, 0);
        codeGrid->addWidget(prefix, i, 1, Qt::AlignRight);
        codeGrid->addWidget(m_series[i], i, 2);
        codeGrid->addWidget(m_repair[i], i, 3);
    }
    codeGrid->setColumnStretch(0, 1);
    auto* codesLayout = new QVBoxLayout(codes);
    codesLayout->addWidget(m_lastCodes);
    codesLayout->addStretch();
    m_tabs->addTab(codes, QStringLiteral("Code Settings"));

    // Advanced Settings
    auto* advanced = new QWidget;
    advanced->setObjectName(QStringLiteral("tab_advanced"));
    m_language = new QGroupBox(QStringLiteral("Language"), advanced);
    m_language->setObjectName(QStringLiteral("fra2_language"));
    auto* languageLayout = new QVBoxLayout(m_language);
    static const char* const languages[] = {"English", "Chinese"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is English and 1 is Chinese; loadValues and save rely on that order.
        m_optLang[i] = new QRadioButton(QString::fromLatin1(languages[i]), m_language);
        m_optLang[i]->setObjectName(QStringLiteral("optLang_%1").arg(i));
        languageLayout->addWidget(m_optLang[i]);
    }
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(m_language);
    advancedLayout->addStretch();
    m_tabs->addTab(advanced, QStringLiteral("Advanced Settings"));

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Called through a lambda because save() returns a result the click does not use.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &frmConfig::closeWindow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
}

void frmConfig::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("系統設定"));
    m_tabs->setTabText(0, QStringLiteral("公司資料"));
    m_tabs->setTabText(1, QStringLiteral("編號設定"));
    m_tabs->setTabText(2, QStringLiteral("進階設定"));
    static const char* const companyCaptions[] = {"公司名稱", "地址", "電話", "傳真"};
    for (int i = 0; i < 4; ++i) {
        m_companyLabels[i]->setText(QString::fromUtf8(companyCaptions[i]));
        // The Chinese captions are plain, whereas buildForm makes the English ones bold.
        widgets::setBold(m_companyLabels[i], false);
    }
    m_lastCodes->setTitle(QStringLiteral("最後編號"));
    for (int i = 0; i < SeriesCount; ++i) {
        m_seriesLabels[i]->setText(captionOf(SeriesRows[i], true));
        m_repair[i]->setText(QStringLiteral("修正"));
    }
    m_language->setTitle(QStringLiteral("語言"));
    m_optLang[0]->setText(QStringLiteral("英文"));
    m_optLang[1]->setText(QStringLiteral("中文"));
    m_save->setText(QStringLiteral("儲存"));
    m_close->setText(QStringLiteral("關閉"));
    fileMenu()->setTitle(QStringLiteral("檔案(&F)"));
    m_closeItem->setText(QStringLiteral("離開"));
}

void frmConfig::loadValues() {
    QLineEdit* const company[] = {m_corpName, m_addr[0], m_addr[1], m_addr[2], m_tel, m_fax};
    // The loop count 6 matches both arrays, which are in the same order.
    for (int i = 0; i < 6; ++i)
        company[i]->setText(data::GetParam(QString::fromLatin1(CompanyParams[i])));
    for (int i = 0; i < SeriesCount; ++i) {
        const QString stored = data::GetParam(sysIdOf(SeriesRows[i]));
        // A value longer than the box allows is shown whole rather than cut: Save then refuses
        // its length instead of storing a shortened number.
        if (widgets::characterCount(stored) > widgets::textLimit(m_series[i]))
            widgets::setTextLimit(m_series[i], int(widgets::characterCount(stored)));
        m_series[i]->setText(stored);
    }
    // Only "ENGLISH" selects English here, even though the program treats every value other
    // than "CHINESE" as English.
    const bool english = data::GetParam(QStringLiteral("LANGUAGE")) == QLatin1String("ENGLISH");
    // Any other stored text, an empty one included, checks the Chinese option.
    m_optLang[english ? 0 : 1]->setChecked(true);
}

QList<QMenu*> frmConfig::ownMenus() const {
    return {fileMenu()};
}

QLineEdit* frmConfig::seriesBox(int index) const {
    // Returns nullptr for an index outside 0 to SeriesCount - 1.
    return index >= 0 && index < SeriesCount ? m_series[index] : nullptr;
}

// Replaces the box's text with the code data::RecomputeSeries derives and marks the box red;
// nothing is stored until Save. An index out of range, or a parameter id without a known series,
// changes nothing.
void frmConfig::repair(int index) {
    if (index < 0 || index >= SeriesCount)
        return;
    const std::optional<data::CodeSeries> series =
        data::seriesFor(sysIdOf(SeriesRows[index]));
    if (!series)
        return;
    m_series[index]->setText(data::RecomputeSeries(*series));
    QPalette palette = m_series[index]->palette();
    palette.setColor(QPalette::Base, Qt::red);
    // The red base marks the box whose value Correct replaced, setting it apart from typed ones.
    m_series[index]->setPalette(palette);
}

bool frmConfig::save() {
    for (int i = 0; i < SeriesCount; ++i) {
        // The trimmed text must have exactly requiredLength characters, so shorter and longer
        // values both fail. A six-character V.I.P. code, which its box accepts, is refused. The
        // first failing row stops the check and the Code Settings tab is brought to the front.
        if (m_series[i]->text().trimmed().size() != SeriesRows[i].requiredLength) {
            ui::prompt().ok(ui::messages().MsgWrongCodeLength);
            m_tabs->setCurrentIndex(1);
            return false;
        }
    }

    // Every value is gathered before the transaction begins, so the writes run in one loop that
    // can stop at the first failure.
    QList<QPair<QString, QString>> values;
    const QLineEdit* const company[] = {m_corpName, m_addr[0], m_addr[1], m_addr[2], m_tel, m_fax};
    for (int i = 0; i < 6; ++i)
        values.append({QString::fromLatin1(CompanyParams[i]), company[i]->text().trimmed()});
    for (int i = 0; i < SeriesCount; ++i)
        values.append({sysIdOf(SeriesRows[i]), m_series[i]->text().trimmed()});
    // Decided by the English option alone: if it is not checked, CHINESE is saved.
    const QString language =
        m_optLang[0]->isChecked() ? QStringLiteral("ENGLISH") : QStringLiteral("CHINESE");
    values.append({QStringLiteral("LANGUAGE"), language});

    // All or nothing: a value that cannot be stored (a refused statement, a missing row) must
    // not leave the others half-saved behind a success message.
    bool ok = data::BeginTrans();
    if (ok) {
        for (int i = 0; ok && i < values.size(); ++i)
            ok = data::SetParam(values[i].first, values[i].second);
        if (ok)
            ok = data::CommitTrans();
        // A failed commit also leads to a rollback.
        if (!ok)
            data::RollbackTrans();
    }
    // A failed BeginTrans also arrives here, without a rollback, since no transaction was begun.
    if (!ok) {
        // When reportLastFileFault has already shown a file fault, the generic save-failed message
        // is not added, so the user sees one message.
        if (!ui::reportLastFileFault())
            ui::prompt().ok(ui::messages().MsgSaveFailed);
        return false;
    }

    // The main window and the panel switch at once; this window keeps its captions until it
    // is opened again.
    data::program().Language = language;
    // Emitted after Language is updated, so receivers read the new value.
    emit languageChanged();
    // Runs after the new language is set and before the success message is taken from
    // ui::messages().
    ui::fsb_Message();
    ui::prompt().ok(ui::messages().MsgSaveOk);
    return true;
}

} // namespace config
