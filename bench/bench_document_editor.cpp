// Saves a sales transaction of 200 lines through the document editor (header, lines, stock
// posting, payment schedule, one transaction) and loads it again with Find, each beside the same
// inserts and updates, and the same reads, run raw; prints the medians and their ratio.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_document_editor [lines] [rounds]
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/ProductLineTarget.h"
#include "support/BenchSupport.h"
#include "trading/ItemGrid.h"
#include "trading/ScheduleGrid.h"
#include "trading/frmQuotation.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Message boxes would wait for a click: this one only counts what the editor says.
class SilentPrompt : public ui::Prompt {
public:
    // Keeps only the text of the latest ok message; after each save main compares it with the
    // save-succeeded message.
    void ok(const QString& text) override { last = text; }
    // Says yes to every question at once, so a save that asks something goes on without waiting
    // for a click.
    bool yesNo(const QString&, bool, bool) override { return true; }
    // Also answers true at once, so this kind of question cannot hold up a timed save either.
    bool keepMine(const QString&, const QString&) override { return true; }
    QString last;
};

// The program's one connection; the begin and commit calls below bracket the statements run on it.
data::Database& db() {
    return *data::program().Db;
}

using bench::run;

// Picks a spread of product codes, padded to six digits: i = 0 gives "000001", i = 1 gives
// "000008", i = 286 gives 2002 % 2000 + 1 = "000003". Because 7 and 2000 share no factor, i from 0
// to 1999 gives 2000 different codes, so with up to 2000 lines each line has a product of its own.
QString productCode(int i) {
    return QStringLiteral("%1").arg(i * 7 % 2000 + 1, 6, 10, QChar(u'0'));
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, because the platform plugin is chosen when QApplication
    // starts.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // std::atoi returns 0 for text that is not a number, so a bad argument gives a count of 0, not
    // the default.
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;

    const bench::BenchDataFile file;
    SilentPrompt prompt;
    ui::setPrompt(&prompt);

    // 2,000 products with plenty of stock; each document takes lineCount of them.
    db().begin();
    // The one customer, C00001, that both the editor's party and the raw header name.
    run(QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) values "
                       "('C00001', 'CU', 'Bench Customer', '1')"));
    // Codes are built as in productCode, so p = 8 gives "000008". Each product starts with
    // 10,000,000 in HK1, and each save takes 3 per line, so the stock does not run short across
    // rounds.
    for (int i = 1; i <= 2000; ++i) {
        run(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE, PRO_UNIT_PRICE) values ('%1', "
                           "'Product %1', '0001', 12.5)")
                .arg(i, 6, 10, QChar(u'0')));
        run(QStringLiteral(
                "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', 'HK1', 10000000)")
                .arg(i, 6, 10, QChar(u'0')));
    }
    db().commit();
    // Collects table statistics after the bulk insert, so the timed statements are planned with
    // the 2,000 rows known.
    run(QStringLiteral("ANALYZE"));

    trading::frmQuotation editor(QStringLiteral("ST"));
    trading::ItemGrid* grid = editor.itemGrid();
    // The document as the user leaves it before Save: party, lines, two portions.
    const auto prepare = [&] {
        // Each round starts from a new document, so lines from the previous round do not pile up
        // and the load check below can expect exactly lineCount rows.
        editor.newRecord();
        editor.putParty({QStringLiteral("C00001"), QStringLiteral("Bench Customer"), {}, {}});
        for (int i = 0; i < lineCount; ++i) {
            editor.addItem();
            // Grid rows count from 1: row i + 1 is the row addItem just added, and it is made
            // active before putProduct fills it.
            grid->setActiveCell(trading::ItemGrid::Pick, i + 1);
            editor.putProduct(
                masters::ProductChoice{productCode(i), "Product", "", "", "HK1", "10000000", "12.5"});
            // Quantity 3 at 12.5 less 10% gives 37.5 - 3.75 = 33.75 a line, the sub-total the raw
            // insert writes; 200 lines give the raw header's 6750.
            grid->setCellText(trading::ItemGrid::Quantity, i + 1, QStringLiteral("3"));
            grid->setCellText(trading::ItemGrid::Discount, i + 1, QStringLiteral("10"));
        }
        // A second portion, so the pay grid has rows 1 and 2; column 2 takes the percentages 30
        // and 70.
        editor.addPortion();
        editor.payGrid()->setCellText(2, 1, QStringLiteral("30"));
        editor.payGrid()->setCellText(2, 2, QStringLiteral("70"));
        // Totals first, because the schedule is split from the net total: 30% of 6750 is 2025 and
        // 70% is 4725, the amounts the raw side writes.
        editor.RecalcTotals();
        editor.RecalcSchedule();
    };

    QList<qint64> saves, loads, rawSaves, rawLoads;
    QString lastCode;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        // Read before saving: it is the code the new document is saved under, and Find is given it
        // afterwards to load the same document.
        lastCode = editor.findChild<QLabel*>(QStringLiteral("lblTmaCode"))->text();
        QElapsedTimer t;
        t.start();
        // Only saveRecord is timed; building the document is kept out of the figure.
        const bool ok = editor.saveRecord();
        saves << t.nsecsElapsed() / 1000;
        // A round fails if saveRecord returns false or the last message shown is not the
        // save-succeeded text, for example an error shown with ok.
        if (!ok || prompt.last != ui::messages().MsgSaveOk) {
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(prompt.last));
            return 1;
        }
        // Find loads into an emptied editor, so the load figure is not made on a form that still
        // holds the saved lines.
        editor.newRecord();
        t.restart();
        editor.fsb_Find(lastCode);
        loads << t.nsecsElapsed() / 1000;
        // A load that lists a different number of lines than were saved ends the run with exit
        // code 1.
        if (grid->maxRows() != lineCount) {
            std::fprintf(stderr, "the load found %d lines\n", grid->maxRows());
            return 1;
        }
    }

    // The same writes raw in one transaction: header, a statement per line, a conditional stock
    // update per line, the portions; and the same reads raw into plain texts.
    for (int round = 0; round < rounds; ++round) {
        // Codes of their own for the raw documents: round 0 uses ST900000, round 1 uses ST900001.
        const QString code = QStringLiteral("ST%1").arg(900000 + round);
        // Already an SQL literal, so it stands unquoted wherever %1 takes it below.
        const QString key = data::SqlText(code);
        QElapsedTimer t;
        t.start();
        db().begin();
        // The header's totals are fixed numbers: 6750 fits the default of 200 lines at 33.75 each.
        run(QStringLiteral(
                "insert into TRANS_MASTER(TMA_CODE,TMA_DATE,TMA_REF_NO,TMA_REMARK,TMA_SHIPMENT_CHARGE,"
                "TMA_PAY_TERM,TMA_PAY_METHOD,TMA_CUR_CODE,TMA_ATTENTION_TO,TMA_USER,TMA_TYPE,COM_CODE,"
                "TMA_CUR_RATE,TMA_GROSS_TOTAL,TMA_PERCENT_OFF,TMA_NET_TOTAL,TMA_STAMP) values(%1,"
                "'2026-12-13',null,null,0,'Cash on Delivery','Cash','HKD',null,'ADMIN','ST','C00001',1,"
                "6750,0,6750,0)")
                .arg(key));
        // One more write inside the same transaction: the ST_CODE value in SYS_PARAM, set to this
        // round's number.
        run(QStringLiteral("update SYS_PARAM set SYS_VALUE = '%1' where SYS_ID = 'ST_CODE'")
                .arg(900000 + round));
        // Sequence numbers are three-digit texts, 1 becoming '001'; each line gets the same
        // product code as the editor's line of the same index.
        for (int i = 0; i < lineCount; ++i)
            run(QStringLiteral(
                    "insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TIT_UNIT_PRICE,"
                    "TIT_DISCOUNT_PERCENT,TIT_SUB_TOTAL,TMA_CODE) values('%1','%2','HK1',3,12.5,10,33.75,%3)")
                    .arg(QString::number(i + 1).rightJustified(3, u'0'), productCode(i), key));
        // The stock is taken off only while at least 3 are left, so no balance goes below zero.
        for (int i = 0; i < lineCount; ++i)
            run(QStringLiteral("update CURRENT_BALANCE set CBA_LAST_UPDATE = %1, CBA_QTY = CBA_QTY - 3 where "
                               "PRO_CODE = '%2' and WAR_CODE = 'HK1' and CBA_QTY >= 3")
                    .arg(data::SqlNow(), productCode(i)));
        // The two portions, 30% = 2025 and 70% = 4725 of 6750, as the editor's schedule gives
        // them.
        run(QStringLiteral("insert into TRANS_PAYMENT_ITEM(TPA_SEQ_NO,TPA_REMARK,TPA_PORTION_PERCENT,"
                           "TPA_PORTION_AMOUNT,TPA_PAID,TMA_CODE) values('1','Full Payment',30,2025,'N',%1)")
                .arg(key));
        run(QStringLiteral("insert into TRANS_PAYMENT_ITEM(TPA_SEQ_NO,TPA_REMARK,TPA_PORTION_PERCENT,"
                           "TPA_PORTION_AMOUNT,TPA_PAID,TMA_CODE) values('2',null,70,4725,'N',%1)")
                .arg(key));
        // The commit is inside the timed span, as it is inside saveRecord's.
        db().commit();
        rawSaves << t.nsecsElapsed() / 1000;

        t.restart();
        QList<QStringList> texts;
        // Three selects: the header joined to its company, the lines joined to their products in
        // code order, and the schedule in sequence order.
        for (const QString& sql :
             {QStringLiteral(
                  "select a.TMA_CODE,a.TMA_DATE,a.TMA_REF_NO,a.TMA_REMARK,a.TMA_SHIPMENT_CHARGE,"
                  "a.TMA_PAY_TERM,a.TMA_PAY_METHOD,a.TMA_CUR_CODE,a.TMA_ATTENTION_TO,a.TMA_USER,a.TMA_TYPE,"
                  "a.COM_CODE,a.TMA_CUR_RATE,a.TMA_GROSS_TOTAL,a.TMA_PERCENT_OFF,a.TMA_NET_TOTAL,"
                  "a.TMA_STAMP,b.COM_DESC_E,b.COM_DESC_C from TRANS_MASTER a, COMPANY b where "
                  "TMA_CODE=%1 and a.COM_CODE = b.COM_CODE"),
              QStringLiteral(
                  "select b.PRO_CODE,b.PRO_DESC,b.PRO_BRAND,b.PRO_MODEL,a.WAR_CODE,a.TIT_QTY,"
                  "a.TIT_UNIT_PRICE,a.TIT_DISCOUNT_PERCENT,a.TIT_SUB_TOTAL from TRANS_ITEM a,PRODUCT b "
                  "where a.PRO_CODE=b.PRO_CODE and a.TMA_CODE=%1 order by b.PRO_CODE"),
              QStringLiteral(
                  "select TPA_SEQ_NO,TPA_REMARK,TPA_PORTION_PERCENT,TPA_PORTION_AMOUNT,TPA_PAID from "
                  "TRANS_PAYMENT_ITEM where TMA_CODE=%1 order by TPA_SEQ_NO")})
            for (data::Cursor c = data::RunQuery(sql.arg(key)); !c.eof(); c.next()) {
                QStringList row;
                // Each field is turned into text, one string list per row, so the raw read also
                // ends with the values as text.
                for (int i = 0; i < c.fieldCount(); ++i)
                    row << c.field(i).toString();
                texts << row;
            }
        rawLoads << t.nsecsElapsed() / 1000;
        // One header row, one row per line and two portion rows: 203 for 200 lines.
        if (texts.size() != lineCount + 3) {
            std::fprintf(stderr, "the raw load read %d rows\n", int(texts.size()));
            return 1;
        }
    }

    // Editor time over raw time, so a ratio above 1 means the editor took longer.
    const auto line = [](const char* what, qint64 editorTime, qint64 rawTime) {
        std::printf("%-36s editor %8lld us   raw %8lld us   ratio %.2f\n", what,
                    static_cast<long long>(editorTime), static_cast<long long>(rawTime),
                    double(editorTime) / double(rawTime));
    };
    std::printf("sales transaction of %d lines, two portions; median of %d rounds\n", lineCount, rounds);
    // The median of the rounds, so one slow round does not move the figure.
    line("save (header, lines, posting, schedule)", bench::median(saves), bench::median(rawSaves));
    line("load (Find: header, lines, schedule)", bench::median(loads), bench::median(rawLoads));
    // Clears the prompt before the local SilentPrompt goes out of scope.
    ui::setPrompt(nullptr);
    return 0;
}
