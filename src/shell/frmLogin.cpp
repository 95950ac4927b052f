/*
 * Builds the login dialog and checks the user. The constructor lays out the logo, the user ID and
 * password boxes, OK and Cancel, then centres the dialog on the screen and fixes its size. login,
 * run by OK, connects to the database and reads the profile and messages. It then looks up the
 * user ID and checks the password, stopping at the first failure with a prompt and an Outcome. On
 * success it stores the user's rights, calls the handler given to setOnLoggedIn and accepts.
 */
#include "shell/frmLogin.h"

#include "data/ProgramValues.h"
#include "data/Profile.h"
#include "data/Sql.h"
#include "security/UserStore.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/Prompt.h"
#include "widgets/TextInput.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace shell {

namespace {

// Selects the whole text when the box receives the focus, as the login boxes do.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    // selectAll is deferred with a zero-delay single shot so it runs after the focus change, and
    // any mouse press that caused it, have been handled. The base filter returns false, so the
    // event still reaches the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    data::ProgramValues& p = data::program();
    // The program-wide title is set before the main window exists; the main window's language
    // switch later replaces it.
    p.AppTitle = QStringLiteral("Quelmara 3.0");
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(p.AppTitle);
    setWindowIcon(QIcon(QStringLiteral(":/resources/quel.png")));
    // CustomizeWindowHint with only the title and close hints leaves no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setStyleSheet(QStringLiteral("QDialog#frmLogin { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #1f4e79, stop:1 #6b9ac4); }"
                                 "QDialog#frmLogin QLabel { color: white; }"));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("img_logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/resources/logo.png")));

    auto* userLabel = new QLabel(QStringLiteral("User ID"), this);
    userLabel->setObjectName(QStringLiteral("lbl2_user_id"));
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("txt_usr_id"));
    m_userId->setMaxLength(8);
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), this);
    passwordLabel->setObjectName(QStringLiteral("lbl2_password"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txt_pwd"));
    m_password->setMaxLength(8);
    m_password->setEchoMode(QLineEdit::Password);
    // One filter object, owned by the dialog, serves both boxes and is deleted with it.
    auto* focusSelect = new SelectAllOnFocus(this);
    m_userId->installEventFilter(focusSelect);
    m_password->installEventFilter(focusSelect);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* version = new QLabel(QStringLiteral("Official Release 3.0.2"), this);
    version->setObjectName(QStringLiteral("Label1"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(logo, 0, 0, 3, 1);
    grid->addWidget(userLabel, 0, 1);
    grid->addWidget(m_userId, 0, 2);
    grid->addWidget(passwordLabel, 1, 1);
    grid->addWidget(m_password, 1, 2);
    grid->addWidget(ok, 0, 3);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(version, 3, 0, 1, 4, Qt::AlignRight);

    // The lambda discards the Outcome; login itself shows any message.
    connect(ok, &QPushButton::clicked, this, [this] { login(); });
    // Cancel (and Esc, through QDialog::reject) ends the program at once.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    widgets::guardTextInput(this);
    ui::CenterOnScreen(this, DesignWidth, DesignHeight);
    // Freezes whatever size the centring gave the dialog.
    setFixedSize(size());
}

frmLogin::Outcome frmLogin::login() {
    data::ProgramValues& p = data::program();
    QString failure;
    // The connection is attempted on every press of OK rather than in the constructor, and a
    // failure goes to the fatal prompt with the reason it filled in.
    if (!data::ConnectDatabase(&failure)) {
        ui::prompt().fatal(failure);
        return Outcome::NotConnected;
    }

    // Both calls come before the checks below, whose prompts take their texts from ui::messages().
    data::ReadProfile();
    ui::fsb_Message();

    // Set before the checks, so CurrentUser keeps the typed ID even after a failure. Both ID and
    // password are trimmed and upper-cased, e.g. " admin " becomes "ADMIN", so case never matters.
    p.CurrentUser = m_userId->text().trimmed().toUpper();
    // Held only for this check: the password change verifies against the stored hash.
    const QString password = m_password->text().trimmed().toUpper();
    if (p.CurrentUser.isEmpty()) {
        ui::prompt().ok(ui::messages().MsgEnterUserId);
        m_userId->setFocus();
        return Outcome::EmptyUserId;
    }

    const std::optional<security::StoredUser> user = security::UserStore::find(p.CurrentUser);
    // Unlike the other failures, an unknown user leaves the focus where it is.
    if (!user) {
        ui::prompt().ok(ui::messages().MsgWrongUserId);
        return Outcome::UnknownUser;
    }
    if (!user->accepts(password)) {
        ui::prompt().ok(ui::messages().MsgWrongPassword);
        m_password->setFocus();
        return Outcome::WrongPassword;
    }
    // Rights are copied only once both checks have passed.
    p.UserRights = user->rights;

    // With no handler set, the dialog still accepts and reports LoggedIn.
    if (m_onLoggedIn)
        m_onLoggedIn();
    accept();
    return Outcome::LoggedIn;
}

} // namespace shell
