#include "support/BenchSupport.h"

#include "app/NewDataFile.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "ui/Messages.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

BenchDataFile::BenchDataFile(bool demo) {
    if (!m_dir.isValid())
        fail(QStringLiteral("no temporary folder: ") + m_dir.errorString());
    m_path = m_dir.filePath(QStringLiteral("bench.mdb"));
    app::NewDataFileOptions options;
    options.demo = demo;
    options.adminPassword = QStringLiteral("BENCH");
    QString error;
    if (!app::CreateDataFile(m_path, password(), options, &error))
        fail(error);
    data::ProgramValues& p = data::program();
    p.DataFilePath = m_path;
    p.DataPassword = password();
    p.Db = data::Database::open(m_path, password(), &error);
    if (!p.Db)
        fail(error);
    p.Wildcard = QStringLiteral("%");
    p.CurrentUser = QStringLiteral("ADMIN");
    ui::fsb_Message();
}

void run(const QString& sql) {
    data::Database& db = *data::program().Db;
    if (db.execute(sql) < 0)
        fail(sql + QStringLiteral(": ") + db.lastError());
}

void fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

qint64 median(QList<qint64> times) {
    if (times.isEmpty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

qint64 medianMicros(int rounds, const std::function<void(int)>& once) {
    QList<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        once(i);
        times << t.nsecsElapsed() / 1000;
    }
    return median(times);
}

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace bench
