// Logs in to a data file as the program does and saves pictures of its windows for the README:
// the main window in English and in Chinese, a sales transaction and a sales payment (the last
// of each in the file). scripts/screenshots.sh runs it under Xvfb on the demo data file.
//
//   take_screenshots DATA_FILE ADMIN_PASSWORD OUT_FOLDER

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/RecordLoader.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "ui/EngineHooks.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <cstdio>

namespace {

void settle(int ms = 600) {
    for (int i = 0; i < ms / 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

bool save(QWidget* window, const QString& folder, const QString& name) {
    settle();
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QString last(const QString& table, const QString& column, const QString& typeColumn, const QString& type) {
    data::Cursor c = data::RunQuery(QStringLiteral("select max(%1) from %2 where %3 = '%4'").arg(column, table, typeColumn, type));
    return c.eof() ? QString() : c.field(0).toString();
}

bool document(shell::frmMDI& main, int salesItem, const QString& code, const QString& folder, const QString& name) {
    main.fsb_sales(salesItem);
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* loader = sub ? dynamic_cast<forms::RecordLoader*>(sub->widget()) : nullptr;
    if (!loader || code.isEmpty()) {
        std::fprintf(stderr, "no window or no record for %s\n", qPrintable(name));
        return false;
    }
    loader->fsb_Find(code);
    const bool ok = save(&main, folder, name);
    main.mdiArea()->closeAllSubWindows();
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quelmara"));
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: take_screenshots DATA_FILE ADMIN_PASSWORD OUT_FOLDER\n");
        return 2;
    }
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
    ui::installEngineHooks();
    data::program().DataFilePath = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString folder = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(folder);

    shell::frmMDI* main = nullptr;
    shell::frmLogin login;
    login.setOnLoggedIn([&main] {
        main = new shell::frmMDI;
        if (!main->startUp())
            return;
        main->applyRights();
        main->resize(1280, 800);
        main->show();
    });
    login.findChild<QLineEdit*>(QStringLiteral("txt_usr_id"))->setText(QStringLiteral("ADMIN"));
    login.findChild<QLineEdit*>(QStringLiteral("txt_pwd"))->setText(QString::fromLocal8Bit(argv[2]));
    if (login.login() != shell::frmLogin::Outcome::LoggedIn || !main)
        return 1;
    main->setGeometry(0, 0, 1280, 800);

    data::ProgramValues& p = data::program();
    p.Language = QStringLiteral("ENGLISH");
    ui::fsb_Message();
    main->applyLanguage();
    bool ok = save(main, folder, QStringLiteral("main-window-en.png"));
    p.Language = QStringLiteral("CHINESE");
    ui::fsb_Message();
    main->applyLanguage();
    ok = save(main, folder, QStringLiteral("main-window-zh.png")) && ok;
    p.Language = QStringLiteral("ENGLISH");
    ui::fsb_Message();
    main->applyLanguage();

    ok = document(*main, 1, last("TRANS_MASTER", "TMA_CODE", "TMA_TYPE", "ST"), folder,
                  QStringLiteral("sales-transaction.png")) && ok;
    ok = document(*main, 3, last("PAYMENT_MASTER", "PMA_CODE", "PMA_TYPE", "SP"), folder,
                  QStringLiteral("payment.png")) && ok;
    delete main;
    return ok ? 0 : 1;
}
