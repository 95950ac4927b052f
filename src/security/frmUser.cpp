#include "security/frmUser.h"

#include "data/ProgramValues.h"
#include "data/RecordBinding.h"
#include "data/Sql.h"
#include "security/PasswordHash.h"
#include "security/frmUserFind.h"
#include "shell/Messages.h"
#include "shell/Prompt.h"
#include "widgets/Controls.h"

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

struct RightCaption {
    const char* english;
    const char* chinese;
};

const RightCaption RightCaptions[frmUser::RightCount] = {
    {"Sales", "銷售"},   {"Purchase", "採購"},        {"Inventory", "倉務"},
    {"Reports", "報表"}, {"Master Data", "基本資料"}, {"System", "系統"},
};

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

frmUser::frmUser(QWidget* parent) : data::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmUser"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("User Maintenance"));
    buildForm();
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

void frmUser::buildForm() {
    static const char* const tags[] = {"sUSR_CODE", "sUSR_NAME", nullptr, nullptr};
    static const int limits[] = {13, 30, 8, 8};
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        m_fields[i]->setMaxLength(limits[i]);
        if (tags[i])
            data::setControlTag(m_fields[i], QString::fromLatin1(tags[i]));
        watch(m_fields[i]);
    }
    // The password boxes are not bound: a save writes the hash of what they hold, and a load
    // never fills them.
    m_fields[2]->setEchoMode(QLineEdit::Password);
    m_fields[3]->setEchoMode(QLineEdit::Password);
    m_passwordHash = new QLabel(this);
    m_passwordHash->setObjectName(QStringLiteral("lblPasswordHash"));
    m_passwordHash->setVisible(false);
    data::setControlTag(m_passwordHash, QStringLiteral("sUSR_PASSWORD"));
    data::setControlTag(stampLabel(), QStringLiteral("nUSR_STAMP"));

    auto* form = new QGridLayout;
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl_user_id"), QStringLiteral("User ID")), 0,
                    0);
    form->addWidget(m_fields[0], 0, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl_name"), QStringLiteral("Name")), 1, 0);
    form->addWidget(m_fields[1], 1, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl_password"), QStringLiteral("Password")), 2,
                    0);
    form->addWidget(m_fields[2], 2, 1);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl_confirm"), QStringLiteral("Confirm Password ")), 3, 0);
    form->addWidget(m_fields[3], 3, 1);
    form->setColumnStretch(1, 1);
    bodyLayout()->addLayout(form);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("fra_access_right"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* rights = new QGridLayout(box);
    QLabel* heading =
        widgets::namedLabel(box, QStringLiteral("lbl2_access_right"), QStringLiteral("Access Right"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    rights->addWidget(heading, 0, 0, 1, 2);
    // Sales, Purchase and Inventory in the first column; Reports, Master Data and System in the second.
    // Ticking a right marks nothing by itself: any save needs the password typed anew anyway.
    for (int i = 0; i < RightCount; ++i) {
        m_rights[i] = new QCheckBox(QString::fromUtf8(RightCaptions[i].english), box);
        m_rights[i]->setObjectName(QStringLiteral("chk_fd_%1").arg(i));
        data::setControlTag(m_rights[i], QStringLiteral("bUSR_RIGHT%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        rights->addWidget(m_rights[i], 1 + i % 3, i / 3);
    }
    bodyLayout()->addWidget(box);
    bodyLayout()->addStretch(1);
}

void frmUser::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("使用者"));
    applyChineseCommandCaptions();
    recordMenu()->setTitle(QStringLiteral("記錄(&Q)"));
    const QList<QPair<const char*, QString>> labels{{"lbl_user_id", QStringLiteral("編號")},
                                                    {"lbl_name", QStringLiteral("姓名")},
                                                    {"lbl_password", QStringLiteral("密碼")},
                                                    {"lbl_confirm", QStringLiteral("確認")}};
    for (const auto& [name, text] : labels) {
        auto* label = findChild<QLabel*>(QString::fromLatin1(name));
        label->setText(text);
        setRegular(label, 11);
    }
    auto* heading = findChild<QLabel*>(QStringLiteral("lbl2_access_right"));
    heading->setText(QStringLiteral("使用權限"));
    setRegular(heading);
    for (int i = 0; i < RightCount; ++i) {
        m_rights[i]->setText(QString::fromUtf8(RightCaptions[i].chinese));
        setRegular(m_rights[i], 11);
    }
}

void frmUser::syncCodeEditable() {
    m_fields[0]->setReadOnly(saveMode() != QLatin1String("ADD"));
}

data::ControlList frmUser::keyControls() const {
    return {m_fields[0]};
}

data::ControlList frmUser::fieldControls() const {
    data::ControlList fields{m_fields[1], m_passwordHash};
    for (QCheckBox* r : m_rights)
        fields << r;
    fields << stampLabel();
    return fields;
}

data::ControlList frmUser::loadControls() const {
    data::ControlList controls{m_fields[0], m_fields[1]};
    for (QCheckBox* r : m_rights)
        controls << r;
    controls << stampLabel();
    return controls;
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
    const shell::MessageTexts& m = shell::messages();
    auto refuse = [](const QString& message, QLineEdit* focus) {
        shell::prompt().ok(message);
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
        data::ShowResult(QStringLiteral("SAVE"), false);
        return false;
    }
    return true;
}

bool frmUser::canDelete() {
    // The question always comes first; a user that was never stored then has nothing to delete,
    // whatever the answer.
    if (m_fields[0]->isReadOnly())
        return true;
    shell::prompt().yesNo(shell::messages().MsgConfirmDelete, false);
    return false;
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
    data::ShowFinder(finder);
}

} // namespace security
