/*
 * Shares the KIND FILE form between the CSV tools: the constructor adds a sentence naming every
 * master kind, and layoutOf checks the word count and looks up the layout, printing the usage when
 * either is wrong.
 */
#include "app/CsvTool.h"

namespace app {

CsvTool::CsvTool() {
    forms = QStringList{QStringLiteral("KIND FILE")};
    const QStringList kinds = transfer::masterKindNames();
    // With kinds A, B and C, the sentence reads "KIND is A, B or C."
    description << QStringLiteral("KIND is %1 or %2.")
                       .arg(kinds.mid(0, kinds.size() - 1).join(QStringLiteral(", ")), kinds.last());
}

std::optional<transfer::MasterLayout> CsvTool::layoutOf(const Arguments& arguments, QTextStream& err) const {
    if (arguments.words.size() != 2) {
        usage(err, QStringLiteral("%1 needs a kind and a file.").arg(name));
        return std::nullopt;
    }
    std::optional<transfer::MasterLayout> layout = transfer::layoutNamed(arguments.words.first());
    if (!layout)
        usage(err, QStringLiteral("'%1' is not a kind of master data.").arg(arguments.words.first()));
    return layout;
}

} // namespace app
