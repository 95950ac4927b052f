#include "ui/Prompt.h"

#include "data/ProgramValues.h"
#include "ui/Messages.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace ui {

namespace {

Prompt* g_replacement = nullptr;

QWidget* parentWindow() {
    return QApplication::activeWindow();
}

// Message boxes carry the program's name as their title.
QString boxTitle() {
    return QStringLiteral("Quelmara");
}

} // namespace

void Prompt::fatal(const QString& text) {
    ok(text);
    endProgram();
}

void Prompt::endProgram() {
    // Nothing is left to save at the two points that end the program.
    std::exit(1);
}

void MessageBoxPrompt::ok(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, boxTitle(), text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool MessageBoxPrompt::yesNo(const QString& text, bool defaultYes, bool questionIcon) {
    QMessageBox box(questionIcon ? QMessageBox::Question : QMessageBox::NoIcon, boxTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxPrompt::keepMine(const QString& text, const QString& differences) {
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, QMessageBox::NoButton, parentWindow());
    box.setObjectName(QStringLiteral("msgRecordChanged"));
    box.setInformativeText(differences);
    // One difference a line: the box is widened so that a line breaks only when it is very long.
    if (auto* details = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        int widest = 0;
        for (const QString& line : differences.split(u'\n'))
            widest = qMax(widest, details->fontMetrics().horizontalAdvance(line));
        details->setMinimumWidth(qMin(widest + 8, 640));
    }
    const MessageTexts& m = messages();
    QPushButton* keep = box.addButton(m.KeepMine, QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("cmdKeepMine"));
    QPushButton* reload = box.addButton(m.Reload, QMessageBox::DestructiveRole);
    reload->setObjectName(QStringLiteral("cmdReload"));
    if (data::program().isChinese()) {
        keep->setFont(widgets::chineseFont());
        reload->setFont(widgets::chineseFont());
    }
    // Enter and Esc both keep the typing: only a deliberate choice drops it.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() != reload;
}

Prompt& prompt() {
    static MessageBoxPrompt messageBoxes;
    return g_replacement ? *g_replacement : messageBoxes;
}

void setPrompt(Prompt* replacement) {
    g_replacement = replacement;
}

} // namespace ui
