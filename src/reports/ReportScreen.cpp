/*
 * Builds the frame shared by the report parameter screens and drives their preview. The
 * constructor lays out a fixed picture column, a middle column for the subclass's panels and a
 * button column. Preview, Clear, Close, Enter and Return all route to methods that read and write
 * the controls only through the subclass's parameters() and showParameters(). preview() validates
 * first. If the static preview hook is set, it hands the hook a fully built document. Otherwise it
 * prepares the report, reads its rows on this thread and passes it to the preview, which lays out
 * the pages in the background.
 */
#include "reports/ReportScreen.h"

#include "printing/BackgroundLayout.h"
#include "printing/ReportPreview.h"
#include "reports/ReportRegistry.h"
#include "ui/BusyCursor.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace reports {

namespace {

// A function-local static shared by every screen; while it holds an empty function, preview()
// takes the normal modal path.
ReportScreen::PreviewHook& previewHook() {
    static ReportScreen::PreviewHook hook;
    return hook;
}

} // namespace

// Replaces the hook for all screens at once; passing an empty function restores the modal preview.
void ReportScreen::setPreviewHook(PreviewHook hook) {
    previewHook() = std::move(hook);
}

ReportScreen::ReportScreen(const QString& reportId, const char* objectName, QWidget* parent)
    : ui::ChildWindow(parent), m_reportId(reportId.trimmed().toUpper()) {
    setObjectName(QString::fromLatin1(objectName));
    setDesign(QStringLiteral("LEFT_TOP"), 8160, 2600);
    addFileMenu(QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")));

    auto* row = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgReport"));
    picture->setPixmap(QPixmap(QStringLiteral(":/resources/logo.png"))
                           .scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFixedWidth(88);
    row->addWidget(picture);
    m_panels = new QVBoxLayout;
    row->addLayout(m_panels, 1);
    m_buttons = new QVBoxLayout;
    row->addLayout(m_buttons);

    auto* print = new QPushButton(QStringLiteral("&Preview Report"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setDefault(true);
    auto* clear = new QPushButton(QStringLiteral("C&lear"), this);
    clear->setObjectName(QStringLiteral("cmdClear"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {print, clear, close}) {
        b->setMinimumWidth(110);
        m_buttons->addWidget(b);
    }
    m_buttons->addStretch();
    connect(print, &QPushButton::clicked, this, &ReportScreen::preview);
    connect(clear, &QPushButton::clicked, this, &ReportScreen::clearParameters);
    connect(close, &QPushButton::clicked, this, &ReportScreen::closeWindow);
    // The default button: Enter previews wherever the focus is.
    for (const char* key : {"Return", "Enter"}) {
        auto* enter = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        // WidgetWithChildrenShortcut keeps the shortcut active only while focus is inside this
        // screen, so Enter in another window does not preview this report.
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, &ReportScreen::preview);
    }
}

QList<QMenu*> ReportScreen::ownMenus() const {
    return {fileMenu()};
}

// Columns 1 and 3 stretch, so caption and field pairs sit in columns 0-1 and 2-3. The grid comes
// back through the out-parameter, and the caller adds the panel to panelArea().
QWidget* ReportScreen::makePanel(QWidget* parent, const char* name, QGridLayout** grid) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    *grid = new QGridLayout(panel);
    (*grid)->setContentsMargins(0, 0, 0, 0);
    (*grid)->setColumnStretch(1, 1);
    (*grid)->setColumnStretch(3, 1);
    // The subclass later shows only the panel its report's registry entry names.
    panel->hide();
    return panel;
}

void ReportScreen::applyChineseButtons() {
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdPrint", "預覽報表"}, {"cmdClear", "清除"}, {"cmdClose", "關閉"}};
    // A button that findChild cannot find by name is skipped rather than dereferenced.
    for (const auto& b : buttons)
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(b.name))) {
            button->setText(QString::fromUtf8(b.caption));
            button->setFont(widgets::chineseFont(9));
        }
}

void ReportScreen::preview() {
    const ReportParameters p = parameters();
    // Validation runs before anything touches the database; validate() yields the message to show,
    // or nothing when every field is valid.
    if (auto bad = p.validate()) {
        ui::prompt().ok(*bad);
        return;
    }
    if (previewHook()) {
        // The lambda scopes the busy cursor to the build alone, so the cursor is restored before a
        // failure message or the hook runs.
        printing::ReportResult<printing::ReportDocument> doc = [&p] {
            ui::BusyCursor busy;
            return ReportRegistry::build(p);
        }();
        if (!doc) {
            ui::prompt().ok(doc.message());
            return;
        }
        // Hook path: the document is complete before the hook sees it, and no modal preview opens.
        previewHook()(*doc);
        return;
    }
    // The rows are read here, where the connection lives; the preview lays the pages out in the
    // background and shows the first one as soon as it is made.
    Prepared report = [&p]() -> Prepared {
        ui::BusyCursor busy;
        Prepared prepared = ReportRegistry::prepare(p);
        QString error;
        // readRows runs only when prepare succeeded; a failed read becomes a ReportRefused failure
        // carrying the error text readRows gave.
        if (prepared && !printing::BackgroundLayout::readRows(**prepared, &error))
            return printing::ReportFailure{printing::ReportFailure::Reason::ReportRefused, {}, {}, error};
        return prepared;
    }();
    if (!report) {
        ui::prompt().ok(report.message());
        return;
    }
    // The prepared report is moved into the preview; messages raised while it lays out pages go
    // through the same prompt.
    printing::ReportPreview::preview(
        std::move(*report), [](const QString& text) { ui::prompt().ok(text); }, this);
}

void ReportScreen::clearParameters() {
    // A copy of the current values is cleared and written back, so the controls show exactly what
    // clear() leaves.
    ReportParameters p = parameters();
    p.clear();
    showParameters(p);
}

} // namespace reports
