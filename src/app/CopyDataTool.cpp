#include "app/CopyDataTool.h"

#include "data/Settings.h"
#include "transfer/DataCopy.h"

#include <QTextStream>
#include <cstdio>

namespace app {

namespace {

const QLatin1String CopyData("--copy-data");

int usage(QTextStream& err, const QString& problem) {
    err << "quel: " << problem << "\n"
        << "Usage: quel --copy-data FROM TO\n"
           "FROM and TO are each a data file or a server database (postgresql://USER@HOST:PORT/DB).\n";
    err.flush();
    return 2;
}

} // namespace

bool isCopyDataCommand(const QStringList& arguments) {
    return arguments.contains(CopyData);
}

int runCopyDataTool(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCopyDataTool(arguments, out, err);
}

int runCopyDataTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList values;
    bool named = false;
    for (const QString& arg : arguments) {
        if (arg == CopyData) {
            if (named)
                return usage(err, QStringLiteral("--copy-data is given twice."));
            named = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(err, QStringLiteral("unknown argument '%1'.").arg(arg));
        } else {
            values << arg;
        }
    }
    if (values.size() != 2)
        return usage(err, QStringLiteral("--copy-data needs where to copy from and where to copy to."));
    const QString from = data::AbsoluteLocation(values[0]);
    const QString to = data::AbsoluteLocation(values[1]);

    transfer::CopySummary summary;
    const std::optional<transfer::CopyFailure> bad = transfer::CopyData(
        from, to, data::DataSettings::load().dataPassword, &summary, [&err](const transfer::CopyProgress& p) {
            err << p.table << ": " << p.rows << (p.rows == 1 ? " row" : " rows") << (p.done ? "\n" : "...\n");
            err.flush();
        });
    if (bad) {
        err << "quel: nothing was copied: " << transfer::describe(*bad) << "\n";
        err.flush();
        return 1;
    }
    out << "Copied " << from << " to " << to << ": " << summary.tables << " tables, " << summary.rows
        << " rows; the row counts and money sums of every table agree on both sides.\n";
    out.flush();
    return 0;
}

} // namespace app
