#include "security/frmUser.h"

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/RecordBinding.h"
#include "security/PasswordHash.h"
#include "security/frmUserFind.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <new>

namespace security {

namespace {

constexpr int SystemRight = 6;

// The record in the order it is loaded and written. The password boxes are not bound: a save
// writes the hash of what they hold, and a load never fills them.
forms::EditorDeclaration userDeclaration() {
    using forms::FieldRole;
    return forms::EditorDeclaration({
        {"txt_fd_0", "sUSR_CODE", FieldRole::Key, "lbl_user_id", "User ID", "編號"},
        {"txt_fd_1", "sUSR_NAME", FieldRole::Field, "lbl_name", "Name", "姓名"},
        {"lblPasswordHash", "sUSR_PASSWORD", FieldRole::Written, {}, {}, {}},
        {"chk_fd_0", "bUSR_RIGHT01", FieldRole::Field, "chk_fd_0", "Sales", "銷售"},
        {"chk_fd_1", "bUSR_RIGHT02", FieldRole::Field, "chk_fd_1", "Purchase", "採購"},
        {"chk_fd_2", "bUSR_RIGHT03", FieldRole::Field, "chk_fd_2", "Inventory", "倉務"},
        {"chk_fd_3", "bUSR_RIGHT04", FieldRole::Field, "chk_fd_3", "Reports", "報表"},
        {"chk_fd_4", "bUSR_RIGHT05", FieldRole::Field, "chk_fd_4", "Master Data", "基本資料"},
        {"chk_fd_5", "bUSR_RIGHT06", FieldRole::Field, "chk_fd_5", "System", "系統"},
        {"lbl_stamp", "nUSR_STAMP", FieldRole::Stamp, {}, {}, {}},
        {"txt_fd_2", {}, FieldRole::Caption, "lbl_password", "Password", "密碼"},
        {"txt_fd_3", {}, FieldRole::Caption, "lbl_confirm", "Confirm Password ", "確認"},
        {{}, {}, FieldRole::Caption, "lbl2_access_right", "Access Right", "使用權限"},
    });
}

void setRegular(QWidget* widget, int pointSize = 0) {
    QFont f = widget->font();
    f.setBold(false);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    widget->setFont(f);
}

} // namespace

frmUser* frmUser::open(QWidget* parent) {
    // The System menu is off without the right; no other way in may get further.
    if (!data::program().hasRight(SystemRight))
        return nullptr;
    return new frmUser(parent);
}

frmUser::frmUser(QWidget* parent) : forms::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmUser"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("User Maintenance"));
    const forms::EditorDeclaration declaration = userDeclaration();
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    // The ID is the key of a stored user, so it is editable only while the record is new. The
    // base class switches the record commands right after the mode, and every move between
    // "ADD" and "EDIT" switches New or Delete, so following the items keeps the box in step.
    for (int i : {0, 2, 3, 5})
        connect(recordItem(i), &QAction::changed, this, &frmUser::syncCodeEditable);
    if (data::program().isChinese())
        applyChineseCaptions();
    startNewRecord();
    syncCodeEditable();
}

void frmUser::buildForm(const forms::EditorDeclaration& d) {
    static const int limits[] = {13, 30, 8, 8};
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        m_fields[i]->setMaxLength(limits[i]);
        watch(m_fields[i]);
    }
    m_fields[2]->setEchoMode(QLineEdit::Password);
    m_fields[3]->setEchoMode(QLineEdit::Password);
    m_passwordHash = new QLabel(this);
    m_passwordHash->setObjectName(QStringLiteral("lblPasswordHash"));
    m_passwordHash->setVisible(false);

    auto* form = new QGridLayout;
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl_user_id")), 0, 0);
    form->addWidget(m_fields[0], 0, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl_name")), 1, 0);
    form->addWidget(m_fields[1], 1, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl_password")), 2, 0);
    form->addWidget(m_fields[2], 2, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl_confirm")), 3, 0);
    form->addWidget(m_fields[3], 3, 1);
    form->setColumnStretch(1, 1);
    bodyLayout()->addLayout(form);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("fra_access_right"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* rights = new QGridLayout(box);
    QLabel* heading = d.makeLabel(box, QStringLiteral("lbl2_access_right"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    rights->addWidget(heading, 0, 0, 1, 2);
    // Sales, Purchase and Inventory in the first column; Reports, Master Data and System in the second.
    // Ticking a right marks nothing by itself: any save needs the password typed anew anyway.
    for (int i = 0; i < RightCount; ++i) {
        m_rights[i] = new QCheckBox(box);
        m_rights[i]->setObjectName(QStringLiteral("chk_fd_%1").arg(i));
        rights->addWidget(m_rights[i], 1 + i % 3, i / 3);
    }
    bodyLayout()->addWidget(box);
    bodyLayout()->addStretch(1);
    d.applyCaptions(this, false); // the check boxes' English captions
}

void frmUser::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("使用者"));
    applyChineseCommandCaptions();
    recordMenu()->setTitle(QStringLiteral("記錄(&Q)"));
    declaration().applyCaptions(this, true);
    for (const char* name : {"lbl_user_id", "lbl_name", "lbl_password", "lbl_confirm"})
        setRegular(findChild<QLabel*>(QString::fromLatin1(name)), 11);
    setRegular(findChild<QLabel*>(QStringLiteral("lbl2_access_right")));
    for (QCheckBox* r : m_rights)
        setRegular(r, 11);
}

void frmUser::syncCodeEditable() {
    m_fields[0]->setReadOnly(saveMode() != forms::SaveMode::Add);
}

void frmUser::clearRecord() {
    m_fields[0]->clear();
    m_fields[1]->clear();
    const QString proposed = data::GetParam(QStringLiteral("DEFAULT_PASSWORD"));
    m_fields[2]->setText(proposed);
    m_fields[3]->setText(proposed);
    m_passwordHash->clear();
    for (QCheckBox* r : m_rights)
        r->setChecked(false);
}

bool frmUser::validateSave() {
    const ui::MessageTexts& m = ui::messages();
    auto refuse = [](const QString& message, QLineEdit* focus) {
        ui::prompt().ok(message);
        focus->setFocus();
        return false;
    };
    if (m_fields[0]->text().trimmed().isEmpty())
        return refuse(m.MsgEnterUserId, m_fields[0]);
    if (m_fields[2]->text().trimmed().isEmpty())
        return refuse(m.MsgEnterPassword, m_fields[2]);
    if (m_fields[2]->text().toUpper() != m_fields[3]->text().toUpper())
        return refuse(m.MsgConfirmPassword, m_fields[2]);
    try {
        // Upper-cased, as the login hashes what it verifies: the password's case never matters.
        m_passwordHash->setText(HashPassword(m_fields[2]->text().trimmed().toUpper()));
    } catch (const std::bad_alloc&) {
        forms::ShowResult(QStringLiteral("SAVE"), false);
        return false;
    }
    return true;
}

bool frmUser::checkDelete() {
    // A user that was never stored has nothing to delete, whatever the answer was.
    return m_fields[0]->isReadOnly();
}

bool frmUser::loadRecord(const QString& code) {
    if (!RecordEditor::loadRecord(code))
        return false;
    // Nothing of the stored password comes back: a save needs it typed again, twice.
    m_fields[2]->clear();
    m_fields[3]->clear();
    return true;
}

void frmUser::openFinder() {
    frmUserFind finder;
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

} // namespace security
