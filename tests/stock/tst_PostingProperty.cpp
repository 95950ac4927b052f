/*
 * A randomized property test of stock posting. Each of 150 sequences resets the document and
 * balance tables to the same starting rows. It then takes 20 random steps, each saving a new
 * document, resaving a stored one or deleting one through the editor's steps. After every step it
 * checks four things: no transaction is left open, a refused step left the snapshot unchanged with
 * one of two known messages, the balance table equals the sum recomputed from the stored lines,
 * and there is no negative balance before an adjustment. The seed is printed and can be set
 * through QUEL_SEED, so a failing run can be replayed.
 */
#include "data/Sql.h"
#include "support/SqlProbe.h"
#include "support/StockBalances.h"
#include "support/TestSession.h"
#include "trading/DocumentSteps.h"

#include <QRandomGenerator>
#include <QtTest>

using testing::actualBalances;
using testing::BalanceProducts;
using testing::BalanceWarehouses;
using testing::expectedBalances;
using testing::rows;
using testing::StartingBalances;

namespace {

// Two-letter document types. A code starts with its type, so a resave or delete recovers the type
// from the first two characters of a stored code.
const QStringList Types{"ST", "SR", "PT", "PR", "AD", "QT", "PO"};

// A statement the engine refuses fails the test with the statement and the engine's error text.
void exec(const QString& sql) {
    if (data::program().Db->execute(sql) < 0)
        QFAIL(qPrintable(sql + QStringLiteral(": ") + data::program().Db->lastError()));
}

// Balances, masters and items, each in a fixed order. Two snapshots are equal only when no row in
// these tables changed.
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

// Random saves, edits, deletes and refused saves, each through the editor's steps in its own
// transaction. After every step each balance is its start plus the effect of the stored documents,
// a refused step changes nothing, and until an adjustment is stored no balance is below zero.
void tst_PostingProperty::balancesFollowTheStoredDocuments() {
    // A fixed default keeps runs repeatable. Any failure message carries the seed, so the run can
    // be repeated exactly.
    const quint32 seed = qEnvironmentVariableIsSet("QUEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUEL_SEED"))
                             : 20261213u;
    QRandomGenerator rng(seed);
    qInfo("seed %u", seed);
    testing::TestSession session;
    exec("PRAGMA synchronous = OFF"); // thousands of commits; what is on disk is not under test
    // BalanceWarehouses names W2, which has to exist before documents refer to it.
    exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second')");
    for (const QString& p : BalanceProducts)
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', 'x', '0001')")
                 .arg(p));

    int saved = 0, refused = 0;
    // 150 sequences of 20 steps give 3000 steps, which leaves room for the final check of more
    // than 1000 saves and more than 300 refusals.
    for (int sequence = 0; sequence < 150; ++sequence) {
        // Item tables are cleared before the masters their TMA_CODE refers to, and the balances
        // are then put back to the starting rows.
        exec("delete from TRANS_PAYMENT_ITEM");
        exec("delete from TRANS_ITEM");
        exec("delete from TRANS_MASTER");
        exec("delete from CURRENT_BALANCE");
        exec("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values " +
             StartingBalances.join(u','));
        QStringList codes;
        // Becomes true once an adjustment is stored. From then on a negative balance can be
        // legitimate, since adjustment lines may be negative.
        bool adjusted = false;
        // Numbers codes within a sequence. For example, type "PT" with next at 7 gives "PT000007".
        // The number advances even when the save is refused.
        int next = 1;
        for (int step = 0; step < 20; ++step) {
            const auto randomLines = [&](const QString& type) {
                trading::DocumentLines lines;
                // Each document gets one to four lines.
                const int n = 1 + int(rng.bounded(4));
                for (int i = 0; i < n; ++i) {
                    // bounded(21) yields 0 to 20, so an adjustment line moves -8 to 12. Other
                    // types move 0 to 12, which a sale or purchase return can make exceed the
                    // stock and be refused.
                    const qint64 qty =
                        type == QLatin1String("AD") ? qint64(rng.bounded(21)) - 8 : qint64(rng.bounded(13));
                    const QString product = BalanceProducts[int(rng.bounded(4))];
                    const QString warehouse = BalanceWarehouses[int(rng.bounded(2))];
                    lines.append(trading::DocumentLine{product, warehouse, qty, {}, {}});
                }
                return lines;
            };
            const QStringList before = snapshot();
            // With no stored document only action 0 is possible. Otherwise 0–3 (40%) makes a new
            // document, 4–7 (40%) resaves one and 8–9 (20%) deletes one.
            const int action = codes.isEmpty() ? 0 : int(rng.bounded(10));
            QString type, what;
            steps::Outcome outcome;
            if (action < 4) { // a new document
                type = Types[int(rng.bounded(Types.size()))];
                const QString code = type + QString::number(next++).rightJustified(6, u'0');
                // The last argument is true on about one save in eight.
                outcome = steps::saveDocument(type, code, randomLines(type), nullptr, documents::NewSchedule(),
                                              nullptr, rng.bounded(8) == 0);
                // Only stored codes are kept, so a refused new code is never picked later for a
                // resave or delete.
                if (outcome.ok)
                    codes << code;
                what = "new " + code;
            } else {
                const QString code = codes[int(rng.bounded(codes.size()))];
                type = code.left(2);
                const trading::DocumentLines stored = steps::storedLines(code);
                if (action < 8) { // saved again with other lines, or unchanged
                    // One resave in four passes the stored lines unchanged, the case where nothing
                    // should move.
                    const trading::DocumentLines lines = rng.bounded(4) == 0 ? stored : randomLines(type);
                    outcome = steps::saveDocument(type, code, lines, &stored, documents::loadSchedule(code).value,
                                                  nullptr, rng.bounded(8) == 0);
                    what = "resave " + code;
                } else {
                    outcome = steps::deleteDocument(type, code, stored);
                    if (outcome.ok)
                        codes.removeOne(code);
                    what = "delete " + code;
                }
            }
            const QString where = QStringLiteral("seed %1, sequence %2, step %3: %4 -> %5")
                                      .arg(seed)
                                      .arg(sequence)
                                      .arg(step)
                                      .arg(what, outcome.ok ? QStringLiteral("saved") : outcome.message);
            // Checked after every step, whether saved or refused, so a step that left its
            // transaction open is caught at once.
            QVERIFY2(!data::program().Db->inTransaction(), qPrintable(where));
            if (outcome.ok) {
                ++saved;
                adjusted = adjusted || type == QLatin1String("AD");
            } else {
                ++refused;
                // A refusal must leave balances, masters and items exactly as the snapshot taken
                // before the step.
                QVERIFY2(snapshot() == before, qPrintable(where));
                QVERIFY2(outcome.message.startsWith(QLatin1String("MsgBalanceNotEnough")) ||
                             outcome.message == QLatin1String("failed last step"),
                         qPrintable(where));
            }
            // The stock table must equal the starting rows plus the stored lines, whatever mix of
            // saves, resaves and deletes came before.
            QCOMPARE(actualBalances(), expectedBalances());
            if (!adjusted)
                QVERIFY2(rows("select 1 from CURRENT_BALANCE where CBA_QTY < 0").isEmpty(),
                         qPrintable(where));
        }
    }
    qInfo("%d steps saved, %d refused", saved, refused);
    // Guards against a random mix that barely exercises one of the two outcomes.
    QVERIFY(saved > 1000 && refused > 300); // the mix reached both outcomes often
}

QTEST_GUILESS_MAIN(tst_PostingProperty)
#include "tst_PostingProperty.moc"
