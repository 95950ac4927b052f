#include "printing/ReportLayout.h"

#include "printing/FormatContext.h"
#include "printing/OutputFormat.h"
#include "printing/Report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <vector>
#include <limits>
#include <memory>
#include <optional>

namespace printing {

namespace {

// Text is measured at this many times its size and scaled back, so rounding to whole device
// pixels does not show in the widths.
constexpr qreal MeasureScale = 8;
constexpr qreal Epsilon = 0.01;
const QChar Ellipsis(0x2026);

const QImage& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835); // 72 dpi: one pixel is one point
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

QFont measureFont(const ReportFont& font) {
    const qreal dpi = measureDevice().logicalDpiY();
    return font.toFont(font.size * MeasureScale * 72.0 / dpi);
}

// A face's metrics and the widths of the texts measured in it: a long report sets the same
// few faces and many repeated values, and shaping a text is what layout costs most.
struct Measure {
    explicit Measure(const QFont& f) : font(f), metrics(f, &measureDevice()) { plain.fill(-1); }
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;
    // Printable ASCII, one character at a time: the faces are set without kerning or shaping,
    // so a Latin text is as wide as its characters added up, and a report has as many
    // different amounts, names and codes as rows.
    std::array<qreal, 128> plain{};

    static bool isPlain(char16_t c) { return c >= 0x20 && c < 0x7f; }

    qreal advance(const QString& text) {
        qreal sum = 0;
        bool ascii = true;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (!isPlain(c)) {
                ascii = false;
                break;
            }
            qreal& w = plain[c];
            if (w < 0)
                w = metrics.horizontalAdvance(QString(ch));
            sum += w;
        }
        if (ascii)
            return sum;
        auto found = widths.constFind(text);
        if (found != widths.constEnd())
            return *found;
        if (widths.size() > 50000)
            widths.clear();
        const qreal w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
};

bool sameFace(const ReportFont& a, const ReportFont& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.family == b.family;
}

Measure& measureFor(const ReportFont& font) {
    // A report sets a handful of faces, and most calls ask for the face of the call before.
    // One set per thread: the preview lays out on a worker while the window's thread may too.
    thread_local std::vector<std::pair<ReportFont, std::unique_ptr<Measure>>> faces;
    thread_local Measure* last = nullptr;
    thread_local ReportFont lastFont;
    if (last && sameFace(font, lastFont))
        return *last;
    auto found = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return sameFace(f.first, font); });
    if (found == faces.end()) {
        faces.emplace_back(font, std::make_unique<Measure>(measureFont(font)));
        found = faces.end() - 1;
    }
    lastFont = font;
    last = found->second.get();
    return *last;
}

data::Money moneyOf(const data::SqlField& value) {
    if (value.isNull())
        return {};
    if (value.isNumber())
        return data::Money::fromField(value);
    return data::Money::fromText(value.toString());
}

QString groupKey(const DataSet& data, int row, const QString& column) {
    if (column.isEmpty())
        return {};
    const data::SqlField v = data.value(row, column);
    return QString::number(int(v.kind())) + u':' + v.toString();
}

} // namespace

ReportLayout::TextLines ReportLayout::breakText(const QString& text, const ReportFont& font, qreal width,
                                                bool wrap) {
    TextLines out;
    Measure& measure = measureFor(font);
    const QFont& f = measure.font;
    out.lineHeight = measure.metrics.lineSpacing() / MeasureScale;
    // One line that fits, the common case, needs no line breaking.
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        if (!wrap || text.isEmpty()) {
            out.lines << text;
            out.fits = text.isEmpty();
            return out;
        }
        QString line = text;
        while (line.endsWith(u' '))
            line.chop(1);
        if (measure.advance(line) <= std::max<qreal>(width, 1) * MeasureScale) {
            out.lines << line;
            out.fits = true;
            return out;
        }
    }
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normalised.split(u'\n');
    const qreal limit = std::max<qreal>(width, 1) * MeasureScale;
    bool allFit = true;
    for (const QString& paragraph : paragraphs) {
        if (!wrap || paragraph.isEmpty()) {
            out.lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, f, &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            // Shaped once here; a line clearly inside the width is not measured again to elide.
            allFit = allFit && line.naturalTextWidth() <= limit - 1;
            out.lines << part;
        }
        layout.endLayout();
    }
    out.fits = wrap && allFit;
    return out;
}

