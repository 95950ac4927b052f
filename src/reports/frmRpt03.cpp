/*
 * Builds the parameter screen of the inventory reports. It has three hidden panels: warehouse and
 * category, category alone, and a date period. Only the panel the report's registry entry names is
 * shown. Each choice combo is paired with a hidden list that holds its codes in the same order,
 * and showChoice keeps the two in step. m_lists keeps what forReport() loaded; parameters() copies
 * it and takes only the indices and dates from the controls, and showParameters() writes them
 * back.
 */
#include "reports/frmRpt03.h"

#include "data/ProgramValues.h"
#include "reports/ReportRegistry.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

QComboBox* pickList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // Its items arrive after the layout first measured it; the longest must still show whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    return c;
}

// Never shown: it only carries the codes, so a row index maps to the code of the combo's item at
// that index.
QListWidget* hiddenList(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QLineEdit* dateBox(QWidget* parent, const char* name) {
    QLineEdit* b = widgets::namedLineEdit(parent, QString::fromLatin1(name));
    widgets::setTextLimit(b, 10);
    return b;
}

// Both widgets are refilled only when the item count differs, then the same index is selected in
// both; -1 leaves nothing selected.
void showChoice(QComboBox* combo, QListWidget* codes, const ReportParameters::Choice& choice) {
    if (combo->count() != choice.items.size()) {
        combo->clear();
        combo->addItems(choice.items);
        codes->clear();
        codes->addItems(choice.codes);
    }
    combo->setCurrentIndex(choice.index);
    codes->setCurrentRow(choice.index);
}

} // namespace

frmRpt03::frmRpt03(const QString& reportId, QWidget* parent) : ReportScreen(reportId, "frmRpt03", parent) {
    const bool chinese = data::program().isChinese();
    // Chinese text and font are used only when the program runs in Chinese and a Chinese caption
    // is given; nullptr keeps English, as for the two date captions.
    auto caption = [chinese](QWidget* parent, const char* name, const char* english,
                             const char* chineseText) {
        QLabel* l = widgets::namedLabel(parent, QString::fromLatin1(name),
                                        QString::fromUtf8(chinese && chineseText ? chineseText : english));
        if (chinese && chineseText)
            l->setFont(widgets::chineseFont(9));
        return l;
    };
    // makePanel rebinds g on each call, so each block adds its controls to the panel just created.
    QGridLayout* g = nullptr;
    QWidget* inv1 = makePanel(this, "pnl_Inv1", &g);
    m_warInv1 = pickList(inv1, "cmbWarDesc_Inv1");
    m_warCodeInv1 = hiddenList(inv1, "lstWarCode_Inv1");
    m_catInv1 = pickList(inv1, "cmbCatDesc_Inv1");
    m_catCodeInv1 = hiddenList(inv1, "lstCatCode_Inv1");
    g->addWidget(caption(inv1, "lbl2_warehouse_Inv1", "Warehouse:", "貨倉"), 0, 0);
    g->addWidget(m_warInv1, 0, 1);
    g->addWidget(caption(inv1, "lbl2_category_Inv1", "Category:", "類別"), 1, 0);
    g->addWidget(m_catInv1, 1, 1);

    QWidget* inv2 = makePanel(this, "pnl_Inv2", &g);
    m_catInv2 = pickList(inv2, "cmbCatDesc_Inv2");
    m_catCodeInv2 = hiddenList(inv2, "lstCatCode_Inv2");
    g->addWidget(caption(inv2, "lbl2_category_Inv2", "Category:", "類別"), 0, 0);
    g->addWidget(m_catInv2, 0, 1);

    QWidget* inv3 = makePanel(this, "pnl_Inv3", &g);
    m_fromInv3 = dateBox(inv3, "txtDateFrom_Inv3");
    m_toInv3 = dateBox(inv3, "txtDateTo_Inv3");
    g->addWidget(caption(inv3, "lbl2_date_from3", "Date From:", nullptr), 0, 0);
    g->addWidget(m_fromInv3, 0, 1);
    g->addWidget(caption(inv3, "lbl2_date_to3", "Date To:", nullptr), 1, 0);
    g->addWidget(m_toInv3, 1, 1);

    for (QWidget* panel : {inv1, inv2, inv3})
        panelArea()->addWidget(panel);
    panelArea()->addStretch();

    const QString id = this->reportId();
    setWindowTitle(ReportRegistry::screenCaption(id, chinese));
    // An unknown id, or a panel name with no matching child, leaves all three panels hidden.
    if (const ReportEntry* entry = ReportRegistry::find(id))
        if (QWidget* panel = findChild<QWidget*>(QString::fromLatin1(entry->panel)))
            panel->show();
    m_lists = ReportParameters::forReport(id);
    showParameters(m_lists);
    // Only the buttons are translated here, because caption already chose each label's language.
    if (chinese)
        applyChineseButtons();
}

ReportParameters frmRpt03::parameters() const {
    // Starts from m_lists, so the items and codes and the fields belonging to other screens keep
    // their loaded values.
    ReportParameters p = m_lists;
    p.cmbWarDesc_Inv1.index = m_warInv1->currentIndex();
    p.cmbCatDesc_Inv1.index = m_catInv1->currentIndex();
    p.cmbCatDesc_Inv2.index = m_catInv2->currentIndex();
    p.txtDateFrom_Inv3 = m_fromInv3->text();
    p.txtDateTo_Inv3 = m_toInv3->text();
    return p;
}

void frmRpt03::showParameters(const ReportParameters& p) {
    showChoice(m_warInv1, m_warCodeInv1, p.cmbWarDesc_Inv1);
    showChoice(m_catInv1, m_catCodeInv1, p.cmbCatDesc_Inv1);
    showChoice(m_catInv2, m_catCodeInv2, p.cmbCatDesc_Inv2);
    m_fromInv3->setText(p.txtDateFrom_Inv3);
    m_toInv3->setText(p.txtDateTo_Inv3);
}

} // namespace reports
