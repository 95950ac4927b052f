#include "shell/ChildWindow.h"

#include <QCloseEvent>

namespace shell {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace shell