QString ReportLayout::elide(const QString& line, const ReportFont& font, qreal width) {
    Measure& measure = measureFor(font);
    const qreal limit = width * MeasureScale;
    if (measure.advance(line) <= limit)
        return line;
    QString cut = line;
    while (!cut.isEmpty() && measure.metrics.horizontalAdvance(cut + Ellipsis) > limit)
        cut.chop(1);
    return cut + Ellipsis;
}

DrawItem ReportLayout::textItem(const ReportItem& item, qreal x, qreal y, qreal* grownBottom) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.name = item.name;
    d.font = item.font;
    d.alignment = item.alignment;
    d.pageNumber = item.kind == ReportItem::Kind::PageNumber;
    const qreal width = item.rect.width();
    TextLines t = breakText(item.text, item.font, width, item.wordWrap);
    qreal height = item.rect.height();
    if (item.canGrow)
        height = std::max(height, t.lineHeight * t.lines.size());
    // What does not fit the box is left out, and the last line shown says so.
    const int room = std::max(1, int((height + Epsilon) / t.lineHeight));
    if (t.lines.size() > room) {
        t.lines = t.lines.mid(0, room);
        t.lines.last() = elide(t.lines.last() + Ellipsis, item.font, width);
    }
    if (!d.pageNumber && !t.fits)
        for (QString& line : t.lines)
            line = elide(line, item.font, width);
    d.rect = QRectF(x + item.rect.x(), y + item.rect.y(), width, height);
    const qreal used = t.lineHeight * t.lines.size();
    qreal top = d.rect.top();
    if (item.alignment & Qt::AlignVCenter)
        top += std::max<qreal>(0, (height - used) / 2);
    else if (item.alignment & Qt::AlignBottom)
        top += std::max<qreal>(0, height - used);
    for (int i = 0; i < t.lines.size(); ++i)
        d.lineRects << QRectF(d.rect.left(), top + i * t.lineHeight, width, t.lineHeight);
    d.lines = t.lines;
    d.clip = d.pageNumber || used > height + Epsilon;
    if (grownBottom)
        *grownBottom = item.rect.y() + height;
    return d;
}

QString ReportLayout::summaryText(const Scope& scope, const ReportItem& item, Role role, int group,
                                  int row) const {
    const Report& report = *scope.report;
    const DataSet& data = *scope.data;
    QPair<int, int> range(0, data.rowCount());
    if (item.summaryScope == ReportItem::SummaryScope::Group) {
        int g = -1;
        if (!item.summaryGroup.isEmpty()) {
            for (int i = 0; i < report.groups.size(); ++i)
                if (report.groups.at(i).name == item.summaryGroup)
                    g = i;
        } else if (role == Role::GroupHeader || role == Role::GroupFooter) {
            g = group;
        } else if (role == Role::Detail) {
            g = int(report.groups.size()) - 1;
        }
        if (g >= 0 && g < scope.groupRange.size())
            range = scope.groupRange.at(g);
    }
    if (item.runningSummary && row >= 0)
        range.second = std::min(range.second, row + 1);
    if (item.summary == ReportItem::Summary::Count) {
        const int count = std::max(0, range.second - range.first);
        return formatMoney(data::Money::fromInteger(count),
                           item.format.isEmpty() ? QStringLiteral("0") : item.format);
    }
    const int column = data.columnIndex(item.column);
    data::Money total;
    for (int r = range.first; r < range.second; ++r)
        total += moneyOf(data.value(r, column));
    return formatMoney(total, item.format.isEmpty() ? QStringLiteral("0.00") : item.format);
}

