#pragma once

#include "printing/ReportDocument.h"
#include "reports/ReportParameters.h"
#include "ui/ChildWindow.h"

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace reports {

// What the two parameter screens share: the picture at the left, the report's panel in the
// middle, Preview, Clear and Close at the right, the File menu, and the preview itself.
class ReportScreen : public ui::ChildWindow {
    Q_OBJECT
public:
    QString reportId() const { return m_reportId; }
    QList<QMenu*> ownMenus() const override;

    // The values the controls hold now, and putting values into the controls.
    virtual ReportParameters parameters() const = 0;
    virtual void showParameters(const ReportParameters& parameters) = 0;

    // cmdPrint: checks the parameters, prepares the report with the hourglass and shows it as a
    // modal preview. A message instead when a parameter is invalid or the report fails.
    void preview();
    // cmdClear.
    void clearParameters();

    // Tests and batch callers see the laid-out report instead of the modal preview.
    using PreviewHook = std::function<void(const printing::ReportDocument&)>;
    static void setPreviewHook(PreviewHook hook);

protected:
    ReportScreen(const QString& reportId, const char* objectName, QWidget* parent);
    // The middle column where the subclass puts its panels.
    QVBoxLayout* panelArea() const { return m_panels; }
    QVBoxLayout* buttonArea() const { return m_buttons; }
    // Chinese captions of the three buttons in the screens' font.
    void applyChineseButtons();
    // A panel of the middle column with a grid for its controls; hidden until it is chosen.
    static QWidget* makePanel(QWidget* parent, const char* name, QGridLayout** grid);

private:
    QString m_reportId;
    QVBoxLayout* m_panels = nullptr;
    QVBoxLayout* m_buttons = nullptr;
};

} // namespace reports
