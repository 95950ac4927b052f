#pragma once

#include "printing/ReportDocument.h"

#include <QWidget>

namespace printing {

// One page of a laid-out report on screen, as paper at the chosen zoom.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(const ReportDocument& doc, QWidget* parent = nullptr);
    void show(int page, qreal zoom);
    // While the page count is not known: what the page numbers show in its place; empty once
    // the pages hold the count.
    void setOpenCount(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ReportDocument& m_doc;
    int m_page = 0;
    qreal m_zoom = 1.0;
    QString m_openCount;
};

} // namespace printing
