#include "shell/frmMDI.h"

#include "config/frmConfig.h"
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "masters/frmCompany.h"
#include "masters/frmMAST01.h"
#include "masters/frmMAST02.h"
#include "masters/frmProduct.h"
#include "reports/frmRptMenu.h"
#include "security/frmPassword.h"
#include "security/frmUser.h"
#include "settlement/frmPayment.h"
#include "ui/BusyCursor.h"
#include "ui/ChildWindow.h"
#include "ui/Placement.h"
#include "ui/Prompt.h"
#include "shell/frmAbout.h"
#include "shell/frmMenu.h"
#include "shell/frmTransfer.h"
#include "trading/frmAdjustment.h"
#include "trading/frmQuotation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace shell {

namespace {

QString appTitleFor(bool chinese) {
    return chinese ? QStringLiteral("Quel批發系統 3.0") : QStringLiteral("Quel Sales 3.0");
}

// The window a command opens, given what it hands over. nullptr opens nothing (the user editor
// without the System right leaves the panel up).
ui::ChildWindow* createWindow(const Command& command, frmMDI* main) {
    const QString context = contextOf(command);
    switch (command.opens) {
    case Opens::Company:
        return new masters::frmCompany(context);
    case Opens::Product:
        return new masters::frmProduct;
    case Opens::CodeTable:
        return new masters::frmMAST01(context);
    case Opens::Currency:
        return new masters::frmMAST02;
    case Opens::Config: {
        auto* config = new config::frmConfig;
        QObject::connect(config, &config::frmConfig::languageChanged, main, &frmMDI::applyLanguage);
        return config;
    }
    case Opens::Users:
        return security::frmUser::open();
    case Opens::Password:
        return new security::frmPassword;
    case Opens::ReportMenu:
        return new reports::frmRptMenu(context);
    case Opens::Payment:
        return new settlement::frmPayment(context);
    case Opens::Document:
        return new trading::frmQuotation(context);
    case Opens::Adjustment:
        return new trading::frmAdjustment;
    default:
        return nullptr;
    }
}

// Sales, Purchase, Inventory, Master Data and System show the hourglass while their window
// opens; Reports, About and Change Password do not.
bool showsBusyCursor(const Command& command) {
    return command.right >= SalesRight && command.right != ReportsRight;
}

} // namespace

frmMDI::frmMDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/quel.png")));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdi);
    // Where the inputs say why they refused a key or a value (status tips of the child windows).
    statusBar()->setObjectName(QStringLiteral("statusLine"));
    buildMenus();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);

    m_panel = new frmMenu(this);
    m_panelWindow = m_mdi->addSubWindow(m_panel, Qt::FramelessWindowHint);
    m_panelWindow->setObjectName(QStringLiteral("frmMenuWindow"));
    m_mdi->viewport()->installEventFilter(this);
    ui::setMainWindow(this);
}

frmMDI::~frmMDI() {
    // Children that close while the frame is torn down must not call back into it.
    disconnect(m_mdi, nullptr, this, nullptr);
    if (ui::MainWindow() == this)
        ui::setMainWindow(nullptr);
}

void frmMDI::buildMenus() {
    for (const MenuRow& row : mainMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(row.startUp));
        menu->setObjectName(QString::fromLatin1(row.name));
        m_mainMenus.append(menu);
        for (const Command& command : commands()) {
            if (command.menu != row.menu)
                continue;
            if (command.opens == Opens::Separator) {
                // A plain line: some styles would print a separator's text beside it.
                QAction* line = menu->addSeparator();
                if (command.item)
                    line->setObjectName(QString::fromLatin1(command.item));
                continue;
            }
            QAction* action = menu->addAction(QString());
            action->setObjectName(QString::fromLatin1(command.item));
            // The panel's pictures belong to its buttons, not to the menu.
            action->setIconVisibleInMenu(false);
            connect(action, &QAction::triggered, this, [this, &command] { run(command); });
            m_actions.insert(&command, action);
        }
    }
    applyCaptions(StartUpCaptions);
}

