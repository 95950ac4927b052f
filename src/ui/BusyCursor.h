#pragma once

#include <QApplication>
#include <QCursor>

namespace ui {

// The hourglass for the lifetime of the object: long work shows it, and an early return
// cannot leave it behind.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
