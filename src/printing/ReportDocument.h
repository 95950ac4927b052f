#pragma once

#include "printing/ReportFont.h"

#include <QIcon>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

namespace printing {

// One positioned thing on a laid-out page, in points from the page's top left.
struct DrawItem {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect;             // a text's box, a box, a line's two ends
    QStringList lines;       // a text's lines as they were broken at layout
    QList<QRectF> lineRects; // where each line goes
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal lineWidth = 0.75;
    bool pageNumber = false; // lines hold a pattern resolved once the page count is known
    // The lines may reach outside the box (a box lower than one line, a page number resolved
    // after layout): only such text is clipped when drawn. Everything else was cut to fit.
    bool clip = false;
};

struct ReportPage {
    QList<DrawItem> items;
};

// The laid-out pages that the preview, the printer and the PDF file all draw.
class ReportDocument {
public:
    QString title;
    // What the pages are (a document's code, a report's name): the PDF's title and the start of
    // the file name Save as PDF proposes. Empty: the title.
    QString subject;
    QIcon icon;
    QPageLayout layout; // paper, orientation and margins
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    QSizeF pageSize() const { return layout.fullRect(QPageLayout::Point).size(); }
    // Every text of a page, top to bottom and left to right: what tests read back.
    QStringList texts(int page) const;
    // The first text item of the given name on a page; nullptr when there is none.
    const DrawItem* find(int page, const QString& name) const;
};

// Where a report's pages go as they are laid out: each page is handed over once and forgotten,
// so a report of any length takes the memory of one page.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Before the first page: the title and paper (a document without pages) and how many pages
    // follow (-1 when the report prints no page count and so was not counted).
    virtual bool begin(const ReportDocument& document, int pageCount) = 0;
    // A finished page, numbered from 0; false stops the layout.
    virtual bool page(ReportPage&& page, int index) = 0;
    // Whether "page N of M" must be filled in before the first page leaves, which costs a
    // counting pass. A sink that fills the count in itself once the last page is known answers
    // false: it gets its first page at once, the count left as "%2" in the page-number lines.
    virtual bool needsPageCount() const { return true; }
};

} // namespace printing
