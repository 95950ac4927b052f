/*
 * Implements the Import / Export dialog and the backup and restore helpers on top of the transfer
 * functions; every caption follows the program language at the moment it is made. The dialog
 * offers only the master kinds the user has rights to. An export writes a whole CSV file in one
 * go. An import takes two steps: preview reads and checks a file and keeps its bytes and kind,
 * then importPreviewed writes those same bytes and disables itself until the next preview. Long
 * work shows a progress dialog with no cancel button, fed by a callback that keeps the window
 * painted.
 */
#include "shell/frmTransfer.h"

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "transfer/Backup.h"
#include "ui/BusyCursor.h"
#include "ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

bool chinese() {
    return data::program().isChinese();
}

// Picks the text by the language at call time; both strings are read as UTF-8.
QString tr2(const char* english, const char* chineseText) {
    return chinese() ? QString::fromUtf8(chineseText) : QString::fromUtf8(english);
}

// Progress shown only when the work takes more than a moment.
transfer::Progress progressFor(QProgressDialog& dialog) {
    // Maps done out of total onto 0 to 1000; for example, 250 of 1000 bytes gives 250. A total of
    // 0 or less leaves the dialog untouched, which also keeps the division from dividing by zero.
    // Processing events lets the dialog repaint while user input is held back, so nothing else can
    // start in the middle of the work.
    return [&dialog](qint64 done, qint64 total) {
        if (total <= 0)
            return;
        dialog.setMaximum(1000);
        dialog.setValue(int(done * 1000 / total));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void prepare(QProgressDialog& dialog, const QString& text) {
    dialog.setLabelText(text);
    dialog.setCancelButton(nullptr); // all or nothing: the work is not cut in half
    // The dialog appears only if the work is still running after half a second. With auto close
    // off, it stays until the caller closes it or it leaves scope.
    dialog.setMinimumDuration(500);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
}

} // namespace

frmTransfer::frmTransfer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(tr2("Import / Export", "匯入 / 匯出"));
    // Each item stores its kind as an int in the item data, which currentKind reads back; a kind
    // the user lacks the right for is never listed.
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QStringLiteral("cmbKind"));
    const data::ProgramValues& p = data::program();
    for (const transfer::MasterLayout& l : transfer::masterLayouts())
        if (p.hasRight(l.right))
            m_kinds->addItem(chinese() ? l.chinese : l.english, int(l.kind));

    m_export = new QPushButton(tr2("&Export...", "匯出(&E)..."), this);
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_previewButton = new QPushButton(tr2("&Check a file...", "檢查檔案(&C)..."), this);
    m_previewButton->setObjectName(QStringLiteral("cmdPreview"));
    m_import = new QPushButton(tr2("&Import", "匯入(&I)"), this);
    m_import->setObjectName(QStringLiteral("cmdImport"));
    // Stays off until a preview finds something to import.
    m_import->setEnabled(false);
    auto* close = new QPushButton(tr2("Close", "關閉"), this);
    close->setObjectName(QStringLiteral("cmdClose"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_preview = new QTableWidget(0, 4, this);
    m_preview->setObjectName(QStringLiteral("grdPreview"));
    m_preview->setHorizontalHeaderLabels({tr2("Line", "行"), tr2("Code", "編號"), tr2("Action", "動作"),
                                          tr2("Details", "詳情")});
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr2("Records:", "資料:"), this));
    top->addWidget(m_kinds, 1);
    top->addWidget(m_export);
    top->addWidget(m_previewButton);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_import);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_summary);
    layout->addWidget(m_preview, 1);
    layout->addLayout(bottom);
    resize(720, 460);

    // With no kind listed there is nothing to export or check, so both buttons start disabled.
    const bool any = m_kinds->count() > 0;
    m_export->setEnabled(any);
    m_previewButton->setEnabled(any);
    connect(m_export, &QPushButton::clicked, this, &frmTransfer::chooseExport);
    connect(m_previewButton, &QPushButton::clicked, this, &frmTransfer::chooseImport);
    connect(m_import, &QPushButton::clicked, this, &frmTransfer::importPreviewed);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A preview belongs to the kind it was checked for. Choosing another kind therefore throws
    // away the kept bytes, kind, table rows and summary, and disables Import.
    connect(m_kinds, &QComboBox::currentIndexChanged, this, [this] {
        m_previewed.clear();
        m_previewedKind.reset();
        m_import->setEnabled(false);
        m_preview->setRowCount(0);
        m_summary->clear();
    });
}

