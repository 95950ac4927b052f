/*
 * Builds the parameter screen of the sales and purchase reports and moves values between its
 * controls and ReportParameters. The constructor creates four hidden panels and then shows only
 * the one the report's registry entry names. The panels are a month and year, a period with a
 * by-party or by-product choice, a period with category, top or least and count, and a second
 * month and year. m_lists keeps what forReport() produced, including the category lists.
 * parameters() copies it and overwrites each field from the controls, and showParameters() does
 * the reverse. Monthly statement reports get an extra button that writes one PDF per party through
 * ReportRegistry behind a cancellable progress dialog.
 */
#include "reports/frmRpt01.h"

#include "data/ProgramValues.h"
#include "forms/GridBinding.h"
#include "reports/ReportRegistry.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// A line edit named for lookup by findChild and limited to length characters: 4 for the years, 10
// for the dates and the count.
QLineEdit* box(QWidget* parent, const char* name, int length) {
    QLineEdit* b = widgets::namedLineEdit(parent, QString::fromLatin1(name));
    widgets::setTextLimit(b, length);
    return b;
}

QComboBox* pickList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // Its items arrive after the layout first measured it; the longest must still show whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    return c;
}

// The text is read as UTF-8, so Chinese literals can be passed as well as English ones.
QLabel* caption(QWidget* parent, const char* name, const char* text) {
    return widgets::namedLabel(parent, QString::fromLatin1(name), QString::fromUtf8(text));
}

// Clears first so a refill replaces rather than appends; an index of -1 leaves nothing selected.
void fill(QComboBox* combo, const QStringList& items, int index) {
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index);
}

} // namespace

frmRpt01::frmRpt01(const QString& reportId, QWidget* parent) : ReportScreen(reportId, "frmRpt01", parent) {
    const QString id = this->reportId();
    // The wording depends on the id's prefix; ReportScreen upper-cased the id, so an id given in
    // lower case matches too.
    const bool vendor = id.startsWith(QLatin1String("VENDOR")) || id.startsWith(QLatin1String("PURCHASE"));
    QGridLayout* g = nullptr;

    // makePanel points g at each new panel's grid, so every block below fills the panel just made.
    QWidget* list1 = makePanel(this, "pnlList1", &g);
    m_monthL1 = pickList(list1, "cmbMonthL1");
    forms::FillMonths(m_monthL1);
    m_yearL1 = box(list1, "txtYearL1", 4);
    g->addWidget(caption(list1, "lbl2_month1", "Month:"), 0, 0);
    g->addWidget(m_monthL1, 0, 1);
    g->addWidget(caption(list1, "lbl2_year1", "Year:"), 1, 0);
    g->addWidget(m_yearL1, 1, 1);

    QWidget* list2 = makePanel(this, "pnlList2", &g);
    // The group makes the two radio buttons exclusive; their group ids 0 and 1 match the array
    // index.
    auto* group2 = new QButtonGroup(list2);
    m_optL2[0] =
        new QRadioButton(vendor ? QStringLiteral("By Vendor") : QStringLiteral("By Customer"), list2);
    m_optL2[1] = new QRadioButton(QStringLiteral("By Product"), list2);
    for (int i = 0; i < 2; ++i) {
        m_optL2[i]->setObjectName(QStringLiteral("optL2_%1").arg(i));
        group2->addButton(m_optL2[i], i);
    }
    m_optL2[0]->setChecked(true);
    m_fromL2 = box(list2, "txtDateFromL2", 10);
    m_toL2 = box(list2, "txtDateToL2", 10);
    g->addWidget(m_optL2[0], 0, 0, 1, 2);
    g->addWidget(m_optL2[1], 0, 2, 1, 2);
    g->addWidget(caption(list2, "lbl2_date_from2", "Date From:"), 1, 0);
    g->addWidget(m_fromL2, 1, 1);
    g->addWidget(caption(list2, "lbl2_date_to2", "Date To:"), 1, 2);
    g->addWidget(m_toL2, 1, 3);

    QWidget* list5 = makePanel(this, "pnlList5", &g);
    m_fromL5 = box(list5, "txtDateFromL5", 10);
    m_toL5 = box(list5, "txtDateToL5", 10);
    m_catL5 = pickList(list5, "cmbCatDescL5");
    // The hidden list holds the category codes in the same order as the combo's descriptions, so
    // one index selects both.
    m_catCodeL5 = new QListWidget(list5);
    m_catCodeL5->setObjectName(QStringLiteral("lstCatCodeL5"));
    m_catCodeL5->hide();
    auto* group5 = new QButtonGroup(list5);
    m_optL5[0] = new QRadioButton(QStringLiteral("Top"), list5);
    m_optL5[1] = new QRadioButton(QStringLiteral("Least"), list5);
    for (int i = 0; i < 2; ++i) {
        m_optL5[i]->setObjectName(QStringLiteral("optL5_%1").arg(i));
        group5->addButton(m_optL5[i], i);
    }
    m_optL5[0]->setChecked(true);
    m_countL5 = box(list5, "txtCountL5", 10);
    m_soldPurchased = caption(list5, "lbl2SoldPurchased", vendor ? "Products Purchased" : "Products Sold");
    g->addWidget(caption(list5, "lbl2_date_from5", "Date From:"), 0, 0);
    g->addWidget(m_fromL5, 0, 1);
    g->addWidget(caption(list5, "lbl2_to5", "To:"), 0, 2);
    g->addWidget(m_toL5, 0, 3);
    g->addWidget(caption(list5, "lbl2_category5", "Category:"), 1, 0);
    g->addWidget(m_catL5, 1, 1, 1, 3);
    auto* topLeast = new QHBoxLayout;
    topLeast->addWidget(m_optL5[0]);
    topLeast->addWidget(m_optL5[1]);
    topLeast->addWidget(m_countL5);
    topLeast->addWidget(m_soldPurchased);
    // The top or least choice, the count and the caption share row 2 across all four grid columns.
    g->addLayout(topLeast, 2, 0, 1, 4);

    QWidget* list8 = makePanel(this, "pnlList8", &g);
    m_monthL8 = pickList(list8, "cmbMonthL8");
    forms::FillMonths(m_monthL8);
    m_yearL8 = box(list8, "txtYearL8", 4);
    g->addWidget(caption(list8, "lbl2_month8", "Month:"), 0, 0);
    g->addWidget(m_monthL8, 0, 1);
    g->addWidget(caption(list8, "lbl2_year8", "Year:"), 1, 0);
    g->addWidget(m_yearL8, 1, 1);

    // All four panels go into the middle column, all still hidden.
    for (QWidget* panel : {list1, list2, list5, list8})
        panelArea()->addWidget(panel);
    panelArea()->addStretch();

    const bool chinese = data::program().isChinese();
    setWindowTitle(ReportRegistry::screenCaption(id, chinese));
    // An unknown id, or a panel name with no matching child, leaves every panel hidden.
    if (const ReportEntry* entry = ReportRegistry::find(id))
        if (QWidget* panel = findChild<QWidget*>(QString::fromLatin1(entry->panel)))
            panel->show();

    // Only ids ending in _MONTHLY_STATEMENT get this button. Index 2 in the button column places
    // it after Preview and Clear and before Close.
    if (id.endsWith(QLatin1String("_MONTHLY_STATEMENT"))) {
        auto* pdfs = new QPushButton(
            chinese ? QStringLiteral("逐一存為 PDF...") : QStringLiteral("PDF per &Party..."), this);
        pdfs->setObjectName(QStringLiteral("cmdSavePdfs"));
        buttonArea()->insertWidget(2, pdfs);
        connect(pdfs, &QPushButton::clicked, this, [this] { savePartyPdfs(); });
    }

    // forReport supplies the defaults and the category lists. The combo starts empty, so
    // showParameters fills it whenever the list has items.
    m_lists = ReportParameters::forReport(id);
    showParameters(m_lists);
    if (chinese)
        applyChinese();
}