QList<ReportLayout::Band> ReportLayout::formatSection(Scope& scope, const ReportSection& def, Role role,
                                                      int group, int row, int page) {
    if (!def.visible || def.isEmpty())
        return {};
    // Counting pages needs only heights. A section whose height no value can change (no text
    // that grows, no format event, no sub-report) is as tall as it is defined: nothing of it
    // is bound, formatted or measured until the pages are drawn.
    if (m_counting && fixedHeight(def)) {
        Band band;
        band.role = role;
        band.group = group;
        band.row = row;
        band.height = std::max<qreal>(0, def.height);
        band.newPageAfter = def.newPageAfter;
        if (role == Role::GroupHeader && group >= 0 && group < scope.groupRange.size())
            band.range = scope.groupRange.at(group);
        return {band};
    }
    // Each instance starts from the definition; the copy is kept between instances so a long
    // report does not allocate a section per row.
    ReportSection& section = m_scratch[&def];
    if (section.items.size() != def.items.size()) {
        section = def;
    } else {
        for (qsizetype i = 0; i < def.items.size(); ++i)
            section.items[i] = def.items.at(i);
        section.visible = def.visible;
        section.height = def.height;
        section.newPageAfter = def.newPageAfter;
    }
    const RowView view(scope.data, row);
    for (ReportItem& item : section.items) {
        if (item.kind != ReportItem::Kind::Field)
            continue;
        if (item.summary != ReportItem::Summary::None)
            item.text = summaryText(scope, item, role, group, row);
        else
            item.text = formatValue(view.value(item.column), item.format);
    }
    if (section.onFormat) {
        FormatContext context(*scope.report, section, view, page);
        section.onFormat(context);
    }
    if (!section.visible)
        return {};

    // Sub-reports split the section: what lies above one, its own bands, then what lies below.
    QList<const ReportItem*> subs;
    for (const ReportItem& item : section.items)
        if (item.kind == ReportItem::Kind::SubReport && item.visible && item.subReport)
            subs << &item;
    std::sort(subs.begin(), subs.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });

    QList<Band> bands;
    qreal sliceTop = 0;
    // A slice draws the items that start between top and includeUntil; only growing text
    // makes it taller than top to bandBottom.
    auto slice = [&](qreal top, qreal bandBottom, qreal includeUntil) {
        Band band;
        band.role = role;
        band.group = group;
        band.row = row;
        band.height = std::max<qreal>(0, bandBottom - top);
        QList<const ReportItem*> members;
        for (const ReportItem& item : section.items) {
            if (!item.visible || item.kind == ReportItem::Kind::SubReport)
                continue;
            const qreal y = std::min(item.rect.top(), item.rect.bottom());
            if (y >= top - Epsilon && y < includeUntil - Epsilon)
                members << &item;
        }
        std::stable_sort(members.begin(), members.end(), [](const ReportItem* a, const ReportItem* b) {
            return std::min(a->rect.top(), a->rect.bottom()) < std::min(b->rect.top(), b->rect.bottom());
        });
        // Text that grows pushes down whatever starts below it, so nothing is printed over it.
        QList<QPair<qreal, qreal>> growers; // original bottom, shift of what lies below it
        auto shiftFor = [&](qreal y) {
            qreal shift = 0;
            for (const auto& [bottom, below] : growers)
                if (bottom <= y + Epsilon)
                    shift = std::max(shift, below);
            return shift;
        };
        const qreal x = scope.x;
        for (const ReportItem* item : members) {
            const qreal shift = shiftFor(std::min(item->rect.top(), item->rect.bottom()));
            switch (item->kind) {
            case ReportItem::Kind::Line:
            case ReportItem::Kind::Box: {
                DrawItem d;
                d.kind = item->kind == ReportItem::Kind::Line ? DrawItem::Kind::Line : DrawItem::Kind::Box;
                d.name = item->name;
                d.rect = item->rect.translated(x, shift - top);
                d.lineWidth = item->lineWidth;
                band.items << d;
                break;
            }
            default: {
                qreal grown = 0;
                ReportItem moved = *item;
                moved.rect.translate(0, shift - top);
                band.items << textItem(moved, x, 0, &grown);
                const qreal growth = grown - moved.rect.bottom();
                if (item->canGrow && growth > Epsilon)
                    growers << qMakePair(item->rect.bottom(), shift + growth);
                break;
            }
            }
        }
        qreal extra = 0;
        for (const auto& grower : growers)
            extra = std::max(extra, grower.second);
        band.height += extra;
        band.range = role == Role::GroupHeader && group >= 0 && group < scope.groupRange.size()
                         ? scope.groupRange.at(group)
                         : qMakePair(0, 0);
        bands << band;
    };
    for (const ReportItem* sub : subs) {
        slice(sliceTop, sub->rect.top(), sub->rect.bottom());
        if (sub->subReportData)
            sub->subReportData(*sub->subReport, view);
        if (sub->subReport->onReportStart)
            sub->subReport->onReportStart(*sub->subReport);
        QString error;
        if (!sub->subReport->fetch(&error)) {
            if (m_error.isEmpty())
                m_error = error;
            continue;
        }
        Scope inner;
        inner.report = sub->subReport.get();
        inner.data = &sub->subReport->data();
        inner.x = scope.x + sub->rect.x();
        QList<Band> subBands;
        emitBody(inner, [&](Band&& b) { subBands << std::move(b); });
        for (Band& b : subBands) {
            b.role = role; // sub-report bands travel as part of the section that holds them
            b.group = group;
            b.row = row;
            b.newPageAfter = false;
        }
        bands << subBands;
        sliceTop = sub->rect.bottom();
    }
    slice(sliceTop, std::max(section.height, sliceTop), std::numeric_limits<qreal>::max());
    bands.last().newPageAfter = section.newPageAfter;
    // An empty slice before a sub-report takes no room.
    bands.erase(std::remove_if(bands.begin(), bands.end() - 1,
                               [](const Band& b) { return b.items.isEmpty() && b.height <= Epsilon; }),
                bands.end() - 1);
    return bands;
}