QMenu* frmMDI::menu(const QString& name) const {
    for (QMenu* m : m_mainMenus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

QAction* frmMDI::transferItem(int n) const {
    static const Opens transfer[] = {Opens::Transfer, Opens::Backup, Opens::Restore};
    if (n < 0 || n > 2)
        return nullptr;
    for (const Command& c : commands())
        if (c.opens == transfer[n])
            return action(c);
    return nullptr;
}

QAction* frmMDI::item(const QString& menuName, int index) const {
    QMenu* m = menu(menuName);
    const QList<QAction*> actions = m ? m->actions() : QList<QAction*>();
    return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

bool frmMDI::startUp() {
    data::ProgramValues& p = data::program();
    const std::optional<QString> format = data::DateFormatOf(QLocale::system());
    if (!format) {
        ui::prompt().fatal(QStringLiteral("Please Set Windows Date Format to be dd/MM/yyyy or MM/dd/yyyy."));
        return false;
    }
    p.DateFormat = *format;
    p.AppPath = QApplication::applicationDirPath();
    for (const MenuRow& row : mainMenus())
        if (row.right != Unrestricted)
            menu(QString::fromLatin1(row.name))->setEnabled(false);
    // The File menu stays on; its items that need a user wait for the log-in.
    for (const Command& c : commands())
        if (QAction* a = action(c); a && c.menu == MainMenu::File && c.right != Unrestricted)
            a->setEnabled(false);
    refreshTitle();
    // The whole screen, also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    if (p.isChinese())
        fsb_Chinese();

    // The panel's own start-up, which hides the item that does nothing (V.I.P.).
    for (const Command& c : commands())
        if (c.opens == Opens::Nothing)
            action(c)->setVisible(false);
    m_panel->startUp();
    showPanel();
    return true;
}

void frmMDI::applyRights() {
    for (const MenuRow& row : mainMenus())
        menu(QString::fromLatin1(row.name))->setEnabled(allowed(row.right));
    // The menu item and the panel's button follow the one action.
    for (const Command& c : commands())
        if (QAction* a = action(c))
            a->setEnabled(allowed(c.right));
}

void frmMDI::refreshTitle() {
    const data::ProgramValues& p = data::program();
    setWindowTitle(p.CorpName + QStringLiteral(" - ") + p.AppTitle + QStringLiteral(" - ") + p.DataFileName);
}

void frmMDI::applyCaptions(int column) {
    for (const MenuRow& row : mainMenus())
        menu(QString::fromLatin1(row.name))->setTitle(captionOf(row.startUp, row.english, row.chinese, column));
    for (const Command& c : commands()) {
        QAction* a = action(c);
        if (!a)
            continue;
        a->setText(captionOf(c.startUp, c.english, c.chinese, column));
        // Until the first language switch a few buttons keep their own designed caption; from
        // then on every button shows its item's.
        a->setIconText(column == StartUpCaptions && c.buttonStartUp ? QString::fromUtf8(c.buttonStartUp)
                                                                     : QString());
    }
}

void frmMDI::openTransfer() {
    if (!allowed(InventoryOrMaster))
        return;
    frmTransfer dialog(this);
    dialog.exec();
}

void frmMDI::backupDataFile() {
    if (!allowed(SystemRight))
        return;
    // The backup refuses an existing file itself, so the dialog does not offer to overwrite it.
    const QString target = QFileDialog::getSaveFileName(
        this, transferItem(1)->text(), QFileInfo(data::program().DataFilePath).completeBaseName() +
                                              QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmm")) +
                                              QStringLiteral(".mdb"),
        QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!target.isEmpty())
        BackupWithProgress(this, target);
}

void frmMDI::restoreDataFile() {
    if (!allowed(SystemRight))
        return;
    const QString backup = QFileDialog::getOpenFileName(this, transferItem(2)->text());
    if (!backup.isEmpty())
        RestoreWithProgress(this, backup);
}

void frmMDI::fsb_English() {
    applyCaptions(EnglishCaptions);
    data::program().AppTitle = appTitleFor(false);
    refreshTitle();
}

void frmMDI::fsb_Chinese() {
    applyCaptions(ChineseCaptions);
    data::program().AppTitle = appTitleFor(true);
    refreshTitle();
}

void frmMDI::applyLanguage() {
    // The panel's buttons show the actions' captions, so the main window goes first.
    if (data::program().isChinese()) {
        fsb_Chinese();
        m_panel->fsb_Chinese();
    } else {
        fsb_English();
        m_panel->fsb_English();
    }
}

QMdiSubWindow* frmMDI::openChild(ui::ChildWindow* window, Qt::WindowFlags flags) {
    if (!window)
        return nullptr;
    hidePanel();
    QMdiSubWindow* sub = m_mdi->addSubWindow(window, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->place();
    connect(window, &ui::ChildWindow::closed, this, &frmMDI::showPanel);
    sub->show();
    window->setFocus();
    return sub;
}

void frmMDI::showPanel() {
    m_panel->place();
    m_panelWindow->show();
    m_panelWindow->lower();
}

void frmMDI::hidePanel() {
    m_panelWindow->hide();
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize && !m_panelWindow->isHidden())
        m_panel->place();
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::run(const Command& command) {
    if (!allowed(command.right))
        return;
    switch (command.opens) {
    case Opens::Separator:
    case Opens::Nothing:
        return;
    case Opens::Exit:
        close();
        return;
    case Opens::About: {
        frmAbout about(this);
        about.exec();
        return;
    }
    case Opens::Transfer:
        openTransfer();
        return;
    case Opens::Backup:
        backupDataFile();
        return;
    case Opens::Restore:
        restoreDataFile();
        return;
    case Opens::ReportMenu:
        data::program().ReportGroup = contextOf(command);
        // A panel like the main one: no caption bar to minimise it away with.
        openChild(createWindow(command, this), Qt::FramelessWindowHint);
        return;
    default:
        break;
    }
    std::optional<ui::BusyCursor> busy;
    if (showsBusyCursor(command))
        busy.emplace();
    // The one place the program-wide type is set; the window gets it in its constructor.
    if (const QString context = contextOf(command); !context.isEmpty())
        data::program().CurrentType = context;
    openChild(createWindow(command, this));
}

void frmMDI::runAt(MainMenu menu, int index) {
    if (const Command* command = commandAt(menu, index))
        run(*command);
}

void frmMDI::fsb_file(int index) {
    runAt(MainMenu::File, index);
}

void frmMDI::fsb_sales(int index) {
    runAt(MainMenu::Sales, index);
}

void frmMDI::fsb_purchase(int index) {
    runAt(MainMenu::Purchase, index);
}

void frmMDI::fsb_inv(int index) {
    runAt(MainMenu::Inventory, index);
}

void frmMDI::fsb_report(int index) {
    runAt(MainMenu::Reports, index);
}

void frmMDI::fsb_master(int index) {
    runAt(MainMenu::Master, index);
}

void frmMDI::fsb_system(int index) {
    runAt(MainMenu::System, index);
}

void frmMDI::fsb_help(int index) {
    runAt(MainMenu::Help, index);
}

void frmMDI::onSubWindowActivated(QMdiSubWindow* window) {
    auto* child = window ? qobject_cast<ui::ChildWindow*>(window->widget()) : nullptr;
    const QList<QMenu*> own = child ? child->ownMenus() : QList<QMenu*>();
    if (own.isEmpty()) {
        restoreMainMenus();
        return;
    }
    menuBar()->clear();
    for (QMenu* m : own)
        menuBar()->addMenu(m);
}

void frmMDI::restoreMainMenus() {
    const QList<QAction*> current = menuBar()->actions();
    if (!current.isEmpty() && current.first() == m_mainMenus.first()->menuAction())
        return;
    menuBar()->clear();
    for (QMenu* m : m_mainMenus)
        menuBar()->addMenu(m);
}

void frmMDI::closeEvent(QCloseEvent* event) {
    // Every child closes first; an editor whose changes the user keeps stops the exit.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub == m_panelWindow)
            continue;
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace shell
