/*
 * Drives the five document editors (ST, SR, PT, PR and AD) through random sequences of new
 * documents, edits, deletes and saves that have to fail, and checks after every step that the
 * stored stock balances match what the stored documents imply. One editor per type is built once
 * and reused for all sequences. Each sequence first empties the transaction tables, restores the
 * starting balances and resets the counters. A second connection acts as another copy of the
 * program that changes a stamp behind an editor's back. A prompt that always answers yes lets New
 * and Delete go ahead unattended.
 */
#include "EditorDriver.h"

#include "support/ScriptedPrompt.h"
#include "support/StockBalances.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"
#include "trading/ItemGrid.h"
#include "trading/frmAdjustment.h"
#include "trading/frmQuotation.h"

#include <QRandomGenerator>
#include <QtTest>

using testing::actualBalances;
using testing::BalanceProducts;
using testing::BalanceWarehouses;
using testing::expectedBalances;
using testing::rows;
using testing::StartingBalances;

namespace {

// Random picks index this list; AD gets a frmAdjustment, every other type a frmQuotation.
const QStringList Types{"ST", "SR", "PT", "PR", "AD"};

// Answers Yes to every question (New over a changed record, Delete).
class YesPrompt : public testing::ScriptedPrompt {
public:
    // Lets the base class handle the question as usual, then answers yes whatever the base
    // returned.
    bool yesNo(const QString& text, bool defaultYes, bool questionIcon) override {
        ScriptedPrompt::yesNo(text, defaultYes, questionIcon);
        return true;
    }
};

// What a refused save or delete must leave untouched: balances, headers, lines and schedules, each
// in a fixed order so two snapshots compare row for row.
QStringList stored() {
    return actualBalances() + rows("select * from TRANS_MASTER order by TMA_CODE") +
           rows("select * from TRANS_ITEM order by TMA_CODE, TIT_SEQ_NO") +
           rows("select * from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO");
}

} // namespace

class tst_EditorProperty : public QObject {
    Q_OBJECT

private slots:
    void balancesFollowTheStoredDocuments();
};

