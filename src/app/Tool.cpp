/*
 * Shared help text and exit codes for the command-line tools. usageLines() builds one line per
 * form from a tool's name and options. help() joins those lines with the summary, the description
 * and the option list. usage() and refuse() print to standard error and return the matching
 * ExitCode. The free functions lay text out for 80 columns.
 */
#include "app/Tool.h"

#include <QRegularExpression>
#include <QTextStream>

namespace app {

namespace {

constexpr int Width = 80;

QString optionSynopsis(const Option& option) {
    return option.value.isEmpty() ? option.name : option.name + u' ' + option.value;
}

} // namespace

const Option* optionNamed(const QList<Option>& options, const QString& name) {
    for (const Option& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

QStringList Tool::usageLines() const {
    QString tail;
    for (const Option& o : options)
        tail += o.required ? u' ' + optionSynopsis(o) : QStringLiteral(" [%1]").arg(optionSynopsis(o));
    QStringList lines;
    for (const QString& form : forms)
        lines << QStringLiteral("quel %1%2%3").arg(name, form.isEmpty() ? QString() : u' ' + form, tail);
    return lines;
}

QString Tool::help() const {
    QString text = usageBlock(usageLines());
    text += u'\n' + filled(QStringLiteral("%1 %2.").arg(name, summary));
    for (const QString& paragraph : description)
        text += u'\n' + filled(paragraph);
    if (!options.isEmpty())
        text += QStringLiteral("\nOptions:\n") + optionList(options);
    return text;
}

int Tool::usage(QTextStream& err, const QString& problem) const {
    err << "quel: " << problem << "\n" << usageBlock(usageLines()) << "See 'quel " << name << " --help'.\n";
    err.flush();
    return WrongCommandLine;
}

int Tool::refuse(QTextStream& err, const QString& message) {
    err << message << "\n";
    err.flush();
    return Refused;
}

QString usageBlock(const QStringList& lines) {
    QString text;
    QLatin1String lead("Usage: ");
    for (const QString& line : lines) {
        text += lead + line + u'\n';
        // Lines after the first are indented by the width of "Usage: ", seven spaces, so the forms
        // line up.
        lead = QLatin1String("       ");
    }
    return text;
}

QString filled(const QString& paragraph, int indent) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString margin(indent, u' ');
    QString text;
    QString line = margin;
    for (const QString& word : paragraph.split(blanks, Qt::SkipEmptyParts)) {
        // A line breaks only if it already holds a word. A single word longer than the width stays
        // whole on its own line.
        if (line.size() > indent && line.size() + 1 + word.size() > Width) {
            text += line + u'\n';
            line = margin;
        }
        if (line.size() > indent)
            line += u' ';
        line += word;
    }
    return text + line + u'\n';
}

QString optionList(const QList<Option>& options) {
    qsizetype column = 0;
    for (const Option& o : options)
        column = qMax(column, optionSynopsis(o).size());
    // The help column is the longest synopsis, capped at 24, plus 4: "--admin-password PW" (19
    // characters) puts the help at column 23.
    const int indent = int(qMin<qsizetype>(column, 24)) + 4;
    QString text;
    for (const Option& o : options) {
        const QString head = QStringLiteral("  ") + optionSynopsis(o);
        // The help starts beside the option when it fits there, else on the next line.
        const QString help = filled(o.help, indent);
        // The head includes two leading spaces. When it fits with two spaces to spare, it takes
        // the place of the help's blank margin through mid(head.size()); otherwise the help starts
        // on the next line at the indent.
        if (head.size() + 2 <= indent)
            text += head + help.mid(head.size());
        else
            text += head + u'\n' + help;
    }
    return text;
}

} // namespace app
