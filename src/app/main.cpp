#include "app/DataFileTool.h"
#include "app/PrintPdfTool.h"
#include "app/TransferTool.h"
#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "ui/EngineHooks.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QTextStream>

namespace {

void printUsage() {
    QTextStream(stdout)
        << "Usage: quel [--data FILE]\n"
           "       quel --new-data-file FILE [--demo] [--admin-password PW]\n"
           "       quel --print-pdf rptQuotation CODE --out FILE [--data FILE]\n"
           "       quel --print-pdf rptInvoice CODE PORTION --out FILE [--data FILE]\n"
           "       quel --print-pdf rptReceipt CODE --out FILE [--data FILE]\n"
           "       quel --print-pdf REPORT_ID [NAME=VALUE ...] --out FILE [--data FILE]\n"
           "       quel --backup FILE [--data FILE]\n"
           "       quel --restore BACKUP [--data FILE]\n"
           "       quel --export-csv KIND FILE [--data FILE]\n"
           "       quel --import-csv KIND FILE [--dry-run] [--data FILE]\n"
           "  REPORT_ID as CUSTOMER_MONTHLY_STATEMENT; each NAME a control of the report's\n"
           "  parameter screen (cmbMonthL1=March txtYearL1=2024); the rest keep their defaults.\n"
           "The data file and its password come from the settings file or from the\n"
           "environment variables QUEL_DATA_FILE and QUEL_DATA_PASSWORD.\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quelmara"));
    {
        // Making a data file needs no display.
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        if (app::isPrintPdfCommand(args)) {
            // Pages are laid out with fonts, which need a GUI application but no display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication tool(argc, argv);
            QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
            return app::runPrintPdf(args);
        }
        if (app::isTransferCommand(args)) {
            QCoreApplication tool(argc, argv);
            return app::runTransferTool(args);
        }
        if (app::isDataFileToolCommand(args)) {
            QCoreApplication tool(argc, argv);
            return app::runDataFileTool(args);
        }
    }

    // No application display name: the platform would append it to every title bar, and the
    // windows' titles are meant to read exactly as they are set.
    QApplication app(argc, argv);
    // The Chinese captions name a Windows face; a Ming face of the system stands in for it.
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
    ui::installEngineHooks();

    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            data::program().DataFilePath = data::AbsoluteLocation(args[++i]);
        } else {
            printUsage();
            return args[i] == QLatin1String("--help") ? 0 : 2;
        }
    }

    shell::frmMDI* mainWindow = nullptr;
    shell::frmLogin login;
    login.setOnLoggedIn([&mainWindow] {
        mainWindow = new shell::frmMDI;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        if (!mainWindow->startUp())
            return;
        mainWindow->applyRights();
        mainWindow->showMaximized();
    });
    if (login.exec() != QDialog::Accepted)
        return 0;
    return app.exec();
}
