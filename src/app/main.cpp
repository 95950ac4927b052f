#include "app/CommandLine.h"
#include "app/DataTool.h"
#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "ui/EngineHooks.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

namespace {

void substituteFonts() {
    // The Chinese captions name a Windows face; a Ming face of the system stands in for it.
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
}

// No tool needs a display. One that lays out pages needs fonts, which come with a GUI
// application: on the offscreen platform unless another is asked for.
std::unique_ptr<QCoreApplication> toolApplication(const app::Tool& tool, int& argc, char** argv) {
    if (!tool.laysOutPages)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    substituteFonts();
    return application;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quelmara"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (const app::Tool* tool = app::toolIn(arguments)) {
        const std::unique_ptr<QCoreApplication> application = toolApplication(*tool, argc, argv);
        return app::runTool(*tool, arguments, out, err);
    }
    if (const std::optional<int> answered = app::answerHelpOrVersion(arguments, out))
        return *answered;

    // No application display name: the platform would append it to every title bar, and the
    // windows' titles are meant to read exactly as they are set.
    QApplication application(argc, argv);
    substituteFonts();
    ui::installEngineHooks();
    const std::optional<app::Arguments> given =
        app::readWindowArguments(QApplication::arguments().mid(1), err);
    if (!given)
        return app::Tool::WrongCommandLine;
    if (given->has(app::DataOption.name))
        data::program().DataFilePath = data::AbsoluteLocation(given->value(app::DataOption.name));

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
    return application.exec();
}
