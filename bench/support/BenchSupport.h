#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// What every benchmark needs around its own measurement. A benchmark that cannot set itself up
// says why on standard error and ends: there is nothing to measure then.
namespace bench {

// A new data file in a folder of its own (gone with the object), made by the program's own
// data-file command and opened as the program's connection, wildcard and language set.
class BenchDataFile {
public:
    explicit BenchDataFile(bool demo = false);
    QString path() const { return m_path; }
    static QString password() { return QStringLiteral("bench-key"); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The PostgreSQL server a benchmark runs on besides the data file: `--server URI` among the
// arguments (taken out of them, before the application sees them) or QUEL_BENCH_PG. The URI
// names a maintenance database; the benchmark makes and drops databases of its own there.
// `--plain` (or QUEL_BENCH_PLAIN=1) sends every statement unprepared, for comparison. Empty
// when the benchmark runs on the file alone.
QString takeServerOption(int& argc, char** argv);
// Whether statements go unprepared to the server (--plain).
bool plainStatements();

// A database of its own on the server holding a copy of a data file, made by the program's
// data copier; dropped with the object.
class ServerCopy {
public:
    ServerCopy(const QString& server, const QString& file, const QString& password);
    ~ServerCopy();
    ServerCopy(const ServerCopy&) = delete;
    ServerCopy& operator=(const ServerCopy&) = delete;
    QString uri() const { return m_uri; }

private:
    QString m_server;
    QString m_name;
    QString m_uri;
};

// Makes location (a data file or a server database) the program's connection, as the program
// connects at its start.
void connectProgram(const QString& location, const QString& password);

// One figure measured on both backends.
struct Figure {
    QString what;
    double file = 0;
    double server = -1; // none measured
    QString unit = QStringLiteral("ms");
};
// Prints the figures as a table, the server's beside the file's with their ratio.
void printBoth(const QString& title, const QList<Figure>& figures);

// Runs one statement on the program's connection; a refusal ends the benchmark.
void run(const QString& sql);
// Ends the benchmark with a message.
[[noreturn]] void fail(const QString& why);

// The median of the times, and of `rounds` timed calls of once(round), in microseconds.
qint64 median(QList<qint64> times);
qint64 medianMicros(int rounds, const std::function<void(int)>& once);

// A /proc/self/status figure in KiB ("VmRSS" now, "VmHWM" the peak); 0 where there is none.
long statusKiB(const char* field);

} // namespace bench