bool ReportLayout::fixedHeight(const ReportSection& def) {
    if (def.onFormat)
        return false;
    return std::none_of(def.items.begin(), def.items.end(), [](const ReportItem& item) {
        return item.canGrow || (item.kind == ReportItem::Kind::SubReport && item.visible && item.subReport);
    });
}

void ReportLayout::emitBody(Scope& scope, const BandOut& out) {
    Report& report = *scope.report;
    const DataSet& data = *scope.data;
    const int rows = data.rowCount();
    const int groups = int(report.groups.size());
    auto send = [&](QList<Band>&& bands) {
        for (Band& b : bands)
            out(std::move(b));
    };
    scope.groupRange = QVector<QPair<int, int>>(groups, qMakePair(0, 0));

    send(formatSection(scope, report.reportHeader, Role::ReportHeader, -1, rows > 0 ? 0 : -1, 0));
    // Where the run of rows of group g that starts at row r ends.
    auto breaksAt = [&](int g, int r) {
        for (int j = 0; j <= g; ++j) {
            const QString& column = report.groups.at(j).breakColumn;
            if (!column.isEmpty() && groupKey(data, r, column) != groupKey(data, r - 1, column))
                return true;
        }
        return false;
    };
    // A sink that stops the layout stops the reading of rows too.
    for (int r = 0; r < rows && !m_halted; ++r) {
        int opened = groups;
        if (r == 0)
            opened = 0;
        else
            for (int g = 0; g < groups; ++g)
                if (breaksAt(g, r)) {
                    opened = g;
                    break;
                }
        if (r > 0)
            for (int g = groups - 1; g >= opened; --g)
                send(formatSection(scope, report.groups.at(g).footer, Role::GroupFooter, g, r - 1, 0));
        for (int g = opened; g < groups; ++g) {
            int end = r + 1;
            while (end < rows && !breaksAt(g, end))
                ++end;
            scope.groupRange[g] = qMakePair(r, end);
            send(formatSection(scope, report.groups.at(g).header, Role::GroupHeader, g, r, 0));
        }
        send(formatSection(scope, report.detail, Role::Detail, groups - 1, r, 0));
    }
    if (rows > 0)
        for (int g = groups - 1; g >= 0; --g)
            send(formatSection(scope, report.groups.at(g).footer, Role::GroupFooter, g, rows - 1, 0));
    send(formatSection(scope, report.reportFooter, Role::ReportFooter, -1, rows - 1, 0));
}

void ReportLayout::clipTo(Band& band, qreal maxHeight) {
    if (band.height <= maxHeight + Epsilon)
        return;
    band.height = maxHeight;
    QList<DrawItem> kept;
    for (DrawItem& d : band.items) {
        if (d.kind == DrawItem::Kind::Text) {
            while (!d.lineRects.isEmpty() && d.lineRects.last().bottom() > maxHeight + Epsilon) {
                d.lineRects.removeLast();
                d.lines.removeLast();
            }
            if (d.lines.isEmpty())
                continue;
            d.rect.setBottom(std::min(d.rect.bottom(), maxHeight));
            d.lines.last() = elide(d.lines.last() + Ellipsis, d.font, d.rect.width());
        } else if (std::max(d.rect.top(), d.rect.bottom()) > maxHeight + Epsilon) {
            continue;
        }
        kept << d;
    }
    band.items = kept;
}

