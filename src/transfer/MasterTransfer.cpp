/*
 * Exports and imports master records as CSV: it reads one kind's rows, with their contacts or
 * stock balances, into Records, writes them as a header and one line each, and checks an imported
 * file against the same snapshot. Import runs in two passes. plan() maps the header, checks every
 * row into a Planned target, numbers the rows without a code and sorts each row into Add, Change
 * or Same. write() then turns the rows that are not Same into inserts, updates and child-row
 * changes through reusable Statements. ImportMasterCsv runs both passes inside one transaction,
 * while PlanMasterImport and dry runs stop after planning.
 */
#include "transfer/MasterTransfer.h"

#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "transfer/Csv.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace transfer {

namespace {

using Check = MasterColumn::Check;

// Progress is reported once per this many rows, both in planning and in writing. ImportMasterCsv
// also refreshes the database statistics once this many rows are added.
constexpr int ProgressEvery = 1000;
// The currency grid's range.
const data::Money RateLimit = data::Money::fromText(QStringLiteral("99999999.99"));

// One record as the file shows it: every value in the form the export writes.
struct Record {
    // Kept beside values[0] so that numbering can set both; for a file row it is the trimmed cell
    // as written.
    QString code;
    QStringList values; // the layout's columns, the code first
    // One list per contact, in PEO_SEQ_NO order, each holding the contactColumns() values in that
    // order.
    QList<QStringList> contacts;
    // A missing key means there is no CURRENT_BALANCE row, which is not the same as a quantity of
    // "0".
    QMap<QString, QString> stock; // warehouse code as stored -> quantity
};

// Every lookup map (byKey, warehouseByKey, categories, otherParties, firstLine) is keyed by this,
// so "c001" and "C001" name the same record.
QString keyOf(const QString& code) {
    return code.toUpper(); // codes compare without case, as the data file compares them
}

// Stored fields pass through this so that the cells export writes and the target values import
// builds share one form, and an unchanged cell compares equal to its stored value.
QString shown(const data::SqlField& field, Check check) {
    switch (check) {
    case Check::Number:
    case Check::Rate:
        return data::NumericText(data::FieldValue(field, u'n'));
    case Check::Flag:
        return data::FieldValue(field, u'b');
    default:
        return data::FieldValue(field, u's');
    }
}

// A number as a stored value reads it in full: a sign, digits and one decimal point. "1,000" or
// "1e3" would be stored as another number, so they are refused, as the product editor does.
bool isNumber(const QString& text) {
    // Accepts "12", "-3.", ".5" and "+1.25"; refuses "1,000", "1e3", "." and the empty string, so
    // callers test for empty first.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}

bool isWholeNumber(const QString& text) {
    // Only an optional sign and digits: "007" and "-5" pass, "1.0" does not.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(text).hasMatch();
}

// What the data file holds of one kind, with what the checks look up.
struct Current {
    // byKey holds indexes into this list, and Planned.before points into it, so it must not change
    // after readCurrent returns.
    QList<Record> records; // in code order
    // Maps a code key to its record's index in records.
    QHash<QString, int> byKey;
    QStringList warehouses; // codes as stored, in code order
    // Lets a header such as "CBA_QTY:w1" find the stored spelling "W1", which is the key used in
    // Record.stock.
    QHash<QString, QString> warehouseByKey;
    // Filled only for the Stock layout; every other kind leaves it empty.
    QSet<QString> categories;   // keys
    // Filled only for the Contacts layouts.
    QSet<QString> otherParties; // keys of the other party type
    // The most contacts any one record has; export writes this many PEO_*:n groups.
    int contactGroups = 0;
};

// Returns an empty string for a layout without a type column, otherwise " where <alias><column> =
// <quoted value>". The leading space lets it follow a table name directly; alias "c." gives "
// where c.COM_TYPE = ...".
QString typeCondition(const MasterLayout& l, const QString& alias = {}) {
    if (l.typeColumn.isEmpty())
        return {};
    return QStringLiteral(" where %1%2 = %3").arg(alias, l.typeColumn, data::SqlText(l.typeValue));
}

// Loads the snapshot that both export and import work from. Every kind gets its records in code
// order and all warehouses. Parties also get their contacts and the codes of other company types;
// products get their stock rows and the category keys.
Current readCurrent(const MasterLayout& l, data::Database& db) {
    Current c;
    QStringList names;
    for (const MasterColumn& col : l.columns)
        names << col.name;
    data::Cursor rows = db.query(QStringLiteral("select %1 from %2%3 order by %4")
                                     .arg(names.join(u','), l.table, typeCondition(l), l.code().name));
    for (; !rows.eof(); rows.next()) {
        Record r;
        for (int i = 0; i < l.columns.size(); ++i)
            r.values << shown(rows.field(i), l.columns[i].check);
        // values[0] is the code, because the layout lists the code column first.
        r.code = r.values.first();
        // records.size(), read before the append, is the new record's index.
        c.byKey.insert(keyOf(r.code), int(c.records.size()));
        c.records << r;
    }
    data::Cursor warehouses = db.query(QStringLiteral("select WAR_CODE from WAREHOUSE order by WAR_CODE"));
    for (; !warehouses.eof(); warehouses.next()) {
        const QString code = data::FieldValue(warehouses.field(0), u's');
        c.warehouses << code;
        c.warehouseByKey.insert(keyOf(code), code);
    }
    if (l.children == MasterChildren::Contacts) {
        // The join with the type condition keeps only this layout's companies. Ordering by
        // PEO_SEQ_NO keeps contacts in the editor's order; the import renumbers them from 001.
        data::Cursor people = db.query(
            QStringLiteral("select p.COM_CODE, p.%1 from PEOPLE p inner join COMPANY c on c.COM_CODE = p.COM_CODE%2 "
                           "order by p.COM_CODE, p.PEO_SEQ_NO")
                .arg(contactColumns().join(QStringLiteral(", p.")), typeCondition(l, QStringLiteral("c."))));
        for (; !people.eof(); people.next()) {
            // A contact whose company is not among the loaded records is skipped.
            const auto found = c.byKey.constFind(keyOf(data::FieldValue(people.field(0), u's')));
            if (found == c.byKey.cend())
                continue;
            QStringList contact;
            for (int i = 0; i < contactColumns().size(); ++i)
                contact << data::FieldValue(people.field(i + 1), u's');
            Record& r = c.records[*found];
            r.contacts << contact;
            c.contactGroups = qMax(c.contactGroups, int(r.contacts.size()));
        }
        // Companies of any other type or of no type; a new code that matches one of them is
        // refused as OtherType.
        data::Cursor others = db.query(QStringLiteral("select COM_CODE from COMPANY where COM_TYPE <> %1 or COM_TYPE is null")
                                           .arg(data::SqlText(l.typeValue)));
        for (; !others.eof(); others.next())
            c.otherParties.insert(keyOf(data::FieldValue(others.field(0), u's')));
    }
    if (l.children == MasterChildren::Stock) {
        data::Cursor stock =
            db.query(QStringLiteral("select PRO_CODE, WAR_CODE, CBA_QTY from CURRENT_BALANCE order by PRO_CODE, WAR_CODE"));
        for (; !stock.eof(); stock.next()) {
            // Stock rows of a product that was deleted stay behind; they belong to no record.
            const auto found = c.byKey.constFind(keyOf(data::FieldValue(stock.field(0), u's')));
            if (found != c.byKey.cend())
                c.records[*found].stock.insert(data::FieldValue(stock.field(1), u's'),
                                               shown(stock.field(2), Check::Number));
        }
        // Only keys are kept: a category is checked for existence without case, and the cell is
        // stored as written.
        data::Cursor categories = db.query(QStringLiteral("select CAT_CODE from CATEGORY"));
        for (; !categories.eof(); categories.next())
            c.categories.insert(keyOf(data::FieldValue(categories.field(0), u's')));
    }
    return c;
}

// ("PEO_EMAIL", 2) gives "PEO_EMAIL:2"; groups count from 1.
QString contactHeader(const QString& column, int group) {
    return QStringLiteral("%1:%2").arg(column).arg(group);
}

// mapHeader reads the warehouse back by cutting the 8 characters of this prefix.
QString stockHeader(const QString& warehouse) {
    return QStringLiteral("CBA_QTY:") + warehouse;
}

// Where each part of a record is in the file.
struct HeaderMap {
    // -1 means the file lacks the column: an update keeps the stored value and an add keeps the
    // default.
    QList<int> mainField;            // per layout column: the file's field, or -1
    QList<QList<int>> contactFields; // per group: per contact column, the field or -1
    QList<QPair<QString, int>> stockFields; // warehouse code as stored, field
    // The header's field count; fields beyond it in a data row must be empty.
    int fieldCount = 0;
};

// Each header name is trimmed and upper-cased, then tried as a layout column, a contact column
// PEO_X:n with n from 1 to 999, or a stock column CBA_QTY:<warehouse>. A repeated name, an unknown
// warehouse or anything else becomes a problem. A missing code column is one too.
HeaderMap mapHeader(const MasterLayout& l, const CsvRecord& header, const Current& current,
                    QList<ImportProblem>& problems) {
    HeaderMap map;
    map.fieldCount = int(header.fields.size());
    map.mainField = QList<int>(l.columns.size(), -1);
    QSet<QString> seen;
    static const QRegularExpression contact(QStringLiteral("^(PEO_[A-Z0-9]+):([0-9]+)$"));
    for (int f = 0; f < header.fields.size(); ++f) {
        const QString text = header.fields[f].trimmed();
        const QString upper = text.toUpper();
        auto problem = [&](ImportProblem::Reason reason, const QString& detail = {}) {
            problems << ImportProblem{header.line, text, reason, detail};
        };
        // Duplicates are found on the upper-cased text, so "pro_desc" and "PRO_DESC" clash.
        if (seen.contains(upper)) {
            problem(ImportProblem::DuplicateColumn);
            continue;
        }
        seen.insert(upper);
        bool known = false;
        for (int i = 0; i < l.columns.size() && !known; ++i)
            if (l.columns[i].name == upper) {
                map.mainField[i] = f;
                known = true;
            }
        if (known)
            continue;
        if (l.children == MasterChildren::Contacts) {
            const QRegularExpressionMatch m = contact.match(upper);
            const int column = m.hasMatch() ? int(contactColumns().indexOf(m.captured(1))) : -1;
            const int group = m.hasMatch() ? m.captured(2).toInt() : 0;
            // A group of 0 or above 999, or an unknown PEO_ name, falls through to UnknownColumn.
            // "PEO_DESC:3" alone creates groups 1 and 2 as well, and all of their fields are -1.
            if (column >= 0 && group >= 1 && group <= 999) {
                while (map.contactFields.size() < group)
                    map.contactFields << QList<int>(contactColumns().size(), -1);
                map.contactFields[group - 1][column] = f;
                continue;
            }
        }
        if (l.children == MasterChildren::Stock && upper.startsWith(QLatin1String("CBA_QTY:"))) {
            // Taken from the original text, not the upper-cased one, so a problem reports the
            // warehouse as the file wrote it.
            const QString warehouse = text.mid(8).trimmed();
            const auto found = current.warehouseByKey.constFind(keyOf(warehouse));
            if (found == current.warehouseByKey.cend())
                problem(ImportProblem::NoSuchWarehouse, warehouse);
            else
                map.stockFields << qMakePair(*found, f);
            continue;
        }
        problem(ImportProblem::UnknownColumn);
    }
    // The code column is required even for numbered kinds, because it is how a row finds its
    // existing record.
    if (map.mainField.first() < 0)
        problems << ImportProblem{header.line, l.code().name, ImportProblem::NoCodeColumn, {}};
    return map;
}

// The form a new code of a numbered series must have: "C" and five digits, six digits ...
struct CodeForm {
    QString prefix;
    int width = 0;
    // Needs exactly prefix plus width digits, with the prefix compared without case. For prefix
    // "C" and width 5, "c00012" passes, while "C0012" and "C0001A" fail. isDigit alone admits
    // non-ASCII digits, so the >127 test keeps only ASCII ones.
    bool matches(const QString& code) const {
        if (code.size() != prefix.size() + width || !code.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        for (qsizetype i = prefix.size(); i < code.size(); ++i)
            if (!code[i].isDigit() || code[i].unicode() > 127)
                return false;
        return true;
    }
    // The example shown in BadCode's message: the prefix followed by width nines, such as
    // "C99999".
    QString text() const { return prefix + QString(width, u'9'); }
};

// Takes the part of NumericText's form before the first point and reads it as a whole number, so
// "0042" gives 42. toLongLong gives 0 when that part does not read as a number.
qint64 leadingNumber(const QString& text) {
    return data::NumericText(text).section(u'.', 0, 0).toLongLong();
}

// One statement run for the many rows of an import, its values bound each time.
class Statement {
public:
    // The SQL is held once. Parameters accumulate through bind() and every run() clears them, so
    // each row must bind all positions again.
    Statement(data::Database& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

    // Empty text is stored as null, as the editors store an empty text box.
    void bind(int position, const QString& value) {
        // Positions count from 1 and the list grows to fit, so positions may be bound in any
        // order.
        if (m_params.size() < position)
            m_params.resize(position);
        m_params[position - 1] = value.isEmpty() ? data::SqlField::null() : data::SqlField::text(value);
    }
    bool run() {
        // execute gives a negative result on failure. The error is captured at once, before
        // another statement can replace lastError.
        const bool done = m_db.execute(m_sql, m_params) >= 0;
        if (!done)
            m_error = m_db.lastError();
        // Cleared whether the run succeeded or not.
        m_params.clear();
        return done;
    }
    const QString& error() const { return m_error; }

private:
    data::Database& m_db;
    QString m_sql;
    QList<data::SqlField> m_params;
    QString m_error;
};

// A checked row: what the record becomes.
struct Planned {
    int line = 0;
    bool isNew = false;
    bool numbered = false; // an empty code: the next number is given once every row is checked
    Record target;
    // Points into Work.current.records; it is null for an add.
    const Record* before = nullptr;
    // Includes warehouses whose cell is empty, so write() can delete their rows.
    QSet<QString> stockTouched; // warehouses whose row the file sets or removes
};

// current travels with planned, because every Planned.before points into current.records.
struct Work {
    ImportPlan plan;
    QList<Planned> planned;
    bool contactsInFile = false;
    bool stockInFile = false;
    Current current;
};

// Checks the whole file without writing. File and header problems stop at once. Row problems are
// collected for every row, and only rows without a problem become Planned. Then rows without a
// code are numbered, and every Planned gets an ImportRow at the same index.
Work plan(const MasterLayout& l, const QByteArray& csv, data::Database& db, const Progress& progress) {
    Work w;
    w.plan.kind = l.kind;
    QList<ImportProblem>& problems = w.plan.problems;
    const CsvTable table = ReadCsv(csv);
    if (!table.ok()) {
        problems << ImportProblem{table.problemLine, {}, ImportProblem::Unreadable, table.problem};
        return w;
    }
    if (table.records.isEmpty()) {
        problems << ImportProblem{1, {}, ImportProblem::Empty, {}};
        return w;
    }
    w.current = readCurrent(l, db);
    const Current& current = w.current;
    const HeaderMap map = mapHeader(l, table.records.first(), current, problems);
    if (!problems.isEmpty())
        return w;
    // Contacts are replaced only when the header has a contact column; a file without any leaves
    // every contact alone.
    w.contactsInFile = !map.contactFields.isEmpty();
    w.stockInFile = !map.stockFields.isEmpty();

    const std::optional<data::CodeSeries> series =
        l.seriesId.isEmpty() ? std::nullopt : data::seriesFor(l.seriesId);
    // For kinds without a series the form is empty, and numbering uses only its empty prefix.
    const CodeForm form{series ? series->prefix : QString(), series ? series->width : 0};
    // Besides DuplicateCode, this keeps numbered codes off every code the file names.
    QHash<QString, int> firstLine; // code key -> line
    const qsizetype total = table.records.size();
    // Record 0 is the header. Planning reports progress within the first half of a 2 × total
    // range, and writing fills the second half.
    for (qsizetype r = 1; r < total; ++r) {
        if (progress && r % ProgressEvery == 0)
            progress(r, total * 2);
        const CsvRecord& rec = table.records[r];
        auto problem = [&](const QString& column, ImportProblem::Reason reason, const QString& detail = {}) {
            problems << ImportProblem{rec.line, column, reason, detail};
        };
        // A row joins planned only if it adds no problem. Failing rows are still fully checked, so
        // each row reports all of its problems.
        const int before = int(problems.size());
        // A spreadsheet may leave out empty cells at the end of a row; a field beyond the header is
        // an error unless it is empty.
        for (qsizetype f = map.fieldCount; f < rec.fields.size(); ++f)
            if (!rec.fields[f].trimmed().isEmpty()) {
                problem({}, ImportProblem::TooManyFields);
                break;
            }
        // A missing field reads as empty, so a short row behaves like trailing empty cells.
        auto cell = [&rec](int field) { return field >= 0 && field < rec.fields.size() ? rec.fields[field].trimmed() : QString(); };

        Planned p;
        p.line = rec.line;
        const QString code = cell(map.mainField.first());
        // An empty code never matches an existing record, so the row becomes an add.
        const auto existing = code.isEmpty() ? current.byKey.cend() : current.byKey.constFind(keyOf(code));
        if (existing != current.byKey.cend()) {
            // An update starts from the stored record, so columns, contacts and stock the file
            // lacks keep their stored values.
            p.before = &current.records[*existing];
            p.target = *p.before;
        } else {
            p.isNew = true;
            // Defaults for a new record: flags "1", numbers and rates "0", COU_DESC "N/A", and
            // empty text for the rest, which bind() stores as null.
            for (const MasterColumn& col : l.columns)
                p.target.values << (col.check == Check::Flag                             ? QStringLiteral("1")
                                    : col.check == Check::Number || col.check == Check::Rate ? QStringLiteral("0")
                                    : col.name == QLatin1String("COU_DESC")                ? QStringLiteral("N/A")
                                                                                           : QString());
            p.target.values[0] = code;
            p.target.code = code;
            // Without stock columns in the file, a new product gets a zero row in every warehouse.
            // With stock columns, only the cells given create rows.
            if (l.children == MasterChildren::Stock && !w.stockInFile)
                for (const QString& warehouse : current.warehouses)
                    p.target.stock.insert(warehouse, QStringLiteral("0")); // as the editor's first save
        }

        const QString codeColumn = l.code().name;
        if (code.isEmpty()) {
            // An empty code is allowed only for numbered kinds. Its number is assigned after all
            // rows are read, so it can skip every code the file uses.
            if (series || l.proposesCode)
                p.numbered = true;
            else
                problem(codeColumn, ImportProblem::CodeMissing);
        } else if (firstLine.contains(keyOf(code))) {
            problem(codeColumn, ImportProblem::DuplicateCode, QString::number(firstLine.value(keyOf(code))));
        } else {
            firstLine.insert(keyOf(code), rec.line);
            // These checks apply only to new codes; an existing record's code is accepted as
            // stored, even outside the series form.
            if (p.isNew && current.otherParties.contains(keyOf(code)))
                problem(codeColumn, ImportProblem::OtherType);
            else if (p.isNew && series && !form.matches(code))
                problem(codeColumn, ImportProblem::BadCode, form.text());
            else if (p.isNew && l.code().limit > 0 && data::CharacterCount(code) > l.code().limit)
                problem(codeColumn, ImportProblem::TooLong, QString::number(l.code().limit));
        }

        for (int i = 1; i < l.columns.size(); ++i) {
            const MasterColumn& col = l.columns[i];
            // A column missing from the header keeps the stored or default value; only a new
            // product must have its category column.
            if (map.mainField[i] < 0) {
                if (col.check == Check::Category && p.isNew)
                    problem(col.name, ImportProblem::CategoryMissing);
                continue;
            }
            const QString value = cell(map.mainField[i]);
            // The value goes into the target even when it raises a problem; the row is dropped at
            // the end anyway.
            switch (col.check) {
            case Check::Text:
                if (col.limit > 0 && data::CharacterCount(value) > col.limit)
                    problem(col.name, ImportProblem::TooLong, QString::number(col.limit));
                p.target.values[i] = value;
                break;
            case Check::Number:
                if (!value.isEmpty() && !isNumber(value))
                    problem(col.name, ImportProblem::NotANumber);
                else if (col.limit > 0 && data::CharacterCount(value) > col.limit)
                    problem(col.name, ImportProblem::TooLong, QString::number(col.limit));
                // Stored in NumericText form, so comparing it with shown() values finds only real
                // changes.
                p.target.values[i] = data::NumericText(value);
                break;
            case Check::Rate: {
                // A rate must both read as a plain number and convert within plus or minus
                // RateLimit.
                const std::optional<data::Money> rate = data::Money::checkedFromText(value);
                if (!value.isEmpty() && !isNumber(value))
                    problem(col.name, ImportProblem::NotANumber);
                else if (!rate || *rate > RateLimit || *rate < -RateLimit)
                    problem(col.name, ImportProblem::OutOfRange, RateLimit.toString());
                p.target.values[i] = data::NumericText(value);
                break;
            }
            case Check::Flag:
                // Only exactly "1" or "0" is accepted, so an empty cell in a flag column fails
                // too.
                if (value != QLatin1String("1") && value != QLatin1String("0"))
                    problem(col.name, ImportProblem::NotAFlag);
                p.target.values[i] = value;
                break;
            case Check::Category:
                // The category is compared without case but stored as the cell wrote it.
                if (value.isEmpty())
                    problem(col.name, ImportProblem::CategoryMissing);
                else if (!current.categories.contains(keyOf(value)))
                    problem(col.name, ImportProblem::NoSuchCategory);
                p.target.values[i] = value;
                break;
            }
        }

        if (w.contactsInFile) {
            QList<QStringList> contacts;
            // The number of groups up to the last non-empty cell. With groups 1 and 3 filled, last
            // is 3 and group 2 becomes an empty contact; with only group 1 filled, last is 1.
            int last = 0;
            for (int g = 0; g < map.contactFields.size(); ++g) {
                QStringList contact;
                for (int c = 0; c < contactColumns().size(); ++c) {
                    const QString value = cell(map.contactFields[g][c]);
                    if (value.size() > ContactLimit)
                        problem(contactHeader(contactColumns()[c], g + 1), ImportProblem::TooLong,
                                QString::number(ContactLimit));
                    contact << value;
                    if (!value.isEmpty())
                        last = g + 1;
                }
                contacts << contact;
            }
            // Empty groups at the end are no contacts; one between two others is an empty contact.
            p.target.contacts = contacts.mid(0, last);
        }
        for (const auto& [warehouse, field] : map.stockFields) {
            const QString value = cell(field);
            p.stockTouched.insert(warehouse);
            // An empty stock cell removes that warehouse's row.
            if (value.isEmpty()) {
                p.target.stock.remove(warehouse);
                continue;
            }
            const QString header = stockHeader(warehouse);
            if (!isWholeNumber(value))
                problem(header, ImportProblem::NotWholeNumber);
            else if (value.size() > 10 || qAbs(value.toLongLong()) > StockLimit)
                problem(header, ImportProblem::OutOfRange, QString::number(StockLimit));
            p.target.stock.insert(warehouse, data::NumericText(value));
        }
        if (problems.size() == before)
            w.planned << p;
    }

    // The rows without a code take the series' next numbers, passing over codes already taken.
    qint64 last = 0;
    // Takes the series' digit count. For proposesCode it becomes the code limit, at least 1, so
    // numbers fill the column with leading zeros.
    int width = form.width;
    if (series) {
        const QString next = data::NextCode(series->sysId, series->width, &db);
        // last starts one below the number NextCode gives, so the first ++last reaches it.
        last = next.isEmpty() ? 0 : next.toLongLong() - 1;
    } else if (l.proposesCode) {
        width = qMax(l.code().limit, 1);
        if (!current.records.isEmpty())
            last = leadingNumber(current.records.last().code);
    }
    for (Planned& p : w.planned) {
        if (!p.numbered)
            continue;
        QString code;
        do
            code = form.prefix + QStringLiteral("%1").arg(++last, width, 10, QLatin1Char('0'));
        while (current.byKey.contains(keyOf(code)) || firstLine.contains(keyOf(code)) ||
               current.otherParties.contains(keyOf(code)));
        p.target.code = code;
        p.target.values[0] = code;
    }

    // A Change lists each changed column name, "PEOPLE" for contacts and a stock header for each
    // warehouse that changed. write() skips Same rows.
    for (const Planned& p : std::as_const(w.planned)) {
        ImportRow row;
        row.line = p.line;
        row.code = p.target.code;
        if (p.isNew) {
            row.action = ImportRow::Add;
        } else {
            for (int i = 1; i < l.columns.size(); ++i)
                if (p.target.values[i] != p.before->values[i])
                    row.changed << l.columns[i].name;
            if (p.target.contacts != p.before->contacts)
                row.changed << QStringLiteral("PEOPLE");
            // A row that appears or disappears counts as a change even when value() gives the same
            // empty text, hence both tests.
            for (const QString& warehouse : current.warehouses)
                if (p.target.stock.value(warehouse) != p.before->stock.value(warehouse) ||
                    p.target.stock.contains(warehouse) != p.before->stock.contains(warehouse))
                    row.changed << stockHeader(warehouse);
            row.action = row.changed.isEmpty() ? ImportRow::Same : ImportRow::Change;
        }
        w.plan.rows << row;
    }
    return w;
}

// Builds one statement per action. An insert lists the layout columns, then the type column with
// its literal value and the stamp starting at 0. An update sets every other column plus stamp + 1,
// keyed by the old code. The first failed statement stops the write with a WriteRefused problem
// for its line, and the caller rolls back.
bool write(const MasterLayout& l, Work& w, data::Database& db, const Progress& progress) {
    QStringList names, marks, assignments;
    for (int i = 0; i < l.columns.size(); ++i) {
        names << l.columns[i].name;
        marks << QStringLiteral("?");
        if (i > 0)
            assignments << l.columns[i].name + QStringLiteral(" = ?");
    }
    QString insertSql = QStringLiteral("insert into %1 (%2").arg(l.table, names.join(u','));
    QString insertValues = marks.join(u',');
    if (!l.typeColumn.isEmpty()) {
        insertSql += u',' + l.typeColumn;
        insertValues += u',' + data::SqlText(l.typeValue);
    }
    if (!l.stampColumn.isEmpty()) {
        insertSql += u',' + l.stampColumn;
        insertValues += QStringLiteral(",0");
        assignments << QStringLiteral("%1 = %1 + 1").arg(l.stampColumn);
    }
    Statement insert(db, insertSql + QStringLiteral(") values (") + insertValues + u')');
    Statement update(db, QStringLiteral("update %1 set %2 where %3 = ?")
                             .arg(l.table, assignments.join(u','), l.code().name));
    Statement dropContacts(db, QStringLiteral("delete from PEOPLE where COM_CODE = ?"));
    Statement addContact(db, QStringLiteral("insert into PEOPLE (COM_CODE, PEO_SEQ_NO, %1) values (?,?,?,?,?,?,?)")
                                 .arg(contactColumns().join(u',')));
    // One timestamp expression serves both stock statements.
    const QString now = data::SqlNow();
    Statement dropStock(db, QStringLiteral("delete from CURRENT_BALANCE where PRO_CODE = ? and WAR_CODE = ?"));
    Statement addStock(db, QStringLiteral("insert into CURRENT_BALANCE (CBA_QTY, PRO_CODE, WAR_CODE, CBA_LAST_UPDATE) "
                                          "values (?,?,?,%1)").arg(now));
    Statement setStock(db, QStringLiteral("update CURRENT_BALANCE set CBA_QTY = ?, CBA_LAST_UPDATE = %1 "
                                          "where PRO_CODE = ? and WAR_CODE = ?").arg(now));

    auto refuse = [&w](int line, const QString& error) {
        w.plan.problems << ImportProblem{line, {}, ImportProblem::WriteRefused, error};
        return false;
    };
    const qsizetype total = w.planned.size();
    // The highest number among new series codes, used afterwards to move the series past it.
    qint64 lastNumber = -1;
    const std::optional<data::CodeSeries> series =
        l.seriesId.isEmpty() ? std::nullopt : data::seriesFor(l.seriesId);
    for (qsizetype n = 0; n < total; ++n) {
        if (progress && n % ProgressEvery == 0)
            progress(total + n, total * 2);
        const Planned& p = w.planned[n];
        // rows and planned share indexes, because plan() appends one row for each planned entry in
        // order.
        const ImportRow& row = w.plan.rows[n];
        if (row.action == ImportRow::Same)
            continue;
        const Record& t = p.target;
        if (p.isNew) {
            for (int i = 0; i < t.values.size(); ++i)
                insert.bind(i + 1, t.values[i]);
            if (!insert.run())
                return refuse(p.line, insert.error());
            if (series)
                lastNumber = qMax(lastNumber, t.code.mid(series->prefix.size()).toLongLong());
        } else {
            for (int i = 1; i < t.values.size(); ++i)
                update.bind(i, t.values[i]);
            // The last position is the where clause, which takes the code as stored, not as the
            // file spelled it.
            update.bind(int(t.values.size()), p.before->code);
            if (!update.run())
                return refuse(p.line, update.error());
        }
        const Record empty;
        // An add compares against an empty record, so every stock row it has is inserted.
        const Record& before = p.before ? *p.before : empty;
        // Deletes all of the code's contacts and inserts the target's list with sequence numbers
        // "001", "002" and so on, so a third contact gets "003".
        if (w.contactsInFile && (p.isNew || t.contacts != before.contacts)) {
            // Rewritten as a whole, as the company editor saves them.
            dropContacts.bind(1, t.code);
            if (!dropContacts.run())
                return refuse(p.line, dropContacts.error());
            for (int c = 0; c < t.contacts.size(); ++c) {
                addContact.bind(1, t.code);
                addContact.bind(2, QStringLiteral("%1").arg(c + 1, 3, 10, QLatin1Char('0')));
                for (int i = 0; i < t.contacts[c].size(); ++i)
                    addContact.bind(i + 3, t.contacts[c][i]);
                if (!addContact.run())
                    return refuse(p.line, addContact.error());
            }
        }
        if (l.children == MasterChildren::Stock) {
            // Only the rows that differ: a quantity that stays keeps its date of last change.
            QSet<QString> warehouses = p.stockTouched;
            for (auto it = t.stock.cbegin(); it != t.stock.cend(); ++it)
                warehouses.insert(it.key());
            for (const QString& warehouse : std::as_const(warehouses)) {
                const bool had = before.stock.contains(warehouse);
                const bool has = t.stock.contains(warehouse);
                Statement* s = nullptr;
                if (had && !has)
                    s = &dropStock;
                else if (!had && has)
                    s = &addStock;
                else if (has && t.stock.value(warehouse) != before.stock.value(warehouse))
                    s = &setStock;
                if (!s)
                    continue;
                // Add and set take the quantity first and then the code and warehouse, while drop
                // takes only the code and warehouse, matching their SQL.
                int position = 1;
                if (s != &dropStock)
                    s->bind(position++, t.stock.value(warehouse));
                s->bind(position++, t.code);
                s->bind(position, warehouse);
                if (!s->run())
                    return refuse(p.line, s->error());
            }
        }
    }
    // Raises the stored series parameter when a written code passed it, so the editors' next
    // proposal follows the imported codes. With width 5, the number 43 is stored as "00043".
    if (series && lastNumber >= 0) {
        const QString next = data::NextCode(series->sysId, series->width, &db);
        const qint64 stored = next.isEmpty() ? 0 : next.toLongLong() - 1;
        if (lastNumber > stored &&
            !data::SetParam(series->sysId, QStringLiteral("%1").arg(lastNumber, series->width, 10, QLatin1Char('0')),
                            &db))
            return refuse(0, db.lastError());
    }
    return true;
}

} // namespace

// The header is the layout columns, then contactGroups groups of contact columns, then one column
// per warehouse, all after a byte-order mark. A record with fewer contacts gets empty groups. A
// warehouse without a stock row gets an empty cell, which import reads as "no row", not "0".
QByteArray ExportMasterCsv(MasterKind kind, data::Database& db) {
    const MasterLayout& l = layoutOf(kind);
    const Current current = readCurrent(l, db);
    QStringList header;
    for (const MasterColumn& col : l.columns)
        header << col.name;
    if (l.children == MasterChildren::Contacts)
        for (int g = 1; g <= current.contactGroups; ++g)
            for (const QString& c : contactColumns())
                header << contactHeader(c, g);
    if (l.children == MasterChildren::Stock)
        for (const QString& warehouse : current.warehouses)
            header << stockHeader(warehouse);
    QByteArray out = CsvBom() + CsvLine(header);
    for (const Record& r : current.records) {
        QStringList fields = r.values;
        if (l.children == MasterChildren::Contacts)
            for (int g = 0; g < current.contactGroups; ++g)
                fields << (g < r.contacts.size() ? r.contacts[g] : QStringList(contactColumns().size(), QString()));
        if (l.children == MasterChildren::Stock)
            for (const QString& warehouse : current.warehouses)
                fields << r.stock.value(warehouse);
        out += CsvLine(fields);
    }
    return out;
}

int ImportPlan::count(ImportRow::Action action) const {
    int n = 0;
    for (const ImportRow& r : rows)
        n += r.action == action;
    return n;
}

// Runs only the checks; no transaction is opened and nothing is written.
ImportPlan PlanMasterImport(MasterKind kind, const QByteArray& csv, data::Database& db, const Progress& progress) {
    return plan(layoutOf(kind), csv, db, progress).plan;
}

// A dry run plans without a transaction. Otherwise planning and writing share one transaction,
// which is committed only when the plan has no problem and something to add or change. In every
// other case it is rolled back.
ImportOutcome ImportMasterCsv(MasterKind kind, const QByteArray& csv, data::Database& db, bool dryRun,
                              const Progress& progress) {
    const MasterLayout& l = layoutOf(kind);
    ImportOutcome outcome;
    if (dryRun) {
        outcome.plan = plan(l, csv, db, progress).plan;
        return outcome;
    }
    // Checked and written under one lock: no other copy changes a record in between.
    if (!db.begin()) {
        outcome.plan.kind = kind;
        outcome.plan.problems << ImportProblem{0, {}, ImportProblem::WriteRefused, db.lastError()};
        return outcome;
    }
    Work w = plan(l, csv, db, progress);
    // A file with only Same rows is rolled back, with written left false and no problem added.
    const bool anything = w.plan.count(ImportRow::Add) + w.plan.count(ImportRow::Change) > 0;
    if (w.plan.ok() && anything && write(l, w, db, progress) && db.commit()) {
        outcome.written = true;
        if (w.plan.count(ImportRow::Add) >= ProgressEvery)
            db.execute(QStringLiteral("ANALYZE")); // new rows in bulk: per-row lookups keep their index
    } else {
        // Reports the database error when the plan had something to write but the work did not
        // complete and the transaction is still open.
        if (w.plan.ok() && anything && db.inTransaction())
            w.plan.problems << ImportProblem{0, {}, ImportProblem::WriteRefused, db.lastError()};
        db.rollback();
    }
    outcome.plan = w.plan;
    return outcome;
}

// Gives the message for a reason in English or Chinese, filling in the detail where the reason has
// one. The line and column are added by describeWithPlace, and an unlisted reason gives an empty
// string.
QString describe(const ImportProblem& p, bool chinese) {
    using R = ImportProblem;
    switch (p.reason) {
    case R::Unreadable:
        return chinese ? QStringLiteral("無法讀取檔案:%1").arg(p.detail) : QStringLiteral("the file cannot be read: %1").arg(p.detail);
    case R::Empty:
        return chinese ? QStringLiteral("檔案是空的,欠缺欄名列") : QStringLiteral("the file is empty; it needs a header row of column names");
    case R::UnknownColumn:
        return chinese ? QStringLiteral("不明的欄名") : QStringLiteral("no such column");
    case R::DuplicateColumn:
        return chinese ? QStringLiteral("欄名重複") : QStringLiteral("the column appears twice");
    case R::NoCodeColumn:
        return chinese ? QStringLiteral("欠缺編號欄") : QStringLiteral("the header has no code column");
    case R::NoSuchWarehouse:
        return chinese ? QStringLiteral("沒有編號為 %1 的貨倉").arg(p.detail)
                       : QStringLiteral("there is no warehouse with the code %1").arg(p.detail);
    case R::TooManyFields:
        return chinese ? QStringLiteral("欄位比欄名列多") : QStringLiteral("the row has more fields than the header");
    case R::TooLong:
        return chinese ? QStringLiteral("最多 %1 個字").arg(p.detail) : QStringLiteral("at most %1 characters").arg(p.detail);
    case R::NotANumber:
        return chinese ? QStringLiteral("必須是數字") : QStringLiteral("must be numeric");
    case R::NotAFlag:
        return chinese ? QStringLiteral("必須是 1 或 0") : QStringLiteral("must be 1 or 0");
    case R::NotWholeNumber:
        return chinese ? QStringLiteral("必須是整數") : QStringLiteral("must be a whole number");
    case R::OutOfRange:
        return chinese ? QStringLiteral("超出範圍(最大 %1)").arg(p.detail)
                       : QStringLiteral("out of range (at most %1 either way)").arg(p.detail);
    case R::NoSuchCategory:
        return chinese ? QStringLiteral("沒有此類別") : QStringLiteral("no such category");
    case R::CategoryMissing:
        return chinese ? QStringLiteral("請先選擇類別") : QStringLiteral("Please enter Category first.");
    case R::CodeMissing:
        return chinese ? QStringLiteral("欠缺編號") : QStringLiteral("Code Missing.");
    case R::BadCode:
        return chinese ? QStringLiteral("新編號須像 %1 的格式").arg(p.detail)
                       : QStringLiteral("a new code must have the form %1").arg(p.detail);
    case R::OtherType:
        return chinese ? QStringLiteral("此編號屬於另一類公司") : QStringLiteral("the code belongs to the other kind of company");
    case R::DuplicateCode:
        return chinese ? QStringLiteral("編號已在第 %1 行出現").arg(p.detail)
                       : QStringLiteral("the code is already on line %1").arg(p.detail);
    case R::WriteRefused:
        return chinese ? QStringLiteral("資料庫拒絕寫入:%1").arg(p.detail)
                       : QStringLiteral("the data file refused the write: %1").arg(p.detail);
    }
    return {};
}

QString describeWithPlace(const ImportProblem& p, bool chinese) {
    QString place;
    if (p.line > 0)
        place = chinese ? QStringLiteral("第 %1 行").arg(p.line) : QStringLiteral("line %1").arg(p.line);
    if (!p.column.isEmpty())
        place += (place.isEmpty() ? QString() : QStringLiteral(", ")) +
                 (chinese ? QStringLiteral("欄 %1").arg(p.column) : QStringLiteral("column %1").arg(p.column));
    return place.isEmpty() ? describe(p, chinese) : place + QStringLiteral(": ") + describe(p, chinese);
}

} // namespace transfer