// Replaces captions found by object name; vendor wording is worked out again from the id, as the
// constructor does.
void frmRpt01::applyChinese() {
    const QString id = reportId();
    const bool vendor = id.startsWith(QLatin1String("VENDOR")) || id.startsWith(QLatin1String("PURCHASE"));
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"lbl2_month1", "月份"},    {"lbl2_year1", "年度"},        {"lbl2_date_from2", "日期由"},
                  {"lbl2_date_to2", "至"},    {"lbl2_date_from5", "日期由"}, {"lbl2_to5", "至"},
                  {"lbl2_category5", "類別"}, {"lbl2_month8", "月份"},       {"lbl2_year8", "年度"}};
    for (const auto& l : labels)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(l.name))) {
            label->setText(QString::fromUtf8(l.text));
            label->setFont(widgets::chineseFont(9));
        }
    m_soldPurchased->setText(vendor ? QStringLiteral("購入貨品") : QStringLiteral("售出貨品"));
    m_soldPurchased->setFont(widgets::chineseFont(9));
    m_optL2[0]->setText(vendor ? QStringLiteral("以商戶分析") : QStringLiteral("以客戶分析"));
    m_optL2[1]->setText(QStringLiteral("以貨品分析"));
    m_optL5[0]->setText(QStringLiteral("最多之"));
    m_optL5[1]->setText(QStringLiteral("最少之"));
    for (QRadioButton* r : {m_optL2[0], m_optL2[1], m_optL5[0], m_optL5[1]})
        r->setFont(widgets::chineseFont(9));
    applyChineseButtons();
}