// An empty list leaves the current index at -1, which gives no kind.
std::optional<transfer::MasterKind> frmTransfer::currentKind() const {
    if (m_kinds->currentIndex() < 0)
        return std::nullopt;
    return transfer::MasterKind(m_kinds->currentData().toInt());
}

void frmTransfer::chooseExport() {
    const std::optional<transfer::MasterKind> kind = currentKind();
    if (!kind)
        return;
    // Suggests the layout's name plus .csv as the file name; a cancelled dialog returns an empty
    // path, and then nothing happens.
    const QString path = QFileDialog::getSaveFileName(this, m_export->text(), transfer::layoutOf(*kind).name + ".csv",
                                                      QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty())
        exportTo(path);
}

void frmTransfer::chooseImport() {
    const QString path = QFileDialog::getOpenFileName(this, m_previewButton->text(), QString(),
                                                      QStringLiteral("CSV (*.csv);;* (*)"));
    if (!path.isEmpty())
        preview(path);
}

// Returns false without a kind or an open database. QSaveFile writes to a temporary file and
// replaces the target only on commit, so a failed or short write leaves any existing file as it
// was. The file's error text is added to the message.
bool frmTransfer::exportTo(const QString& path) {
    const std::optional<transfer::MasterKind> kind = currentKind();
    if (!kind || !data::program().Db)
        return false;
    ui::BusyCursor busy;
    const QByteArray csv = transfer::ExportMasterCsv(*kind, *data::program().Db);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        ui::prompt().ok(tr2("Cannot write %1.", "無法寫入 %1。").arg(path) + u' ' + file.errorString());
        return false;
    }
    m_summary->setText(tr2("Exported to %1.", "已匯出到 %1。").arg(path));
    return true;
}

// Returns false without a kind or an open database. The bytes are kept only once the file could be
// read, and the kind once the plan is made. An import later uses these kept bytes, not the file,
// so edits made on disk after the check do not reach the database.
bool frmTransfer::preview(const QString& path) {
    const std::optional<transfer::MasterKind> kind = currentKind();
    if (!kind || !data::program().Db)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::prompt().ok(tr2("Cannot read %1.", "無法讀取 %1。").arg(path) + u' ' + file.errorString());
        return false;
    }
    m_previewed = file.readAll();
    QProgressDialog progress(this);
    prepare(progress, tr2("Checking %1 ...", "正在檢查 %1 ...").arg(path));
    const transfer::ImportPlan plan = transfer::PlanMasterImport(*kind, m_previewed, *data::program().Db,
                                                                 progressFor(progress));
    m_previewedKind = kind;
    showPlan(plan);
    // Import is offered only when the plan has no problems and at least one row to add or change.
    // For example, a clean file whose rows are all unchanged leaves it off.
    const bool importable = plan.ok() && plan.count(transfer::ImportRow::Add) + plan.count(transfer::ImportRow::Change) > 0;
    m_import->setEnabled(importable);
    return importable;
}

// Refusals come first, then only the rows to add or change; unchanged rows are counted in the
// summary but not listed. A plan with problems shows the number of problems instead of the counts.
void frmTransfer::showPlan(const transfer::ImportPlan& plan) {
    m_preview->setRowCount(0);
    const bool zh = chinese();
    auto addRow = [this](const QString& line, const QString& code, const QString& action, const QString& detail) {
        const int r = m_preview->rowCount();
        m_preview->insertRow(r);
        const QString cells[] = {line, code, action, detail};
        for (int c = 0; c < 4; ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(cells[c]));
    };
    // Painting is held off while rows are inserted one at a time, then turned back on.
    m_preview->setUpdatesEnabled(false);
    for (const transfer::ImportProblem& p : plan.problems)
        addRow(QString::number(p.line), p.column, tr2("Refused", "拒絕"), transfer::describe(p, zh));
    for (const transfer::ImportRow& row : plan.rows)
        if (row.action != transfer::ImportRow::Same)
            addRow(QString::number(row.line), row.code,
                   row.action == transfer::ImportRow::Add ? tr2("Add", "新增") : tr2("Change", "更改"),
                   row.changed.join(QStringLiteral(", ")));
    m_preview->setUpdatesEnabled(true);
    const QString counts = tr2("%1 to add, %2 to change, %3 unchanged.", "新增 %1,更改 %2,不變 %3。")
                               .arg(plan.count(transfer::ImportRow::Add))
                               .arg(plan.count(transfer::ImportRow::Change))
                               .arg(plan.count(transfer::ImportRow::Same));
    m_summary->setText(plan.ok() ? counts
                                 : tr2("%1 problem(s): nothing can be imported until the file is corrected.",
                                       "發現 %1 個問題:檔案改正前不能匯入。")
                                       .arg(plan.problems.size()));
}

