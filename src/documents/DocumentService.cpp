/*
 * Loads, saves and removes a TRANS_MASTER document with its lines, their amounts and its schedule,
 * building statements from one table that maps header fields to columns and value kinds. save and
 * remove open a transaction, run their steps and hand any failure to finish, which commits or
 * rolls back; write runs the same steps inside a caller's transaction. writeHeader first updates
 * the row under the stamp or inserts it, then writeRest checks the codes, writes the lines, posts
 * stock and saves the schedule, in that order.
 */
#include "documents/DocumentService.h"

#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocumentStore.h"

#include <QStringList>

namespace documents {

namespace {

// A header column, its kind as data::SqlValue reads it, and where the value lives.
struct Column {
    const char* name;
    // The kind letter that data::FieldValue and data::SqlValue are given for this column.
    char kind;
    // A pointer to member, so one loop can read and write each header field through h.*field.
    QString DocumentHeader::*field;
    bool tradingOnly;
};

// In the order a trading document's editor writes them; an adjustment writes the others only.
const Column Columns[] = {
    {"TMA_DATE", 'd', &DocumentHeader::date, false},
    {"TMA_REF_NO", 's', &DocumentHeader::referenceNo, true},
    {"TMA_REMARK", 's', &DocumentHeader::remark, false},
    {"TMA_SHIPMENT_CHARGE", 'm', &DocumentHeader::shipmentCharge, true},
    {"TMA_PAY_TERM", 's', &DocumentHeader::payTerm, true},
    {"TMA_PAY_METHOD", 's', &DocumentHeader::payMethod, true},
    {"TMA_CUR_CODE", 's', &DocumentHeader::currency, true},
    {"TMA_ATTENTION_TO", 's', &DocumentHeader::attentionTo, true},
    {"TMA_USER", 's', &DocumentHeader::user, true},
    {"COM_CODE", 's', &DocumentHeader::party, true},
    {"TMA_CUR_RATE", 'n', &DocumentHeader::currencyRate, true},
    {"TMA_GROSS_TOTAL", 'm', &DocumentHeader::grossTotal, true},
    {"TMA_PERCENT_OFF", 'n', &DocumentHeader::percentOff, true},
    {"TMA_NET_TOTAL", 'm', &DocumentHeader::netTotal, true},
};

// Every column on a trading document; on any other kind only the date and the remark.
bool written(const Column& c, DocType type) {
    return !c.tradingOnly || kind(type) == Kind::Trading;
}

// True when the query returns at least one row.
bool exists(const QString& sql, data::Database* db) {
    return !data::RunQuery(sql, db).eof();
}

} // namespace

data::Database* DocumentService::connection() const {
    // The connection given at construction, else the program's; save and remove refuse when this
    // is null.
    return m_db ? m_db : data::program().Db.get();
}

Read<Document> DocumentService::load(const QString& code) const {
    data::Database* db = connection();
    // TMA_TYPE and TMA_STAMP take fields 0 and 1, so table column i is read from field i + 2.
    QStringList columns{QStringLiteral("TMA_TYPE"), QStringLiteral("TMA_STAMP")};
    for (const Column& c : Columns)
        columns << QString::fromLatin1(c.name);
    data::Cursor row = data::RunQuery(QStringLiteral("select %1 from TRANS_MASTER where TMA_CODE = %2")
                                          .arg(columns.join(u','), data::SqlText(code)),
                                      db);
    if (!row.ok())
        return refusalOf(db, row.error());
    // A missing row and an unparsable type both leave no type; a payment's type is also reported
    // as Missing, since a payment lives in PAYMENT_MASTER.
    const std::optional<DocType> type =
        row.eof() ? std::nullopt : parseDocType(data::FieldValue(row.field(0), u's'));
    if (!type || kind(*type) == Kind::Payment)
        return Failure::of(Reason::Missing, 0, code);
    Document d;
    d.type = *type;
    // The stamp is read as Money and brought back to whole units by dividing by the scale.
    d.stamp = data::Money::fromField(row.field(1)).units() / data::Money::Scale;
    d.header.code = code.trimmed();
    for (int i = 0; i < int(std::size(Columns)); ++i)
        if (written(Columns[i], d.type))
            d.header.*Columns[i].field = data::FieldValue(row.field(i + 2), QChar::fromLatin1(Columns[i].kind));
    row.close();

    Read<DocumentLines> lines = storedLines(code, db);
    if (!lines.ok())
        return *lines.failure;
    d.lines = std::move(lines.value);
    if (kind(d.type) == Kind::Trading) {
        // Read in TIT_SEQ_NO order, as storedLines reads, so amounts[i] belongs to lines[i].
        data::Cursor amounts = data::RunQuery(
            QStringLiteral("select TIT_SUB_TOTAL from TRANS_ITEM where TMA_CODE = %1 order by TIT_SEQ_NO")
                .arg(data::SqlText(code)),
            db);
        for (; !amounts.eof(); amounts.next())
            d.amounts.append(data::Money::fromField(amounts.field(0)));
        // Checked after the loop: a read that fails midway ends the loop and is reported here.
        if (!amounts.ok())
            return refusalOf(db, amounts.error());
    }
    // Only ST, SR, PT and PR carry a schedule.
    if (hasSchedule(d.type)) {
        Read<SchedulePortions> schedule = loadSchedule(code, db);
        if (!schedule.ok())
            return *schedule.failure;
        d.schedule = std::move(schedule.value);
    }
    return d;
}

Done DocumentService::writeHeader(const Document& document, std::optional<qint64> expectedStamp) const {
    data::Database* db = connection();
    const DocumentHeader& h = document.header;
    const QString key = data::SqlText(h.code);
    QStringList columns, values;
    for (const Column& c : Columns) {
        if (!written(c, document.type))
            continue;
        columns << QString::fromLatin1(c.name);
        values << data::SqlValue(h.*c.field, QChar::fromLatin1(c.kind));
    }
    // The type is appended after the table's columns, so both the update and the insert set it.
    columns << QStringLiteral("TMA_TYPE");
    values << data::SqlText(code(document.type));

    data::Executed done;
    if (expectedStamp) {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets << columns[i] + u'=' + values[i];
        // The row matches only while its stamp still equals the expected one, and the same
        // statement raises it: two copies saving from stamp 4 leave it at 5, and only the first
        // changes a row.
        done = data::Execute(QStringLiteral("update TRANS_MASTER set TMA_STAMP=TMA_STAMP+1, %1 where "
                                            "TMA_STAMP=%2 and TMA_CODE=%3")
                                 .arg(sets.join(u','), QString::number(*expectedStamp), key),
                             db);
        if (done.changed())
            return {};
        // The statement ran but matched nothing: a row still under the code means another save
        // moved its stamp, no row means it was removed.
        if (done.ok())
            return Failure::of(exists(QStringLiteral("select 1 from TRANS_MASTER where TMA_CODE = %1").arg(key), db)
                                   ? Reason::Changed
                                   : Reason::Missing,
                               0, h.code);
    } else {
        // The number is stored inside the transaction: a failed save gives it back. A data file
        // without the series' row numbers nothing, and a file fault ends the save when it commits.
        if (const std::optional<data::CodeSeries> s = data::seriesFor(sysId(document.type)))
            (void)data::StoreCodeNumber(*s, h.code, db);
        // A new row starts at stamp 0, the stamp the save hands back for it.
        done = data::Execute(QStringLiteral("insert into TRANS_MASTER(TMA_CODE,%1,TMA_STAMP) values(%2,%3,0)")
                                 .arg(columns.join(u','), key, values.join(u',')),
                             db);
        if (done.changed())
            return {};
        // An insert that stored nothing while the code now exists means another copy stored that
        // number first.
        if (exists(QStringLiteral("select 1 from TRANS_MASTER where TMA_CODE = %1").arg(key), db))
            return Failure::of(Reason::NumberTaken, 0, h.code);
    }
    // A party removed in another copy since it was chosen.
    if (kind(document.type) == Kind::Trading &&
        !exists(QStringLiteral("select 1 from COMPANY where COM_CODE = %1").arg(data::SqlText(h.party)), db))
        return Failure::of(Reason::PartyMissing, 0, h.party.trimmed());
    // When no reason above explains it, a statement that ran yet stored nothing becomes a refusal
    // with the connection's context, and an engine fault is returned as it is.
    return done.ok() ? refusalOf(db, QStringLiteral("header not stored")) : Failure::refused(done.fault);
}

Done DocumentService::writeRest(const Document& document, const DocumentLines* stored) const {
    data::Database* db = connection();
    const QString& key = document.header.code;
    // Codes are checked before any line is inserted, so a missing product or warehouse is named
    // with its line number; each later step runs only while the previous one succeeded.
    Done step = findMissingCode(document.lines, db);
    if (step.ok())
        step = saveLines(key, document.lines, document.amounts, db);
    if (step.ok())
        step = postLines(document.type, document.lines, stored, db);
    if (!step.ok())
        return step;
    if (hasSchedule(document.type))
        return saveSchedule(key, document.schedule, db);
    return {};
}

std::optional<Failure> DocumentService::finish(std::optional<Failure> failure) const {
    data::Database* db = connection();
    // A commit is tried only when nothing failed; a refused commit becomes a failure and is rolled
    // back like any other.
    if (!failure && db->commit())
        return std::nullopt;
    if (!failure)
        failure = refusalOf(db, QStringLiteral("commit refused"));
    // A file fault in the transaction comes first: what was refused after it is its consequence.
    const data::EngineFault& during = db->transactionFault();
    // When the transaction recorded a file fault, that fault replaces whatever failure was passed
    // in.
    if (during.isFileFault())
        failure = Failure::refused(during);
    // Every failure path, including a refused commit, ends in this rollback.
    db->rollback();
    return failure;
}

Read<Saved> DocumentService::write(const Document& document, std::optional<qint64> expectedStamp) const {
    data::Database* db = connection();
    if (Done header = writeHeader(document, expectedStamp); !header.ok())
        return *header.failure;
    DocumentLines stored;
    if (expectedStamp) {
        // The stored lines are read inside the transaction: the stamp just checked guarantees they
        // are the ones the document was loaded with.
        Read<DocumentLines> before = storedLines(document.header.code, db);
        // A failed read skips the delete and carries the read's failure on.
        Done undone = before.ok() ? deleteLines(document.header.code, db) : Done(*before.failure);
        if (undone.ok())
            undone = undoPosting(document.type, before.value, UndoFor::Save, db);
        if (!undone.ok())
            return *undone.failure;
        stored = std::move(before.value);
    }
    // An update passes the reversed lines so that posting can check added balances against them; a
    // new document passes null.
    if (Done rest = writeRest(document, expectedStamp ? &stored : nullptr); !rest.ok())
        return *rest.failure;
    // The update raised the stamp by one; a new row was inserted with 0.
    return Saved{document.header.code.trimmed(), expectedStamp ? *expectedStamp + 1 : 0};
}

Read<Saved> DocumentService::save(const Document& document, std::optional<qint64> expectedStamp) const {
    data::Database* db = connection();
    // A null connection or a refused begin returns before anything is written.
    if (!db || !db->begin())
        return refusalOf(db, QStringLiteral("no transaction"));
    Read<Saved> written = write(document, expectedStamp);
    // The value is returned only after the commit succeeded.
    if (std::optional<Failure> f = finish(written.failure))
        return *f;
    return written;
}

Done DocumentService::remove(const QString& code, qint64 stamp) const {
    data::Database* db = connection();
    if (!db || !db->begin())
        return refusalOf(db, QStringLiteral("no transaction"));
    const auto run = [&]() -> Done {
        // The stamp is compared inside the transaction, before anything is deleted.
        const Read<std::optional<qint64>> stored = storedStamp(code, db);
        if (!stored.ok())
            return *stored.failure;
        if (!stored.value)
            return Failure::of(Reason::Missing, 0, code);
        if (*stored.value != stamp)
            return Failure::of(Reason::Changed, 0, code);
        // With an unparsable type the lines are still deleted, but no posting is reversed and no
        // schedule removed.
        const std::optional<DocType> type = parseDocType(
            data::FieldValue(data::RunQuery(QStringLiteral("select TMA_TYPE from TRANS_MASTER where TMA_CODE = %1")
                                                .arg(data::SqlText(code)),
                                            db)
                                 .field(0),
                             u's'));
        const Read<DocumentLines> lines = storedLines(code, db);
        if (!lines.ok())
            return *lines.failure;
        Done step = deleteLines(code, db);
        if (step.ok() && type)
            step = undoPosting(*type, lines.value, UndoFor::Delete, db);
        if (step.ok() && type && hasSchedule(*type))
            step = removeSchedule(code, db);
        if (!step.ok())
            return step;
        const data::Executed header = data::Execute(
            QStringLiteral("delete from TRANS_MASTER where TMA_CODE = %1").arg(data::SqlText(code)), db);
        if (!header.ok())
            return Failure::refused(header.fault);
        // The stamp matched above, yet no row was deleted.
        if (!header.changed())
            return Failure::of(Reason::Changed, 0, code);
        return {};
    };
    // The closure's failure, or none, goes to finish, which commits or rolls back.
    if (std::optional<Failure> f = finish(run().failure))
        return *f;
    return {};
}

} // namespace documents
