/*
 * Runs ReportLayout on a QThread and carries each page, and at the end the result, back to the
 * owner's thread through queued calls. An atomic stop flag shared by both threads is checked
 * before posting and again on delivery, so stop() drops whatever is still queued.
 */
#include "printing/BackgroundLayout.h"

#include "printing/Report.h"
#include "printing/ReportLayout.h"

#include <QThread>

namespace printing {

// Runs on the worker: each page leaves through a queued call to the owner's thread.
class BackgroundLayout::Sink : public PageSink {
public:
    explicit Sink(BackgroundLayout* owner) : m_owner(owner) {}
    // Returning false once stop is asked makes the layout give up before the first page.
    bool begin(const ReportDocument&, int) override { return !m_owner->m_stop; }
    bool page(ReportPage&& page, int index) override {
        if (m_owner->m_stop)
            return false;
        BackgroundLayout* owner = m_owner;
        QMetaObject::invokeMethod(
            owner,
            [owner, page = std::move(page), index] {
                // Checked again on the owner's thread, so a page queued before stop() does not
                // reach a listener after it.
                if (!owner->m_stop)
                    emit owner->pageReady(page, index);
            },
            Qt::QueuedConnection);
        return !m_owner->m_stop;
    }
    // The first page must not wait for a counting pass: the owner fills the count in.
    bool needsPageCount() const override { return false; }

private:
    BackgroundLayout* m_owner;
};

bool BackgroundLayout::readRows(Report& report, QString* error) {
    if (report.onReportStart)
        report.onReportStart(report);
    return report.fetch(error);
}

BackgroundLayout::BackgroundLayout(std::unique_ptr<Report> report, QObject* parent)
    : QObject(parent), m_report(std::move(report)) {
    m_header.title = m_report->title;
    m_header.subject = m_report->subject;
    m_header.icon = m_report->icon;
    m_header.layout =
        QPageLayout(m_report->pageSize, m_report->orientation, m_report->margins, QPageLayout::Point);
}

// The worker uses this object and m_report, so it must end before they are destroyed.
BackgroundLayout::~BackgroundLayout() {
    stop();
}

void BackgroundLayout::start() {
    if (m_thread)
        return;
    m_running = true;
    m_thread = QThread::create([this] {
        Sink sink(this);
        QString error;
        const bool laidOut = ReportLayout(*m_report).layout(sink, &error);
        // A stopped layout posts nothing, which is how stop() keeps finished() from being emitted.
        if (m_stop)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, laidOut, error] {
                m_running = false;
                emit finished(laidOut, error);
            },
            Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("report layout"));
    m_thread->start();
}

void BackgroundLayout::stop() {
    if (!m_thread)
        return;
    m_stop = true;
    // Blocks until the worker returns; the sink's checks make that happen after the page in
    // progress.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_running = false;
}

void fillPageCount(ReportPage& page, const QString& count) {
    // Only items marked as page numbers are touched, and each "%2" in their lines becomes the
    // count: "Page 3 of %2" with count 12 reads "Page 3 of 12".
    for (DrawItem& d : page.items)
        if (d.pageNumber)
            for (QString& line : d.lines)
                line.replace(QLatin1String("%2"), count);
}

} // namespace printing