// Needs an earlier preview, since it works only from the kept kind and bytes. The table is then
// redrawn from the plan the import itself returns.
bool frmTransfer::importPreviewed() {
    if (!m_previewedKind || !data::program().Db)
        return false;
    QProgressDialog progress(this);
    prepare(progress, tr2("Importing ...", "正在匯入 ..."));
    const transfer::ImportOutcome outcome = transfer::ImportMasterCsv(*m_previewedKind, m_previewed,
                                                                      *data::program().Db, false, progressFor(progress));
    progress.close();
    showPlan(outcome.plan);
    // Import is disabled whatever the outcome, so importing again needs a new preview.
    m_import->setEnabled(false);
    // When nothing was written, the user gets only a short message. On success the message gives
    // the added and changed counts from the returned plan.
    if (!outcome.written) {
        ui::prompt().ok(tr2("Nothing was imported.", "沒有匯入任何資料。"));
        return false;
    }
    ui::prompt().ok(tr2("Imported: %1 added, %2 changed.", "已匯入:新增 %1,更改 %2。")
                        .arg(outcome.plan.count(transfer::ImportRow::Add))
                        .arg(outcome.plan.count(transfer::ImportRow::Change)));
    return true;
}

// Without an open database it returns false and shows nothing. Otherwise it always shows the
// outcome, either the described failure or the success text, and returns true only when no failure
// came back.
bool BackupWithProgress(QWidget* parent, const QString& target) {
    data::ProgramValues& p = data::program();
    if (!p.Db)
        return false;
    QProgressDialog progress(parent);
    prepare(progress, tr2("Backing up to %1 ...", "正在備份到 %1 ...").arg(target));
    const std::optional<transfer::FileFailure> bad =
        transfer::BackupDataFile(*p.Db, target, p.DataPassword, progressFor(progress));
    progress.close();
    ui::prompt().ok(bad ? transfer::describe(*bad, p.isChinese())
                        : tr2("The backup %1 is written and passed the integrity check.",
                              "備份 %1 已寫入,並通過完整性檢查。")
                              .arg(target));
    return !bad;
}

bool RestoreWithProgress(QWidget* parent, const QString& backup) {
    data::ProgramValues& p = data::program();
    if (!ui::prompt().yesNo(tr2("Replace the data file %1 with the backup %2? Every window will close and the "
                                "program will end; the replaced file is kept beside it.",
                                "以備份 %2 取代資料檔 %1?所有視窗會關閉,程式會結束;被取代的檔案會保留在旁。")
                                .arg(p.DataFilePath, backup),
                            false))
        return false;
    // This copy's own connection must not count as another copy.
    data::DisconnectDatabase();
    QProgressDialog progress(parent);
    prepare(progress, tr2("Restoring from %1 ...", "正在從 %1 還原 ...").arg(backup));
    transfer::Restored restored;
    const std::optional<transfer::FileFailure> bad =
        transfer::RestoreDataFile(backup, p.DataFilePath, p.DataPassword, &restored, progressFor(progress));
    progress.close();
    // On failure, the connection closed above is opened again so the program can go on with the
    // current file. If even that fails, the program ends through the fatal prompt.
    if (bad) {
        ui::prompt().ok(transfer::describe(*bad, p.isChinese()));
        QString error;
        if (!data::ConnectDatabase(&error))
            ui::prompt().fatal(error);
        return false;
    }
    // Success also ends through the fatal prompt. The message says where the replaced file went,
    // but only when the restore reports a name it was kept under.
    QString done = tr2("The data file is restored from %1.", "資料檔已從 %1 還原。").arg(backup);
    if (!restored.keptAs.isEmpty())
        done += u' ' + tr2("The replaced file is kept as %1.", "被取代的檔案保留為 %1。").arg(restored.keptAs);
    done += u' ' + tr2("Please start the program again.", "請重新啟動程式。");
    ui::prompt().fatal(done);
    return true;
}

} // namespace shell
