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
