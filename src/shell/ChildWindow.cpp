/*
 * Base for windows placed in the main window. setDesign stores a placement key and a design size,
 * place applies them, and closeEvent lets a subclass's queryClose veto closing.
 */
#include "shell/ChildWindow.h"

#include "data/ProgramValues.h"
#include "shell/Placement.h"

#include <QCloseEvent>

namespace shell {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

void ChildWindow::setDesign(const QString& placement, int widthTwips, int heightTwips) {
    m_placement = placement;
    m_widthTwips = widthTwips;
    m_heightTwips = heightTwips;
}

void ChildWindow::place() {
    // Without a positive design width and height the window is left where it is.
    if (m_widthTwips > 0 && m_heightTwips > 0)
        PlaceForm(data::program().MainWindow, this, m_placement, m_widthTwips, m_heightTwips);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // closed is emitted only once the close has been accepted.
    emit closed();
}

} // namespace shell
