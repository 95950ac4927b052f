/*
 * Property test for stock posting: seeded random sequences of saves, resaves, deletes and
 * deliberately refused saves run through DocumentService. Each of 150 sequences resets the
 * document tables and restores the starting balances, then takes 20 steps. After every step, the
 * balances must equal those expected from the stored documents. A refused step must leave balances
 * and documents unchanged with no transaction open. Until an adjustment is stored, no balance may
 * go below zero. The seed comes from QUEL_SEED or a fixed default and is printed in every failure
 * message, so a failing run can be repeated.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocumentService.h"
#include "support/SqlProbe.h"
#include "support/StockBalances.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"

#include <QRandomGenerator>
#include <QtTest>

using testing::actualBalances;
using testing::BalanceProducts;
using testing::BalanceWarehouses;
using testing::expectedBalances;
using testing::rows;
using testing::StartingBalances;

namespace {

using documents::DocType;
using documents::Reason;

const DocType Types[] = {DocType::ST, DocType::SR, DocType::PT, DocType::PR,
                         DocType::AD, DocType::QT, DocType::PO};

// A portion the data file refuses to store: the schedule, written after the stock, is refused last.
const char* const RefusedRemark = "refused portion";

// Only an error (a negative result) fails; changing no rows is fine, because the resets run their
// deletes on tables that may already be empty.
void exec(const QString& sql) {
    if (data::program().Db->execute(sql) < 0)
        QFAIL(qPrintable(sql + QStringLiteral(": ") + data::program().Db->lastError()));
}

// Balances plus every document header and line, compared around a refused step.
QStringList snapshot() {
    return actualBalances() + rows("select * from TRANS_MASTER order by TMA_CODE") +
           rows("select * from TRANS_ITEM order by TMA_CODE, TIT_SEQ_NO");
}

} // namespace

class tst_PostingProperty : public QObject {
    Q_OBJECT

private slots:
    void balancesFollowTheStoredDocuments();
};

// Random saves, edits, deletes and refused saves, each through the document service in its own
// transaction. A save is refused by the stock, or at its end: by a portion the data file refuses
// or, for a type without a schedule, by a line naming a product removed meanwhile. After every step each
// balance is its start plus the effect of the stored documents, a refused step changes nothing, and until an
// adjustment is stored no balance is below zero.
void tst_PostingProperty::balancesFollowTheStoredDocuments() {
    const quint32 seed = qEnvironmentVariableIsSet("QUEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUEL_SEED"))
                             : 20261213u;
    QRandomGenerator rng(seed);
    qInfo("seed %u", seed);
    testing::TestSession session;
    QString error;
    QVERIFY2(testing::skipCommitSyncs(nullptr, &error), qPrintable(error));
    exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second')");
    // Refuses inserts of a payment portion whose remark is RefusedRemark, with the text "portion
    // refused" that a refused step is later checked for.
    QVERIFY2(testing::refuseWrites({"refusePortion", "TRANS_PAYMENT_ITEM", "insert",
                                    QStringLiteral("new.TPA_REMARK = '%1'").arg(QLatin1String(RefusedRemark)),
                                    "portion refused", true},
                                   nullptr, &error),
             qPrintable(error));
    const documents::DocumentService service;
    // Only BalanceProducts exist, so a line naming "GONE" below is refused as a missing product.
    for (const QString& p : BalanceProducts)
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', 'x', '0001')")
                 .arg(p));

    int saved = 0, refused = 0;
    // 150 sequences × 20 steps give 3000 steps, against which the closing counts are checked.
    for (int sequence = 0; sequence < 150; ++sequence) {
        exec("delete from TRANS_PAYMENT_ITEM");
        exec("delete from TRANS_ITEM");
        exec("delete from TRANS_MASTER");
        exec("delete from CURRENT_BALANCE");
        exec("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values " +
             StartingBalances.join(u','));
        QStringList codes;
        // Once an adjustment is stored, negative balances become legitimate, so the below-zero
        // check stops for the rest of the sequence.
        bool adjusted = false;
        int next = 1;
        for (int step = 0; step < 20; ++step) {
            const auto randomLines = [&](DocType type) {
                documents::DocumentLines lines;
                const int n = 1 + int(rng.bounded(4));
                for (int i = 0; i < n; ++i) {
                    const qint64 qty =
                        type == DocType::AD ? qint64(rng.bounded(21)) - 8 : qint64(rng.bounded(13));
                    const QString product = BalanceProducts[int(rng.bounded(4))];
                    const QString warehouse = BalanceWarehouses[int(rng.bounded(2))];
                    lines.append(documents::DocumentLine{product, warehouse, qty, {}, {}});
                }
                return lines;
            };
            // The document to save; now and then one whose last step is refused.
            const auto document = [&](DocType type, const QString& code, documents::DocumentLines lines,
                                      documents::SchedulePortions schedule) {
                documents::Document d;
                d.type = type;
                d.header.code = code;
                d.header.date = data::ShowDate(QDate(2026, 1, 2));
                d.lines = std::move(lines);
                d.schedule = std::move(schedule);
                // One document in eight gets a refused last part: a refused portion for a type
                // with a schedule, otherwise a line naming a product that does not exist.
                if (rng.bounded(8) == 0) {
                    if (documents::hasSchedule(type))
                        d.schedule.append({QString::fromLatin1(RefusedRemark), {}, {}, {}, {}});
                    else
                        d.lines.append({QStringLiteral("GONE"), BalanceWarehouses[0], 1, {}, {}});
                }
                return d;
            };
            const QStringList before = snapshot();
            // With nothing stored, only a new document is possible; otherwise 0 to 3 makes a new
            // one, 4 to 7 resaves one, and 8 or 9 deletes one.
            const int action = codes.isEmpty() ? 0 : int(rng.bounded(10));
            DocType type = DocType::QT;
            QString what;
            std::optional<documents::Failure> failure;
            if (action < 4) { // a new document
                type = Types[rng.bounded(quint32(std::size(Types)))];
                const QString code = documents::code(type) + QString::number(next++).rightJustified(6, u'0');
                failure =
                    service
                        .save(document(type, code, randomLines(type), documents::NewSchedule()), std::nullopt)
                        .failure;
                // Only stored documents are tracked, so later resaves and deletes always find a
                // code.
                if (!failure)
                    codes << code;
                what = "new " + code;
            } else {
                const QString code = codes[int(rng.bounded(codes.size()))];
                const documents::Read<documents::Document> loaded = service.load(code);
                QVERIFY2(loaded.ok(), qPrintable(code));
                type = loaded.value.type;
                if (action < 8) { // saved again with other lines, or unchanged
                    // One resave in four keeps the loaded lines; the loaded schedule is always
                    // kept, though document() may still add a refused portion.
                    documents::DocumentLines lines =
                        rng.bounded(4) == 0 ? loaded.value.lines : randomLines(type);
                    failure = service
                                  .save(document(type, code, std::move(lines), loaded.value.schedule),
                                        loaded.value.stamp)
                                  .failure;
                    what = "resave " + code;
                } else {
                    failure = service.remove(code, loaded.value.stamp).failure;
                    if (!failure)
                        codes.removeOne(code);
                    what = "delete " + code;
                }
            }
            const QString outcome = !failure ? QStringLiteral("saved")
                                             : QStringLiteral("reason %1 line %2 %3 %4")
                                                   .arg(int(failure->reason))
                                                   .arg(failure->line)
                                                   .arg(failure->code, failure->fault.text);
            // Seed, sequence and step in every message are enough to replay the failing step.
            const QString where = QStringLiteral("seed %1, sequence %2, step %3: %4 -> %5")
                                      .arg(seed)
                                      .arg(sequence)
                                      .arg(step)
                                      .arg(what, outcome);
            QVERIFY2(!data::program().Db->inTransaction(), qPrintable(where));
            if (!failure) {
                ++saved;
                adjusted = adjusted || type == DocType::AD;
            } else {
                ++refused;
                // A refused step must leave everything as it was.
                QVERIFY2(snapshot() == before, qPrintable(where));
                const Reason r = failure->reason;
                // Any other failure reason fails the test, including an engine refusal that is not
                // the installed portion rule.
                QVERIFY2(r == Reason::BalanceNotEnough || r == Reason::BalanceNotEnoughToModify ||
                             r == Reason::ProductMissing ||
                             (r == Reason::Refused && failure->fault.text.contains("portion refused")),
                         qPrintable(where));
            }
            QCOMPARE(actualBalances(), expectedBalances());
            if (!adjusted)
                QVERIFY2(rows("select 1 from CURRENT_BALANCE where CBA_QTY < 0").isEmpty(),
                         qPrintable(where));
        }
    }
    qInfo("%d steps saved, %d refused", saved, refused);
    QVERIFY(saved > 1000 && refused > 300); // the mix reached both outcomes often
}

QTEST_GUILESS_MAIN(tst_PostingProperty)
#include "tst_PostingProperty.moc"
