/*
 * Builds the About dialog: the logo on the left; the icon, a bold title and selectable details on
 * the right; and OK at the bottom right, which accepts. detailsText asks the open database, if
 * there is one, for its engine version. For a file database it also asks for the file path and the
 * cipher version. Where a query gives nothing, it falls back to "unknown" or to the configured
 * file name. The constructor centres the dialog on the main window at its design size, then only
 * lets it grow.
 */
#include "shell/frmAbout.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "ui/Placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

frmAbout::frmAbout(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // Drops the title-bar help button on platforms that show one.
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
    // The title is six points larger than the label's default font, e.g. 9 becomes 15.
    f.setPointSize(f.pointSize() + 6);
    title->setFont(f);

    // What a support call asks first.
    auto* details = new QLabel(detailsText(), this);
    details->setObjectName(QStringLiteral("lbl_details"));
    // Mouse selection lets the user copy the lines into a support message.
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    auto* right = new QVBoxLayout;
    right->addWidget(icon, 0, Qt::AlignLeft);
    right->addWidget(title);
    right->addWidget(details);
    right->addStretch();
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);

    ui::PlaceForm(mainWindow, this, QStringLiteral("CENTER"), DesignWidth, DesignHeight);
    // The details need more room than the design gave the title alone.
    const QSize needed = sizeHint().expandedTo(size());
    // expandedTo keeps the larger of each dimension. For example, a placed size of 360×220 with a
    // hint of 400×200 gives 400×220. The dialog never shrinks below its placed size, and resize is
    // skipped when nothing would change.
    if (needed != size())
        resize(needed);
}

QString frmAbout::detailsText() {
    const QString unknown = QStringLiteral("unknown");
    // Db is null when no database is open; then no query runs and every engine field reads
    // "unknown".
    data::Database* db = data::program().Db.get();
    QString engine;
    if (db) {
        // The first field of the first row holds the version. An error or an empty result leaves
        // engine empty.
        data::Cursor version = data::RunQuery(data::dialect::engineVersionQuery());
        if (version.ok() && !version.eof())
            engine = data::FieldValue(version.field(0), u's');
    }
    if (engine.isEmpty())
        engine = unknown;
    QString engineLine;
    QString location;
    // A null database also takes the file branch, showing the configured file name with an unknown
    // cipher.
    if (db && db->isServer()) {
        // A server has no file and no cipher: support asks which server and which database.
        engineLine = QStringLiteral("PostgreSQL ") + engine;
        location = QStringLiteral("Database: ") + db->displayName();
    } else {
        QString cipher;
        QString file = data::program().DataFileName;
        if (db) {
            // SQLite's database_list rows are seq, name, file; field 2 of the first row is the
            // main database's path. An empty path keeps the configured DataFileName.
            data::Cursor files = data::RunQuery(QStringLiteral("pragma database_list"));
            if (files.ok() && !files.eof() && !data::FieldValue(files.field(2), u's').isEmpty())
                file = data::FieldValue(files.field(2), u's');
            // If the query fails or returns no row, cipher stays empty and prints as "unknown".
            data::Cursor version = data::RunQuery(QStringLiteral("pragma cipher_version"));
            if (version.ok() && !version.eof())
                cipher = data::FieldValue(version.field(0), u's');
        }
        engineLine = QStringLiteral("SQLCipher %1 (SQLite %2)").arg(cipher.isEmpty() ? unknown : cipher, engine);
        location = QStringLiteral("Data file: ") + file;
    }
    // The multi-argument arg fills %1 to %4 in one pass, so a "%" inside a value such as a file
    // path is not substituted again.
    return QStringLiteral("Version %1\nQt %2\n%3\n%4\nLicence: proprietary, all rights reserved")
        .arg(QStringLiteral(QUEL_VERSION), QString::fromLatin1(qVersion()), engineLine, location);
}

} // namespace shell
