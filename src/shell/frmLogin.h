#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace shell {

// The first window: opens the data file, reads the language and company profile, checks the
// user and hands over to the main window. Always in English.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { NotConnected, EmptyUserId, UnknownUser, WrongPassword, LoggedIn };

    explicit frmLogin(QWidget* parent = nullptr);
    static constexpr int DesignWidth = 5700; // twips
    static constexpr int DesignHeight = 3300;

    // What OK does. On success the handler given here takes over (it shows the main window)
    // and the login window closes.
    Outcome login();
    void setOnLoggedIn(std::function<void()> handler) { m_onLoggedIn = std::move(handler); }

    QLineEdit* userIdBox() const { return m_userId; }
    QLineEdit* passwordBox() const { return m_password; }

private:
    QLineEdit* m_userId;
    QLineEdit* m_password;
    std::function<void()> m_onLoggedIn;
};

} // namespace shell
