// Logs in to a data file as the program does and saves pictures of its windows for the README:
// the main window, a sales transaction, a sales payment (the last of each in the file) and the
// question a save meets when another copy changed the record first, in English and in Chinese.
// scripts/screenshots.sh runs it under Xvfb on the demo data file.
//
//   take_screenshots DATA_FILE ADMIN_PASSWORD OUT_FOLDER

#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "forms/RecordEditor.h"
#include "forms/RecordLoader.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "ui/EngineHooks.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <QTimer>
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
    // Only the editor: the main-menu panel is a window of the area too, and must stay.
    sub->close();
    return ok;
}

// Another copy saves the loaded document first (a new reference and stamp), the user types a
// reference of their own and saves: the picture is of the question, answered with Reload.
bool conflict(shell::frmMDI& main, const QString& code, const QString& theirs, const QString& folder,
              const QString& name) {
    main.fsb_sales(1);
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* editor = sub ? dynamic_cast<forms::RecordEditor*>(sub->widget()) : nullptr;
    if (!editor || code.isEmpty()) {
        std::fprintf(stderr, "no window or no record for %s\n", qPrintable(name));
        return false;
    }
    editor->fsb_Find(code);
    if (data::ExecuteSql(
            QStringLiteral("update TRANS_MASTER set TMA_REF_NO = '%1', TMA_STAMP = TMA_STAMP + 1 "
                           "where TMA_CODE = '%2'")
                .arg(theirs, code)) != 1) {
        std::fprintf(stderr, "the other copy's save did not happen for %s\n", qPrintable(name));
        return false;
    }
    if (auto* reference = editor->findChild<QLineEdit*>(QStringLiteral("txt_fd_1")))
        reference->setText(QStringLiteral("PO-7740"));
    bool ok = false;
    QTimer::singleShot(300, [&ok, &folder, &name] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        ok = save(box, folder, name);
        if (auto* reload = box->findChild<QPushButton*>(QStringLiteral("cmdReload")))
            reload->click();
    });
    editor->saveRecord();
    if (!ok)
        std::fprintf(stderr, "no question for %s\n", qPrintable(name));
    sub->close();
    return ok;
}

// The three windows in the current language, the file names ending in suffix.
bool windows(shell::frmMDI& main, const QString& folder, const QString& suffix) {
    const QString sales = last("TRANS_MASTER", "TMA_CODE", "TMA_TYPE", "ST");
    bool ok = document(main, 1, sales, folder, QStringLiteral("sales-transaction%1.png").arg(suffix));
    ok = document(main, 3, last("PAYMENT_MASTER", "PMA_CODE", "PMA_TYPE", "SP"), folder,
                  QStringLiteral("payment%1.png").arg(suffix)) &&
         ok;
    // Another reference each time, so that the other copy's change always shows.
    const QString theirs = suffix.isEmpty() ? QStringLiteral("PO-7731") : QStringLiteral("PO-7725");
    return conflict(main, sales, theirs, folder, QStringLiteral("conflict%1.png").arg(suffix)) && ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quelmara"));
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: take_screenshots DATA_FILE_OR_URI ADMIN_PASSWORD OUT_FOLDER\n");
        return 2;
    }
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
    ui::installEngineHooks();
    data::program().DataFilePath = data::AbsoluteLocation(QString::fromLocal8Bit(argv[1]));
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
    ok = windows(*main, folder, QStringLiteral("-zh")) && ok;
    p.Language = QStringLiteral("ENGLISH");
    ui::fsb_Message();
    main->applyLanguage();
    ok = windows(*main, folder, QString()) && ok;
    delete main;
    return ok ? 0 : 1;
}
