#pragma once

#include "ui/ChildWindow.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace config {

// System Configuration: the company profile, the last number of each code series with its
// recomputation from the data, and the program's language, all kept in SYS_PARAM.
class frmConfig : public ui::ChildWindow {
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 6000; // twips
    static constexpr int DesignHeight = 6550;
    static constexpr int SeriesCount = 11;

    QList<QMenu*> ownMenus() const override;

    // Correct: puts the last number the data holds for series row i into its box, marked red.
    // Nothing is stored until Save.
    void repair(int index);
    // Save: checks the code lengths, stores every value in one transaction, then switches the
    // program's language and confirms. False when nothing was stored.
    bool save();

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* seriesBox(int index) const;

signals:
    // A save switched program().Language (to the same language or another): the main window
    // and the panel relabel themselves.
    void languageChanged();

private:
    void buildForm();
    void applyChineseCaptions();
    void loadValues();

    QTabWidget* m_tabs;
    QLineEdit* m_corpName;
    QLineEdit* m_addr[3];
    QLineEdit* m_tel;
    QLineEdit* m_fax;
    QLabel* m_companyLabels[4];
    QGroupBox* m_lastCodes;
    QLabel* m_seriesLabels[SeriesCount];
    QLineEdit* m_series[SeriesCount];
    QPushButton* m_repair[SeriesCount];
    QGroupBox* m_language;
    QRadioButton* m_optLang[2];
    QPushButton* m_save;
    QPushButton* m_close;
    QAction* m_closeItem;
};

} // namespace config