// Places bands on pages as they come: a band waits only for the next one (a group header
// stays with what follows it), and a finished page goes straight to the sink.
struct ReportLayout::Pager {
    Pager(ReportLayout& layout, const ReportDocument& header, int total, PageSink* sink)
        : self(layout), report(layout.m_report), page(header.pageSize()), margins(layout.m_report.margins),
          total(total), sink(sink) {
        footerHeight = report.pageFooter.visible ? report.pageFooter.height : 0;
        bottom = page.height() - margins.bottom() - footerHeight;
        groups = int(report.groups.size());
        scope.report = &report;
        scope.data = &report.data();
        scope.x = margins.left();
        scope.groupRange = QVector<QPair<int, int>>(groups, qMakePair(0, report.data().rowCount()));
        openHeader = QVector<int>(groups, -1);
        openRange = QVector<QPair<int, int>>(groups, qMakePair(0, 0));
    }

    ReportLayout& self;
    Report& report;
    QSizeF page;
    QMarginsF margins;
    int total; // -1 while counting
    PageSink* sink;
    qreal footerHeight = 0, bottom = 0;
    int groups = 0;
    Scope scope;
    QVector<int> openHeader; // row of each group whose header has printed and footer not yet
    QVector<QPair<int, int>> openRange;
    bool pageOpen = false, bodyEmpty = true, breakPending = false, stopped = false;
    qreal y = 0;
    int lastRow = -1;
    int started = 0; // pages begun; the open one is number started
    ReportPage current;
    std::optional<Band> pending;

    // Moves the band's items onto the page: a band is placed once.
    void put(Band& band) {
        for (DrawItem& d : band.items) {
            d.rect.translate(0, y);
            for (QRectF& r : d.lineRects)
                r.translate(0, y);
            if (sink)
                current.items << std::move(d);
        }
        band.items.clear();
        y += band.height;
    }
    void finishPage() {
        scope.groupRange = openRange;
        QList<Band> footer =
            self.formatSection(scope, report.pageFooter, Role::PageFooter, -1, lastRow, started);
        y = page.height() - margins.bottom() - footerHeight;
        for (Band& b : footer)
            put(b);
        pageOpen = false;
        if (!sink)
            return;
        const QString number = QString::number(started);
        const QString count = total >= 0 ? QString::number(total) : QStringLiteral("%2");
        for (DrawItem& d : current.items)
            if (d.pageNumber)
                for (QString& line : d.lines)
                    line = QString(line).replace(QLatin1String("%1"), number).replace(QLatin1String("%2"), count);
        if (!sink->page(std::move(current), started - 1))
            stopped = true;
        current = ReportPage();
    }
    // opening: a band that goes above the page header (the report header on the first page).
    void startPage(const Band& next, Band* opening = nullptr) {
        ++started;
        pageOpen = true;
        bodyEmpty = true;
        breakPending = false;
        y = margins.top();
        scope.groupRange = openRange;
        if (opening)
            put(*opening);
        const int row = next.row >= 0 ? next.row : lastRow;
        for (Band& b : self.formatSection(scope, report.pageHeader, Role::PageHeader, -1, row, started))
            put(b);
        // Groups still running carry their header over, unless the band closes them.
        for (int g = 0; g < groups; ++g) {
            if (openHeader[g] < 0 || !report.groups.at(g).repeatHeader)
                continue;
            if (next.role == Role::ReportFooter || (next.role == Role::GroupFooter && g >= next.group))
                continue;
            for (Band& b : self.formatSection(scope, report.groups.at(g).header, Role::GroupHeader, g,
                                              openHeader[g], 0))
                put(b);
        }
    }
    void place(Band& band, const Band* next) {
        qreal needed = band.height;
        // A group header stays with what follows it.
        if (band.role == Role::GroupHeader && next)
            needed += next->height;
        if (!pageOpen && band.role == Role::ReportHeader && started == 0) {
            // As in every banded report: the report header opens the first page, the page
            // header follows it.
            clipTo(band, std::max<qreal>(0, bottom - margins.top()));
            startPage(band, &band);
            bodyEmpty = false;
            breakPending = band.newPageAfter;
            return;
        }
        if (!pageOpen) {
            startPage(band);
        } else if (breakPending || (y + needed > bottom + Epsilon && !bodyEmpty)) {
            finishPage();
            if (stopped)
                return;
            startPage(band);
        }
        // Taller than a whole page: cut at the page footer rather than print over it.
        clipTo(band, std::max<qreal>(0, bottom - y));
        put(band);
        bodyEmpty = false;
        if (band.row >= 0)
            lastRow = band.row;
        if (band.role == Role::GroupHeader && band.group >= 0) {
            openHeader[band.group] = band.row;
            openRange[band.group] = band.range;
        }
        if (band.role == Role::GroupFooter && band.group >= 0)
            openHeader[band.group] = -1;
        breakPending = band.newPageAfter;
    }
    void feed(Band&& band) {
        if (stopped)
            return;
        if (pending)
            place(*pending, &band);
        pending = std::move(band);
    }
    void finish() {
        if (pending && !stopped)
            place(*pending, nullptr);
        pending.reset();
        if (stopped)
            return;
        if (!pageOpen)
            startPage(Band());
        finishPage();
    }
};

