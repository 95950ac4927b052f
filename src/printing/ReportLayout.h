#pragma once

#include "printing/DataSet.h"
#include "printing/ReportDocument.h"
#include "printing/ReportSection.h"

#include <QList>
#include <QVector>

#include <functional>
#include <unordered_map>

namespace printing {

class Report;

// Lays a report's rows out into pages: binds the fields of each section instance, runs the
// format events, breaks text into lines, then places the bands page by page (the report
// header first, above the first page header) with the page header and footer, repeated group
// headers and "page N of M" resolved at the end.
class ReportLayout {
public:
    explicit ReportLayout(Report& report) : m_report(report) {}

    // Every page at once (the preview and the tests), or one page after another to a sink.
    bool layout(ReportDocument* out, QString* error);
    bool layout(PageSink& sink, QString* error);

    // Text broken into the lines a box of the given width shows; measured once, in points.
    struct TextLines {
        QStringList lines;
        qreal lineHeight = 0;
        bool fits = false; // one line known to fit the width
    };
    static TextLines breakText(const QString& text, const ReportFont& font, qreal width, bool wrap);
    // The line cut to the width, with an ellipsis where it was cut.
    static QString elide(const QString& line, const ReportFont& font, qreal width);

private:
    enum class Role { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageHeader, PageFooter };
    struct Band {
        Role role = Role::Detail;
        int group = -1;
        int row = -1;
        qreal height = 0;
        bool newPageAfter = false;
        QPair<int, int> range; // a group header's rows
        QList<DrawItem> items;
    };
    // The rows a report's groups span while its rows are laid out.
    struct Scope {
        Report* report = nullptr;
        const DataSet* data = nullptr;
        qreal x = 0;
        QVector<QPair<int, int>> groupRange;
    };

    using BandOut = std::function<void(Band&&)>;
    struct Pager;

    void emitBody(Scope& scope, const BandOut& out);
    QList<Band> formatSection(Scope& scope, const ReportSection& def, Role role, int group, int row,
                              int page);
    QString summaryText(const Scope& scope, const ReportItem& item, Role role, int group, int row) const;
    static DrawItem textItem(const ReportItem& item, qreal x, qreal y, qreal* grownBottom);
    static void clipTo(Band& band, qreal maxHeight);
    // Whether every instance of the section is exactly as tall as defined.
    static bool fixedHeight(const ReportSection& def);

    // Lays every band out once; pages go to the sink (none when only counting).
    bool pass(const ReportDocument& header, int pageCount, PageSink* sink, int* pages);
    bool printsPageCount() const;

    Report& m_report;
    QString m_error;
    bool m_halted = false; // the sink wants no more pages
    bool m_counting = false; // a pass that only counts pages: heights, no drawing
    // A working copy of each section, reused from one instance to the next. Node-based, so the
    // copy a section is formatted in stays put while a sub-report's sections are added.
    std::unordered_map<const ReportSection*, ReportSection> m_scratch;
};

} // namespace printing
