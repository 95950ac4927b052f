#pragma once

#include "printing/DataSet.h"
#include "printing/ReportSection.h"

namespace printing {

class Report;

// What a section's format event sees: this instance of the section and the row it prints.
class FormatContext {
public:
    FormatContext(Report& report, ReportSection& section, RowView row, int pageNumber)
        : m_report(report), m_section(section), m_row(row), m_page(pageNumber) {}

    Report& report() { return m_report; }
    ReportSection& section() { return m_section; }
    const RowView& row() const { return m_row; }
    data::SqlField value(const QString& column) const { return m_row.value(column); }
    // The page being printed, for page headers and footers; 0 for the other sections, which
    // are formatted before the rows are divided into pages.
    int pageNumber() const { return m_page; }

    ReportItem* item(const QString& name) { return m_section.item(name); }
    QString text(const QString& name) const {
        const ReportItem* i = m_section.item(name);
        return i ? i->text : QString();
    }
    void setText(const QString& name, const QString& text) {
        if (ReportItem* i = m_section.item(name))
            i->text = text;
    }
    void setVisible(const QString& name, bool visible) {
        if (ReportItem* i = m_section.item(name))
            i->visible = visible;
    }
    // Leaves this instance out.
    void hideSection() { m_section.visible = false; }

private:
    Report& m_report;
    ReportSection& m_section;
    RowView m_row;
    int m_page;
};

} // namespace printing
