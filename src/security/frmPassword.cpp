/*
 * A child window where the logged-in user replaces their own password. The constructor builds
 * three masked boxes, wires OK, Cancel and Enter, and switches the captions when the program runs
 * in Chinese. event keeps the enclosing MDI frame at a fixed size. changePassword normalises the
 * three entries and stops at the first failed check, with a message and focus on the box to fix.
 * Otherwise it re-reads the user's row through UserStore and writes the new hash only if the old
 * password matches that row.
 */
#include "security/frmPassword.h"

#include "data/ProgramValues.h"
#include "security/UserStore.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace security {

namespace {

// The three password boxes differ only in object name: each is masked and holds at most eight
// characters.
QLineEdit* passwordBox(QWidget* parent, const QString& name) {
    QLineEdit* box = widgets::namedLineEdit(parent, name);
    box->setMaxLength(8);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

frmPassword::frmPassword(QWidget* parent) : ui::ChildWindow(parent) {
    setObjectName(QStringLiteral("frmPassword"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("Change Password"));

    m_quit = addFileMenu(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_currentUser = widgets::displayLabel(this, QStringLiteral("lbl_current_user"));
    // The user shown is read once, when the window is built, from the same program value that
    // changePassword looks up.
    m_currentUser->setText(data::program().CurrentUser);
    m_old = passwordBox(this, QStringLiteral("txt_old_pwd"));
    m_new = passwordBox(this, QStringLiteral("txt_new_pwd"));
    m_confirm = passwordBox(this, QStringLiteral("txt_confirm"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmd_ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    // The lambda drops the checked argument of clicked and discards the Outcome, which the button
    // has no use for.
    connect(m_ok, &QPushButton::clicked, this, [this] { changePassword(); });
    connect(m_cancel, &QPushButton::clicked, this, &frmPassword::closeWindow);
    // Not a dialog, so Enter in a box has to reach the default button itself.
    for (QLineEdit* box : {m_old, m_new, m_confirm})
        connect(box, &QLineEdit::returnPressed, m_ok, &QPushButton::click);

    auto* form = new QGridLayout;
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_current_user"), QStringLiteral("Current User")), 0, 0);
    form->addWidget(m_currentUser, 0, 1);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_old_password"), QStringLiteral("Old Password")), 1, 0);
    form->addWidget(m_old, 1, 1);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_new_password"), QStringLiteral("New Password")), 2, 0);
    form->addWidget(m_new, 2, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_confirm"), QStringLiteral("Confirm")), 3,
                    0);
    form->addWidget(m_confirm, 3, 1);
    form->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The Chinese captions overwrite the English ones set above, so this has to run after every
    // label and button exists.
    if (data::program().isChinese())
        applyChineseCaptions();
    widgets::guardTextInput(this);
    // Focus given to the window lands in the old-password box.
    setFocusProxy(m_old);
}

void frmPassword::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("更改密碼"));
    fileMenu()->setTitle(QStringLiteral("檔案(&F)"));
    m_quit->setText(QStringLiteral("離開"));
    const QList<QPair<const char*, QString>> labels{{"lbl2_current_user", QStringLiteral("使用者")},
                                                    {"lbl2_old_password", QStringLiteral("舊密碼")},
                                                    {"lbl2_new_password", QStringLiteral("新密碼")},
                                                    {"lbl2_confirm", QStringLiteral("確認")}};
    for (const auto& [name, text] : labels) {
        // Each label is found by the object name the constructor gave it.
        auto* label = findChild<QLabel*>(QString::fromLatin1(name));
        label->setText(text);
        widgets::setBold(label, false);
    }
    const QFont font = widgets::chineseFont();
    m_ok->setText(QStringLiteral("確定"));
    m_ok->setFont(font);
    m_cancel->setText(QStringLiteral("取消"));
    m_cancel->setFont(font);
}

bool frmPassword::event(QEvent* event) {
    // A fixed dialog border in the main window: no minimise, maximise or resizing.
    if (event->type() == QEvent::ParentChange) {
        // The flags are set when the window is placed in its MDI frame, because only from then on
        // is the frame its parent widget.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint);
    } else if (event->type() == QEvent::Show) {
        // The frame is fixed at whatever size it has when first shown, which stops any later
        // resizing.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setFixedSize(sub->size());
    }
    return ui::ChildWindow::event(event);
}

frmPassword::Outcome frmPassword::changePassword() {
    data::ProgramValues& p = data::program();
    const ui::MessageTexts& m = ui::messages();
    // All three entries are trimmed and upper-cased before any check, so " abc" and "ABC" count as
    // the same password, as the login treats them.
    const QString oldPassword = m_old->text().trimmed().toUpper();
    const QString newPassword = m_new->text().trimmed().toUpper();
    const QString confirmation = m_confirm->text().trimmed().toUpper();
    // Each refusal shows its message, puts focus on the box to correct and returns the outcome
    // that names the failed check; nothing is written.
    auto refuse = [](const QString& message, QLineEdit* focus, Outcome outcome) {
        ui::prompt().ok(message);
        focus->setFocus();
        return outcome;
    };
    // The checks run in this order, so when every box is empty only the old-password message
    // appears.
    if (oldPassword.isEmpty())
        return refuse(m.MsgEnterOldPassword, m_old, Outcome::EmptyOld);
    if (newPassword.isEmpty())
        return refuse(m.MsgEnterNewPassword, m_new, Outcome::EmptyNew);
    if (confirmation != newPassword)
        return refuse(m.MsgConfirmNewPasswordFailed, m_confirm, Outcome::NotConfirmed);
    // Checked against what is stored now: the user editor or another copy may have changed it.
    const std::optional<StoredUser> stored = UserStore::find(p.CurrentUser);
    // A missing row and a wrong password give the same message and the same outcome.
    if (!stored || !stored->accepts(oldPassword))
        return refuse(m.MsgOldPasswordWrong, m_old, Outcome::OldWrong);
    // This is reached only once the old password is verified; equal entries are refused, with
    // focus back on the old box.
    if (newPassword == oldPassword)
        return refuse(m.MsgPasswordSame, m_old, Outcome::Same);

    // The write holds only while the row still matches what find returned, so a change by the user
    // editor or another copy in between ends in Failed.
    if (!UserStore::changePassword(*stored, newPassword)) {
        m_old->setFocus();
        // When reportLastFileFault has already reported a fault, the generic failure message is
        // not shown after it.
        if (!ui::reportLastFileFault())
            ui::prompt().ok(m.MsgPasswordChangeFailed);
        return Outcome::Failed;
    }
    ui::prompt().ok(m.MsgPasswordChanged);
    // The window closes only after a successful write; every refusal leaves it open with the
    // entries in place.
    closeWindow();
    return Outcome::Changed;
}

} // namespace security
