#include "shell/frmAbout.h"

#include "ui/Placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

frmAbout::frmAbout(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QDialog#frmAbout { background-color: #d4d0c8; }"));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("img_logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/resources/logo.png")));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("img_icon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/resources/quel.png")));

    auto* title = new QLabel(QStringLiteral("Quelmara 3.0"), this);
    title->setObjectName(QStringLiteral("lbl2_title"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    title->setFont(f);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    auto* right = new QVBoxLayout;
    right->addWidget(icon, 0, Qt::AlignLeft);
    right->addWidget(title);
    right->addStretch();
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);

    ui::PlaceForm(mainWindow, this, QStringLiteral("CENTER"), DesignWidth, DesignHeight);
}

} // namespace shell
