#pragma once

#include "ui/ChildWindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace security {

// The logged-in user changes their own password. The old one is checked against the stored
// hash (the program keeps no password in memory); the new one is stored as a hash.
class frmPassword : public ui::ChildWindow {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 5985; // twips
    static constexpr int DesignHeight = 3600;

    enum class Outcome { EmptyOld, EmptyNew, NotConfirmed, OldWrong, Same, Failed, Changed };

    // What OK does.
    Outcome changePassword();

    QLineEdit* oldBox() const { return m_old; }
    QLineEdit* newBox() const { return m_new; }
    QLineEdit* confirmBox() const { return m_confirm; }
    QList<QMenu*> ownMenus() const override { return {fileMenu()}; }

protected:
    bool event(QEvent* event) override;

private:
    void applyChineseCaptions();

    QLabel* m_currentUser;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QAction* m_quit;
};

} // namespace security