bool ReportLayout::printsPageCount() const {
    auto counts = [](const ReportSection& section) {
        for (const ReportItem& item : section.items)
            if (item.kind == ReportItem::Kind::PageNumber && item.text.contains(QLatin1String("%2")))
                return true;
        return false;
    };
    for (const ReportSection* section : {&m_report.reportHeader, &m_report.pageHeader, &m_report.detail,
                                         &m_report.pageFooter, &m_report.reportFooter})
        if (counts(*section))
            return true;
    for (const ReportGroup& group : m_report.groups)
        if (counts(group.header) || counts(group.footer))
            return true;
    return false;
}

bool ReportLayout::pass(const ReportDocument& header, int pageCount, PageSink* sink, int* pages) {
    m_error.clear();
    Pager pager(*this, header, pageCount, sink);
    m_counting = !sink;
    Scope scope;
    scope.report = &m_report;
    scope.data = &m_report.data();
    scope.x = m_report.margins.left();
    m_halted = false;
    emitBody(scope, [&](Band&& band) {
        pager.feed(std::move(band));
        m_halted = pager.stopped;
    });
    if (!m_error.isEmpty())
        return false;
    pager.finish();
    if (pages)
        *pages = pager.started;
    return !pager.stopped;
}

// "Page N of M" needs the count before the first page leaves. Pages are counted by a first
// pass that lays the bands out and measures them without keeping or drawing anything, rather
// than by filling the count in after the last page: that would need a PDF writer of our own
// (Qt's compresses each page as it goes) and could serve neither the printer nor the preview.
// The count pass costs one layout; the text widths it measures are cached for the second.
bool ReportLayout::layout(PageSink& sink, QString* error) {
    ReportDocument header;
    header.title = m_report.title;
    header.subject = m_report.subject;
    header.icon = m_report.icon;
    header.layout = QPageLayout(m_report.pageSize, m_report.orientation, m_report.margins, QPageLayout::Point);
    auto fail = [&] {
        if (error)
            *error = m_error;
        return false;
    };
    int count = -1;
    if (sink.needsPageCount() && printsPageCount() && !pass(header, -1, nullptr, &count))
        return fail();
    if (!sink.begin(header, count))
        return false;
    if (!pass(header, count, &sink, nullptr) && !m_error.isEmpty())
        return fail();
    return true;
}

namespace {

// Keeps every page: what the preview and the tests read.
class KeepPages : public PageSink {
public:
    explicit KeepPages(ReportDocument& doc) : m_doc(doc) {}
    bool begin(const ReportDocument& document, int) override {
        m_doc = document;
        return true;
    }
    bool page(ReportPage&& page, int) override {
        m_doc.pages << std::move(page);
        return true;
    }

private:
    ReportDocument& m_doc;
};

} // namespace

bool ReportLayout::layout(ReportDocument* out, QString* error) {
    ReportDocument doc;
    KeepPages keep(doc);
    if (!layout(keep, error))
        return false;
    *out = std::move(doc);
    return true;
}

} // namespace printing
