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
#include "shell/MenuCaptions.h"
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

// The right that governs each main menu.
enum Right { SalesRight = 1, PurchaseRight, InventoryRight, ReportsRight, MasterRight, SystemRight };

const char* const MenuRights[][2] = {{"mnu_sales", "1"}, {"mnu_purchase", "2"}, {"mnu_inv", "3"},
                                     {"mnu_rpt", "4"},   {"mnu_master", "5"},   {"mnu_system", "6"}};

QString appTitleFor(bool chinese) {
    return chinese ? QStringLiteral("Quel批發系統 3.0") : QStringLiteral("Quel Sales 3.0");
}

// The child windows the commands open.
enum class Window { Company, Product, CodeTable, Currency, Config, User, Password, Document, Payment,
                    Adjustment, ReportMenu };

// The windows get the type (or report group) the command set in CurrentType (ReportGroup).
// nullptr (a user editor without the System right) leaves the panel up.
ui::ChildWindow* createWindow(Window window, frmMDI* main) {
    switch (window) {
    case Window::Company:
        return new masters::frmCompany(data::program().CurrentType);
    case Window::Product:
        return new masters::frmProduct;
    case Window::CodeTable:
        return new masters::frmMAST01(data::program().CurrentType);
    case Window::Currency:
        return new masters::frmMAST02;
    case Window::Config: {
        auto* config = new config::frmConfig;
        QObject::connect(config, &config::frmConfig::languageChanged, main, &frmMDI::applyLanguage);
        return config;
    }
    case Window::User:
        return security::frmUser::open(); // nullptr without the System right
    case Window::Password:
        return new security::frmPassword;
    case Window::ReportMenu:
        return new reports::frmRptMenu(data::program().ReportGroup);
    case Window::Payment:
        return new settlement::frmPayment(data::program().CurrentType);
    case Window::Document:
        return new trading::frmQuotation(data::program().CurrentType);
    case Window::Adjustment:
        return new trading::frmAdjustment;
    }
    return nullptr;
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
    for (const MenuDefinition& def : mainMenuDefinitions()) {
        QMenu* menu = menuBar()->addMenu(captionOf(def.menu, StartUpCaptions));
        menu->setObjectName(QString::fromUtf8(def.menu.name));
        m_mainMenus.append(menu);
        const QString menuName = menu->objectName();
        for (int i = 0; i < int(def.items.size()); ++i) {
            QAction* action = menu->addAction(captionOf(def.items[size_t(i)], StartUpCaptions));
            action->setObjectName(QString::fromUtf8(def.items[size_t(i)].name));
            if (action->text() == QLatin1String("-")) {
                // A plain line: some styles would print a separator's text beside it.
                action->setText(QString());
                action->setSeparator(true);
                continue;
            }
            connect(action, &QAction::triggered, this, [this, menuName, i] {
                if (menuName == QLatin1String("mnu_file"))
                    fsb_file(i);
                else if (menuName == QLatin1String("mnu_sales"))
                    fsb_sales(i);
                else if (menuName == QLatin1String("mnu_purchase"))
                    fsb_purchase(i);
                else if (menuName == QLatin1String("mnu_inv"))
                    fsb_inv(i);
                else if (menuName == QLatin1String("mnu_rpt"))
                    fsb_report(i);
                else if (menuName == QLatin1String("mnu_master"))
                    fsb_master(i);
                else if (menuName == QLatin1String("mnu_system"))
                    fsb_system(i);
                else if (menuName == QLatin1String("mnu_help"))
                    fsb_help(i);
            });
        }
    }
    QMenu* file = menu(QStringLiteral("mnu_file"));
    file->addSeparator();
    static const char* const names[] = {"itm_file_transfer", "itm_file_backup", "itm_file_restore"};
    for (int i = 0; i < 3; ++i) {
        m_transferItems[i] = file->addAction(QString());
        m_transferItems[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    connect(m_transferItems[0], &QAction::triggered, this, &frmMDI::openTransfer);
    connect(m_transferItems[1], &QAction::triggered, this, &frmMDI::backupDataFile);
    connect(m_transferItems[2], &QAction::triggered, this, &frmMDI::restoreDataFile);
    applyCaptions(StartUpCaptions);
}

QMenu* frmMDI::menu(const QString& name) const {
    for (QMenu* m : m_mainMenus)
        if (m->objectName() == name)
            return m;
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
    for (const auto& mr : MenuRights)
        menu(QString::fromLatin1(mr[0]))->setEnabled(false);
    item(QStringLiteral("mnu_file"), 0)->setEnabled(false);
    for (QAction* a : m_transferItems)
        a->setEnabled(false);
    refreshTitle();
    // The whole screen, also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    if (p.isChinese())
        fsb_Chinese();

    // The panel's own start-up.
    item(QStringLiteral("mnu_master"), 6)->setVisible(false);
    m_panel->startUp();
    showPanel();
    return true;
}

void frmMDI::applyRights() {
    const data::ProgramValues& p = data::program();
    item(QStringLiteral("mnu_file"), 0)->setEnabled(true);
    m_transferItems[0]->setEnabled(p.hasRight(InventoryRight) || p.hasRight(MasterRight));
    m_transferItems[1]->setEnabled(p.hasRight(SystemRight));
    m_transferItems[2]->setEnabled(p.hasRight(SystemRight));
    for (const auto& mr : MenuRights)
        menu(QString::fromLatin1(mr[0]))->setEnabled(p.hasRight(QString::fromLatin1(mr[1]).toInt()));
    m_panel->applyRights();
}

void frmMDI::refreshTitle() {
    const data::ProgramValues& p = data::program();
    setWindowTitle(p.CorpName + QStringLiteral(" - ") + p.AppTitle + QStringLiteral(" - ") + p.DataFileName);
}

void frmMDI::applyCaptions(int column) {
    for (const MenuDefinition& def : mainMenuDefinitions()) {
        QMenu* m = menu(QString::fromUtf8(def.menu.name));
        m->setTitle(captionOf(def.menu, column));
        const QList<QAction*> actions = m->actions();
        for (int i = 0; i < int(def.items.size()) && i < actions.size(); ++i)
            if (!actions[i]->isSeparator())
                actions[i]->setText(captionOf(def.items[size_t(i)], column));
    }
    const bool chinese = column == ChineseCaptions;
    static const char* const captions[][2] = {
        {"Import / Export...", "匯入 / 匯出..."}, {"Backup...", "備份..."}, {"Restore...", "還原..."}};
    for (int i = 0; i < 3; ++i)
        if (m_transferItems[i])
            m_transferItems[i]->setText(QString::fromUtf8(captions[i][chinese ? 1 : 0]));
}

void frmMDI::openTransfer() {
    const data::ProgramValues& p = data::program();
    if (!p.hasRight(InventoryRight) && !p.hasRight(MasterRight))
        return;
    frmTransfer dialog(this);
    dialog.exec();
}

void frmMDI::backupDataFile() {
    if (!commandAllowed(SystemRight))
        return;
    // The backup refuses an existing file itself, so the dialog does not offer to overwrite it.
    const QString target = QFileDialog::getSaveFileName(
        this, m_transferItems[1]->text(), QFileInfo(data::program().DataFilePath).completeBaseName() +
                                              QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmm")) +
                                              QStringLiteral(".mdb"),
        QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!target.isEmpty())
        BackupWithProgress(this, target);
}

void frmMDI::restoreDataFile() {
    if (!commandAllowed(SystemRight))
        return;
    const QString backup = QFileDialog::getOpenFileName(this, m_transferItems[2]->text());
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
    // The panel copies the menu captions, so the main window goes first.
    if (data::program().isChinese()) {
        fsb_Chinese();
        m_panel->fsb_Chinese();
    } else {
        fsb_English();
        m_panel->fsb_English();
    }
}

bool frmMDI::commandAllowed(int right) const {
    // Menus and buttons are disabled without the right; a shortcut or a stray call must not
    // get further than they would.
    return data::program().hasRight(right);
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

void frmMDI::fsb_file(int index) {
    if (index == 0) {
        if (ui::ChildWindow* w = createWindow(Window::Password, this))
            openChild(w);
    } else if (index == 2) {
        close();
    }
}

void frmMDI::fsb_sales(int index) {
    static const char* const types[] = {"QT", "ST", "SR", "SP"};
    if (index < 0 || index > 3 || !commandAllowed(SalesRight))
        return;
    ui::BusyCursor busy;
    data::program().CurrentType = QString::fromLatin1(types[index]);
    openChild(createWindow(index == 3 ? Window::Payment : Window::Document, this));
}

void frmMDI::fsb_purchase(int index) {
    static const char* const types[] = {"PO", "PT", "PR", "PP"};
    if (index < 0 || index > 3 || !commandAllowed(PurchaseRight))
        return;
    ui::BusyCursor busy;
    data::program().CurrentType = QString::fromLatin1(types[index]);
    openChild(createWindow(index == 3 ? Window::Payment : Window::Document, this));
}

void frmMDI::fsb_inv(int index) {
    if (index < 0 || index > 3 || !commandAllowed(InventoryRight))
        return;
    ui::BusyCursor busy;
    data::ProgramValues& p = data::program();
    switch (index) {
    case 0:
        p.CurrentType = QStringLiteral("WAREHOUSE");
        openChild(createWindow(Window::CodeTable, this));
        break;
    case 1:
        p.CurrentType = QStringLiteral("CATEGORY");
        openChild(createWindow(Window::CodeTable, this));
        break;
    case 2:
        openChild(createWindow(Window::Product, this));
        break;
    case 3:
        p.CurrentType = QStringLiteral("AD");
        openChild(createWindow(Window::Adjustment, this));
        break;
    }
}

void frmMDI::fsb_report(int index) {
    static const char* const groups[] = {"SALES_REPORTS", "PURCHASE_REPORTS", "INVENTORY_REPORTS"};
    if (index < 0 || index > 2 || !commandAllowed(ReportsRight))
        return;
    data::program().ReportGroup = QString::fromLatin1(groups[index]);
    // A panel like the main one: no caption bar to minimise it away with.
    openChild(createWindow(Window::ReportMenu, this), Qt::FramelessWindowHint);
}

void frmMDI::fsb_master(int index) {
    static const char* const types[] = {"CU", "VE", "COUNTRY", "CURRENCY_RATE", "PAY_METHOD", "PAY_TERM"};
    if (index < 0 || index > 5 || !commandAllowed(MasterRight))
        return; // the V.I.P. item (6) is hidden and does nothing
    ui::BusyCursor busy;
    data::program().CurrentType = QString::fromLatin1(types[index]);
    if (index <= 1)
        openChild(createWindow(Window::Company, this));
    else if (index == 3)
        openChild(createWindow(Window::Currency, this));
    else
        openChild(createWindow(Window::CodeTable, this));
}

void frmMDI::fsb_system(int index) {
    if (index < 0 || index > 1 || !commandAllowed(SystemRight))
        return;
    ui::BusyCursor busy;
    openChild(createWindow(index == 0 ? Window::User : Window::Config, this));
}

void frmMDI::fsb_help(int index) {
    if (index != 0)
        return;
    frmAbout about(this);
    about.exec();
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