ReportParameters frmRpt01::parameters() const {
    // Starts from m_lists, so the category items and codes and every field this screen has no
    // control for keep their loaded values.
    ReportParameters p = m_lists;
    p.cmbMonthL1 = m_monthL1->currentIndex();
    p.txtYearL1 = m_yearL1->text();
    // Only the second button is tested, so 0 is stored whenever it is unchecked.
    p.optL2 = m_optL2[1]->isChecked() ? 1 : 0;
    p.txtDateFromL2 = m_fromL2->text();
    p.txtDateToL2 = m_toL2->text();
    p.txtDateFromL5 = m_fromL5->text();
    p.txtDateToL5 = m_toL5->text();
    // Only the index is taken from the control; the items and codes stay those of m_lists.
    p.cmbCatDescL5.index = m_catL5->currentIndex();
    p.optL5 = m_optL5[1]->isChecked() ? 1 : 0;
    p.txtCountL5 = m_countL5->text();
    p.cmbMonthL8 = m_monthL8->currentIndex();
    p.txtYearL8 = m_yearL8->text();
    return p;
}

void frmRpt01::showParameters(const ReportParameters& p) {
    m_monthL1->setCurrentIndex(p.cmbMonthL1);
    m_yearL1->setText(p.txtYearL1);
    // Any optL2 other than 1 checks the first button; optL5 below follows the same rule.
    m_optL2[p.optL2 == 1 ? 1 : 0]->setChecked(true);
    m_fromL2->setText(p.txtDateFromL2);
    m_toL2->setText(p.txtDateToL2);
    m_fromL5->setText(p.txtDateFromL5);
    m_toL5->setText(p.txtDateToL5);
    // The combo and the code list are refilled only when the item count changes; a list of the
    // same length is treated as already shown.
    if (m_catL5->count() != p.cmbCatDescL5.items.size()) {
        fill(m_catL5, p.cmbCatDescL5.items, p.cmbCatDescL5.index);
        m_catCodeL5->clear();
        m_catCodeL5->addItems(p.cmbCatDescL5.codes);
    }
    m_catL5->setCurrentIndex(p.cmbCatDescL5.index);
    // The hidden code list follows the same row, so the selected code stays in line with the shown
    // description.
    m_catCodeL5->setCurrentRow(p.cmbCatDescL5.index);
    m_optL5[p.optL5 == 1 ? 1 : 0]->setChecked(true);
    m_countL5->setText(p.txtCountL5);
    m_monthL8->setCurrentIndex(p.cmbMonthL8);
    m_yearL8->setText(p.txtYearL8);
}

// Validates, asks for a folder, then writes the statements. It returns 0 for an invalid parameter,
// an empty folder or a failed run, and otherwise the count written, which can itself be 0.
int frmRpt01::savePartyPdfs() {
    const ReportParameters p = parameters();
    if (auto bad = p.validate()) {
        ui::prompt().ok(*bad);
        return 0;
    }
    const bool chinese = data::program().isChinese();
    const QString folder =
        m_chooseFolder ? m_chooseFolder()
                       : QFileDialog::getExistingDirectory(this, chinese ? QStringLiteral("選擇資料夾")
                                                                         : QStringLiteral("Choose a folder"));
    if (folder.isEmpty())
        return 0;
    // The range is 0..1 until the first callback sets the real total.
    QProgressDialog progress(ReportParameters::text("Writing the statements...", "正在寫入月結單..."),
                             ReportParameters::text("Cancel", "取消"), 0, 1, this);
    progress.setObjectName(QStringLiteral("dlgStatementProgress"));
    // A minimum duration of 0 shows the dialog at once instead of after the usual delay.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    bool cancelled = false;
    const printing::ReportResult<int> written = ReportRegistry::writeStatements(
        p, folder,
        [&](int done, int total) {
            // std::max keeps the range non-empty when there are no parties: a total of 0 gives a
            // range of 0..1 with value 0.
            progress.setMaximum(std::max(total, 1));
            progress.setValue(done);
            // Once set, cancelled stays true, so every later callback also answers false.
            if (progress.wasCanceled())
                cancelled = true;
            return !cancelled;
        });
    // reset closes the dialog before any message box appears.
    progress.reset();
    if (!written) {
        ui::prompt().ok(written.message());
        return 0;
    }
    // A cancelled run still reports the files written before it stopped, for example "Cancelled: 3
    // statement(s) written to" followed by the folder.
    if (cancelled)
        ui::prompt().ok(ReportParameters::text("Cancelled: %1 statement(s) written to %2.",
                                               "已取消:已寫入 %1 份月結單至 %2")
                            .arg(*written)
                            .arg(folder));
    else
        ui::prompt().ok(ReportParameters::text("%1 statement(s) written to %2.", "已寫入 %1 份月結單至 %2")
                            .arg(*written)
                            .arg(folder));
    return *written;
}

} // namespace reports
