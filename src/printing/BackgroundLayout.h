#pragma once

#include "printing/ReportDocument.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace printing {

class Report;

// Lays a report out on a worker thread and hands each page to this object's thread as soon as
// it is finished, so a window can show the first page while the rest is still being made.
//
// The worker only lays out: the report's rows must be read beforehand on the thread that owns
// the database connection (readRows), and nothing the layout calls may reach the database (a
// sub-report's rows are given to it as data, not as a query). Pages arrive through queued calls,
// in order; "page N of M" is left as "%2" until the last page is known (fillPageCount).
class BackgroundLayout : public QObject {
    Q_OBJECT
public:
    // Runs the report's start event and reads its rows here. A refused query gives false and
    // the engine's text.
    static bool readRows(Report& report, QString* error);

    // The report with its rows read; nothing happens until start().
    explicit BackgroundLayout(std::unique_ptr<Report> report, QObject* parent = nullptr);
    // Stops the layout and waits for the worker.
    ~BackgroundLayout() override;

    // The title, paper and icon of the pages to come: known before the first page.
    const ReportDocument& header() const { return m_header; }

    void start();
    // Asks the layout to stop after the page it is on and waits for the worker to end. Pages
    // already handed over but not yet delivered are dropped; finished() is not emitted.
    void stop();
    bool isRunning() const { return m_running; }

signals:
    // A finished page, numbered from 0.
    void pageReady(const printing::ReportPage& page, int index);
    // After the last page: completed when every page was laid out, else why not.
    void finished(bool completed, const QString& error);

private:
    class Sink;

    std::unique_ptr<Report> m_report;
    ReportDocument m_header;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
};

// Puts the page count into the page-number lines a layout left open.
void fillPageCount(ReportPage& page, const QString& count);

} // namespace printing
