#pragma once

#include "forms/FinderDialog.h"

class QLabel;
class QLineEdit;

namespace security {

// Finds users by the start of their ID and loads the chosen one into the user editor.
// It opens listing every user.
class frmUserFind : public forms::FinderDialog {
    Q_OBJECT
public:
    frmUserFind();

    static constexpr int DesignWidth = 6600; // twips
    static constexpr int DesignHeight = 4800;

    QLineEdit* findBox() const { return m_box; }

    void search() override;
    void choose() override;

private:
    QLineEdit* m_box;
    QLabel* m_label;
};

} // namespace security