// Random sequences of new documents, edits of stored ones, deletes and saves that must be refused,
// each through the editors' own commands. After every step each balance is its start plus the
// effect of the stored documents, and a refused save or delete changed nothing.
void tst_EditorProperty::balancesFollowTheStoredDocuments() {
    // The fixed default seed keeps runs repeatable. QUEL_SEED replays another run, and the printed
    // seed identifies a failing one.
    const quint32 seed = qEnvironmentVariableIsSet("QUEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUEL_SEED"))
                             : 20261214u;
    const int sequences =
        qEnvironmentVariableIsSet("QUEL_SEQUENCES") ? qEnvironmentVariableIntValue("QUEL_SEQUENCES") : 300;
    QRandomGenerator rng(seed);
    qInfo("seed %u, %d sequences", seed, sequences);
    testing::TestSession session;
    data::program().CurrentUser = QStringLiteral("ADMIN");
    QString error;
    QVERIFY2(testing::skipCommitSyncs(nullptr, &error), qPrintable(error));
    // addLine picks one of the two BalanceWarehouses entries at random.
    driver::exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second')");
    for (const QString& p : BalanceProducts)
        driver::exec(
            QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_UNIT_PRICE, CAT_CODE) values "
                           "('%1', 'x', 2.5, '0001')")
                .arg(p));
    // Sales types get the customer C00001; purchase types (those starting with P) get the vendor
    // V00001.
    driver::exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_ENABLED) values ('C00001', 'CU', '1'), "
                 "('V00001', 'VE', '1')");
    // A second connection to the same file, used at twist 0 to bump a stored stamp so the editor's
    // save must be refused.
    std::unique_ptr<data::Database> other = session.file().openSecond();
    YesPrompt prompt;

    QMap<QString, forms::RecordEditor*> editors;
    std::vector<std::unique_ptr<forms::RecordEditor>> owned;
    for (const QString& type : Types) {
        // CurrentType is set to each type before its editor is constructed.
        data::program().CurrentType = type;
        if (type == QLatin1String("AD"))
            owned.push_back(std::make_unique<trading::frmAdjustment>());
        else
            owned.push_back(std::make_unique<trading::frmQuotation>(type));
        editors.insert(type, owned.back().get());
    }
    // The two editor classes are reached by cast to get itemGrid(); any editor that is not a
    // frmQuotation is taken to be a frmAdjustment.
    const auto grid = [](forms::RecordEditor* e) {
        if (auto* d = qobject_cast<trading::frmQuotation*>(e))
            return d->itemGrid();
        return qobject_cast<trading::frmAdjustment*>(e)->itemGrid();
    };
    // bounded's upper bound is exclusive, so AD quantities run from -8 to 12 and may lower stock,
    // while other types run from 0 to 12.
    const auto quantity = [&rng](const QString& type) {
        return QString::number(type == QLatin1String("AD") ? rng.bounded(-8, 13) : rng.bounded(0, 13));
    };
    // A line for a product the document does not hold yet, as the product finder hands it over.
    const auto addLine = [&](forms::RecordEditor* e, const QString& type) {
        trading::ItemGrid* g = grid(e);
        QString product = BalanceProducts[rng.bounded(int(BalanceProducts.size()))];
        // A document holds each product at most once, so a repeated pick adds no line and the step
        // goes on with fewer lines.
        if (g->holdsProduct(product))
            return;
        // A new row is opened with cmdItem_0. Its pick cell at maxRows() is focused before
        // putProduct fills it, as the product finder would.
        driver::click(*e, "cmdItem_0");
        g->setActiveCell(trading::ItemGrid::Pick, g->maxRows());
        auto* target = dynamic_cast<masters::ProductLineTarget*>(e);
        target->putProduct(
            masters::ProductChoice{product, "x", "", "", BalanceWarehouses[rng.bounded(2)], "", "2.5"});
        driver::typeCell(g, trading::ItemGrid::Quantity, g->maxRows(), quantity(type));
    };

    // Outcome counts, checked against lower bounds at the end.
    int saved = 0, refused = 0, deleted = 0, steps = 0;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        // Child tables go before TRANS_MASTER. Balances are restored from StartingBalances, so
        // every sequence starts from the same stock.
        driver::exec("delete from TRANS_PAYMENT_ITEM");
        driver::exec("delete from TRANS_ITEM");
        driver::exec("delete from TRANS_MASTER");
        driver::exec("delete from CURRENT_BALANCE");
        driver::exec("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values " +
                     StartingBalances.join(u','));
        // Resets to '000000' every SYS_PARAM whose id is two characters followed by _CODE.
        driver::exec("update SYS_PARAM set SYS_VALUE = '000000' where SYS_ID like '__\\_CODE' escape '\\'");
        // A fresh record in each editor, so none still holds a document whose rows were just
        // deleted.
        for (forms::RecordEditor* e : editors)
            e->newRecord();

        const int length = rng.bounded(3, 9);
        for (int step = 0; step < length; ++step, ++steps) {
            const QString type = Types[rng.bounded(int(Types.size()))];
            forms::RecordEditor* e = editors[type];
            const QStringList codes =
                rows(QStringLiteral("select TMA_CODE from TRANS_MASTER where TMA_TYPE = '%1' "
                                    "order by TMA_CODE")
                         .arg(type));
            // Values 0-3 make a new document, 4-5 a delete and 6-9 an edit. When the type has no
            // stored document, every action becomes a new one.
            const int action = rng.bounded(10);
            bool ok = true;
            bool mustRefuse = false;
            QStringList before;
            if (action < 4 || codes.isEmpty()) {
                // A new document of one to three lines.
                e->newRecord();
                if (type != QLatin1String("AD"))
                    dynamic_cast<masters::PartyTarget*>(e)->putParty(
                        {type.startsWith(u'P') ? QStringLiteral("V00001") : QStringLiteral("C00001"),
                         {},
                         {},
                         {}});
                for (int n = rng.bounded(1, 4); n > 0; --n)
                    addLine(e, type);
                // Taken just before the save, after all the grid changes, so it holds only what is
                // stored.
                before = stored();
                ok = e->saveRecord();
            } else {
                e->fsb_Find(codes[rng.bounded(int(codes.size()))]);
                trading::ItemGrid* g = grid(e);
                if (action < 6) {
                    before = stored();
                    ok = e->deleteRecord();
                    // Only deletes that went through are counted; a refused delete falls to the
                    // refused branch below.
                    deleted += ok;
                } else {
                    // An edit: quantities, a line removed or added; now and then another copy saves
                    // the document first, or a line is left without a product.
                    for (int r = 1; r <= g->maxRows(); ++r)
                        if (rng.bounded(2))
                            driver::typeCell(g, trading::ItemGrid::Quantity, r, quantity(type));
                    // A line is removed only when more than one exists, so an edit never empties
                    // the grid.
                    if (g->maxRows() > 1 && rng.bounded(3) == 0) {
                        g->setActiveCell(trading::ItemGrid::Quantity, rng.bounded(1, g->maxRows() + 1));
                        driver::click(*e, "cmdItem_1");
                    }
                    if (rng.bounded(3) == 0)
                        addLine(e, type);
                    // One edit in twelve makes the loaded stamp stale through the other
                    // connection. Another leaves a new row without a product. Either way the save
                    // must be refused.
                    const int twist = rng.bounded(12);
                    if (twist == 0) {
                        driver::exec(QStringLiteral("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1 where "
                                                    "TMA_CODE = '%1'")
                                         .arg(driver::label(*e, "lblTmaCode")),
                                     other.get());
                        mustRefuse = true;
                    } else if (twist == 1) {
                        driver::click(*e, "cmdItem_0");
                        mustRefuse = true;
                    }
                    // Forces the changed flag, so the edit reaches saveRecord even when the random
                    // choices touched no cell.
                    e->markChanged();
                    before = stored();
                    ok = e->saveRecord();
                }
            }
            // A step with a twist always counts as refused; if its save nonetheless returned true,
            // the QVERIFY2 below fails.
            if (ok && !mustRefuse) {
                ++saved;
            } else {
                ++refused;
                QVERIFY2(!ok, qPrintable(QStringLiteral("sequence %1 step %2: a save that had to be refused "
                                                        "went through")
                                             .arg(sequence)
                                             .arg(step)));
                // Every failed step, expected or not, must leave the stored rows exactly as in the
                // snapshot.
                QCOMPARE(stored(), before);
            }
            QCOMPARE(actualBalances(), expectedBalances());
        }
    }
    qInfo("%d sequences, %d steps: %d saved, %d deleted, %d refused", sequences, steps, saved, deleted,
          refused);
    // Lower bounds catch a run whose random choices hardly exercised saves, refusals or deletes.
    QVERIFY(saved > 100 && refused > 50 && deleted > 20);
}

QTEST_MAIN(tst_EditorProperty)
#include "tst_EditorProperty.moc"
