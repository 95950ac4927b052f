#pragma once

#include <QDialog>

namespace shell {

// The About box: logo, program title, the versions, data file and licence, and OK. Always in
// English.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* mainWindow);
    static constexpr int DesignWidth = 5400; // twips
    static constexpr int DesignHeight = 3300;
    // The version, the Qt and database engine versions, the data file (or the server database)
    // and the licence, a line each.
    static QString detailsText();
};

} // namespace shell
