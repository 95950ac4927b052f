/*
 * Runs poppler's pdftotext and pdffonts on a PDF file and reads their standard output. Any failure
 * of a tool gives an empty string. pdfEmbeds scans the pdffonts table for a face matching a family
 * and reads its emb column. lineWith picks the first text line holding a needle.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QStringList>

namespace testing {

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A tool that runs past 60 seconds, crashes or exits with a nonzero code yields an empty
    // string, just as if it had printed nothing.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& path) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

QString pdfFonts(const QString& path) {
    return run(QStringLiteral("pdffonts"), {path});
}

bool pdfEmbeds(const QString& path, const QString& family) {
    // name  type  encoding  emb sub uni object ID
    const QStringList lines = pdfFonts(path).split(QLatin1Char('\n'));
    QString compact = family;
    compact.remove(QLatin1Char(' '));
    for (const QString& line : lines) {
        // The first space-delimited field of a table line is the font name.
        QString name = line.section(QLatin1Char(' '), 0, 0);
        name.remove(QLatin1Char(' '));
        // A line is considered when its name holds the family with spaces removed, or when the
        // whole line holds the family as written. For example, family "Foo Bar" matches the name
        // "XYZ+FooBar-Bold".
        if (!name.contains(compact, Qt::CaseInsensitive) && !line.contains(family, Qt::CaseInsensitive))
            continue;
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // The last five columns: emb, sub, uni, object number, generation.
        if (columns.size() >= 6 && columns.at(columns.size() - 5) == QLatin1String("yes"))
            return true;
    }
    return false;
}

// Splits on newlines only, so a page's form feed stays inside the line that follows it.
QString lineWith(const QString& text, const QString& needle) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line.simplified();
    return {};
}

} // namespace testing
