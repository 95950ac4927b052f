#pragma once

#include <QDialog>

namespace shell {

// The About box: logo, program title and OK. Always in English.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* mainWindow);
    static constexpr int DesignWidth = 5400; // twips
    static constexpr int DesignHeight = 3300;
};

} // namespace shell
