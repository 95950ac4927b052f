#pragma once

#include "transfer/MasterTransfer.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace shell {

// File > Import / Export: master data to and from CSV files. Lists only the kinds the user's
// rights let them edit. An import is first shown: the rows to add and to change, and the rows
// that are refused with their line, column and reason; only a file without refusals can be
// imported, and then as a whole.
class frmTransfer : public QDialog {
    Q_OBJECT
public:
    explicit frmTransfer(QWidget* parent = nullptr);

    QComboBox* kinds() const { return m_kinds; }
    QTableWidget* previewTable() const { return m_preview; }
    QPushButton* importButton() const { return m_import; }
    std::optional<transfer::MasterKind> currentKind() const;

    // What the buttons do after their file dialogs; callable without them.
    bool exportTo(const QString& path);
    // Checks the file and shows what an import would do; true when it can be imported.
    bool preview(const QString& path);
    // Imports the previewed file (checked again under the write lock).
    bool importPreviewed();

private:
    void chooseExport();
    void chooseImport();
    void showPlan(const transfer::ImportPlan& plan);

    QComboBox* m_kinds;
    QTableWidget* m_preview;
    QLabel* m_summary;
    QPushButton* m_export;
    QPushButton* m_previewButton;
    QPushButton* m_import;
    QByteArray m_previewed;
    std::optional<transfer::MasterKind> m_previewedKind;
};

// File > Backup and File > Restore with progress; the outcome in a message box. A restore closes
// the program's own connection first and ends the program when done, so every window starts
// again from the restored file.
bool BackupWithProgress(QWidget* parent, const QString& target);
bool RestoreWithProgress(QWidget* parent, const QString& backup);

} // namespace shell
