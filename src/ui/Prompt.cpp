#include "ui/Prompt.h"

#include <QApplication>
#include <QMessageBox>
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

Prompt& prompt() {
    static MessageBoxPrompt messageBoxes;
    return g_replacement ? *g_replacement : messageBoxes;
}

void setPrompt(Prompt* replacement) {
    g_replacement = replacement;
}

} // namespace ui
