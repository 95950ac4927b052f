// Payments on a large data file, through the real windows beside the same statements run raw:
//  - listing a customer's 10,000 open schedule portions in the receivable finder;
//  - saving a payment of 100 lines (first save, then saving it again, which releases and
//    settles every line).
// Run: build/bench/bench_payment [open portions] [payment lines] [rounds]
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "masters/PartyTarget.h"
#include "settlement/frmPayment.h"
#include "settlement/frmUnpaidFind.h"
#include "support/BenchSupport.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Dereferences the program's Db pointer directly, so it is only called after the BenchDataFile in
// main has been created.
data::Database& db() {
    return *data::program().Db;
}

using bench::run;

// Answers every message; counts the ones that are not the save's success.
class QuietPrompt : public ui::Prompt {
public:
    // Prints every message other than the save-success text to stderr, so an unexpected message
    // shows in the output without stopping a timed round.
    void ok(const QString& text) override {
        if (text != ui::messages().MsgSaveOk)
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    // Answering yes to every question lets each save go ahead with no user present.
    bool yesNo(const QString&, bool, bool) override { return true; }
    // Answers true whenever asked, so this question never holds up a round either.
    bool keepMine(const QString&, const QString&) override { return true; }
};

// `documents` sales transactions of the party with `perDocument` open portions each.
void openPortions(const QString& party, const QString& prefix, int documents, int perDocument) {
    for (int d = 1; d <= documents; ++d) {
        // The document number is the prefix plus the counter zero-padded to eight characters in
        // all: prefix "ST" and d = 7 give "ST000007".
        const QString code = prefix + QStringLiteral("%1").arg(d, 8 - int(prefix.size()), 10, QChar(u'0'));
        // Each header is a type ST transaction in the currency the CURRENCY_RATE row describes, at
        // rate 7.8.
        run(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_DESC, "
                           "TMA_CUR_RATE) values ('%1', 'ST', '2026-11-02', '%2', 'US Dollar', 7.8)")
                .arg(code, party));
        // Portions are numbered 1 to perDocument and stored unpaid ('N'), which is the state the
        // finder's listing and the payment's settle look for.
        for (int s = 1; s <= perDocument; ++s)
            run(QStringLiteral("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, "
                               "TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', "
                               "'Instalment %2', 25, 125.5, 'N')")
                    .arg(code)
                    .arg(s));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Switches to the offscreen platform only when the caller has not chosen one, so the windows
    // can be built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi returns 0 for text that is not a number, so a bad argument gives a count of zero rather
    // than an error.
    const int portionCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int lineCount = argc > 2 ? std::atoi(argv[2]) : 100;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;

    // The data file must exist before the first statement below and stays open until main returns.
    const bench::BenchDataFile file;
    QuietPrompt prompt;
    ui::setPrompt(&prompt);

    // The listed customer, a customer for the payment, and 20 others with 1,000 portions each
    // that the listing must pass over.
    db().begin();
    // The description 'US Dollar' matches TMA_CUR_DESC on every document inserted below.
    run("insert into CURRENCY_RATE (CUR_CODE, CUR_DESC, CUR_RATE) values ('USD', 'US Dollar', 7.8)");
    // Codes run C00001 to C00022: the counter is padded to five digits, so c = 1 gives "C00001".
    for (int c = 1; c <= 22; ++c)
        run(QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) values "
                           "('C%1', 'CU', 'Customer %1', '1')")
                .arg(c, 5, 10, QChar(u'0')));
    // Rounds up to whole documents of four portions: 10,000 gives 2,500 documents, and 10,001
    // gives 2,501, which is 10,004 portions.
    openPortions(QStringLiteral("C00001"), QStringLiteral("ST"), (portionCount + 3) / 4, 4);
    // Two portions per document, rounded up: 100 lines give 50 documents and exactly 100 portions
    // for the payment to take.
    openPortions(QStringLiteral("C00002"), QStringLiteral("SA"), (lineCount + 1) / 2, 2);
    // The prefix letter is 'A' + c, so customers 3 to 22 get "ZD" to "ZW" and their document codes
    // never collide; 250 × 4 gives each of them 1,000 portions.
    for (int c = 3; c <= 22; ++c)
        openPortions(QStringLiteral("C%1").arg(c, 5, 10, QChar(u'0')),
                     QStringLiteral("Z%1").arg(QChar(u'A' + c)), 250, 4);
    // All setup rows are committed as one transaction, and ANALYZE then gathers statistics so
    // query plans reflect these table sizes.
    db().commit();
    run(QStringLiteral("ANALYZE"));

    // ---- Listing the open portions ----
    settlement::frmPayment payment(QStringLiteral("SP"));
    // The party has to be set before a finder is built, because each finder takes this payment as
    // its parent.
    payment.putParty(masters::PartyChoice{QStringLiteral("C00001"), QStringLiteral("Customer 1"), {}, {}});
    int listed = 0;
    // Each round builds and destroys a whole finder, so the time covers opening it as well as
    // filling it; listed keeps the row count of the last round.
    const qint64 finderFill = bench::medianMicros(rounds, [&](int) {
        settlement::frmUnpaidFind finder(QStringLiteral("SP"), &payment);
        listed = finder.grid()->maxRows();
    });
    // The finder's own query text, run below outside the window to separate query time from grid
    // time.
    const QString viewSql =
        settlement::frmUnpaidFind::searchSql(QStringLiteral("SP"), QStringLiteral("C00001"));
    // Reads all seven fields as text on every row so the raw time also pays for the conversion;
    // returns the number of rows read.
    const auto readAll = [](const QString& sql) {
        int n = 0;
        for (data::Cursor c = data::RunQuery(sql); !c.eof(); c.next(), ++n)
            for (int f = 0; f < 7; ++f)
                (void)c.field(f).toString();
        return n;
    };
    int rawRows = 0;
    const qint64 rawView = bench::medianMicros(rounds, [&](int) { rawRows = readAll(viewSql); });
    // Writes the same listing directly on the two tables, filtered on type 'ST' and unpaid
    // portions, for comparison with the query above.
    const QString tableSql = QStringLiteral(
        "select distinct a.TMA_CODE, a.TPA_SEQ_NO, b.TMA_DATE, a.TPA_REMARK, a.TPA_PORTION_AMOUNT, "
        "b.TMA_CUR_DESC, b.TMA_CUR_RATE from TRANS_PAYMENT_ITEM a, TRANS_MASTER b where a.TMA_CODE "
        "= b.TMA_CODE and b.COM_CODE = 'C00001' and a.TPA_PAID <> 'Y' and b.TMA_TYPE = 'ST' order "
        "by a.TMA_CODE, a.TPA_SEQ_NO");
    const qint64 rawTables = bench::medianMicros(rounds, [&](int) { readAll(tableSql); });

    // ---- Saving a payment of lineCount lines ----
    settlement::frmPayment editor(QStringLiteral("SP"));
    editor.putParty(masters::PartyChoice{QStringLiteral("C00002"), QStringLiteral("Customer 2"), {}, {}});
    // Counts how many finders have opened, so the n-th chooser opened picks row n.
    int next = 0;
    // While this hook is set, each finder that opens selects the next row and chooses it, so line
    // i takes the i-th listed portion.
    forms::setFinderHook([&next](forms::FinderDialog& finder) {
        finder.grid()->setActiveRow(++next);
        finder.choose();
    });
    // Each new line is appended as the last row, and its chooser is opened on that row.
    for (int i = 0; i < lineCount; ++i) {
        editor.addLine();
        editor.chooseLine(editor.itemGrid()->maxRows());
    }
    // Cleared so that later finders are no longer answered automatically.
    forms::setFinderHook(nullptr);
    editor.chooseCurrency(0);
    QElapsedTimer first;
    first.start();
    // A failed first save ends the run with exit code 1 before anything is printed.
    if (!editor.saveRecord())
        return 1;
    // Nanoseconds are divided by 1000 so the first save is in the same unit as the medians.
    const qint64 firstSave = first.nsecsElapsed() / 1000;
    const qint64 resave = bench::medianMicros(rounds, [&](int) {
        editor.chooseCurrency(0); // a change to save
        // The lambda cannot return from main, so a failed save ends the process here.
        if (!editor.saveRecord())
            std::exit(1);
    });
    // The raw rounds and the final count address the payment saved above by this code.
    const QString code = QStringLiteral("SP000001");
    QStringList refs;
    // Column 1 of each line holds the portion reference whose parts around the first '-' become
    // TMA_CODE and TPA_SEQ_NO in the raw settles.
    for (int r = 1; r <= editor.itemGrid()->maxRows(); ++r)
        refs << editor.itemGrid()->cellText(1, r);
    // The same writes raw: header update, release, one plain settle per line.
    const qint64 rawResave = bench::medianMicros(rounds, [&](int) {
        db().begin();
        // Bumps the stamp and writes the total back unchanged, matching the header update of a
        // resave.
        run(QStringLiteral("update PAYMENT_MASTER set PMA_STAMP = PMA_STAMP + 1, PMA_TOTAL = PMA_TOTAL where "
                           "PMA_CODE = '%1'")
                .arg(code));
        // Releasing every line first means the settles that follow start from unpaid portions, as
        // in a resave.
        run(QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, PIT_SEQ_NO = null "
                           "where PMA_CODE = '%1'")
                .arg(code));
        // Line numbers are padded to three digits, so r = 0 gives "001"; a cell reading
        // "SA000001-2" gives TMA_CODE SA000001 and TPA_SEQ_NO 2.
        for (int r = 0; r < refs.size(); ++r)
            run(QStringLiteral(
                    "update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = '%1', PIT_SEQ_NO = '%2' "
                    "where TMA_CODE = '%3' and TPA_SEQ_NO = '%4'")
                    .arg(code, QString::number(r + 1).rightJustified(3, u'0'), refs[r].section(u'-', 0, 0),
                         refs[r].section(u'-', 1)));
        db().commit();
    });
    // Counts the portions still linked to the payment after the last raw round; it is printed as
    // the number settled.
    const QString settled =
        data::RunQuery(
            QStringLiteral("select count(*) from TRANS_PAYMENT_ITEM where PMA_CODE = '%1'").arg(code))
            .field(0)
            .toString();

    std::printf("median of %d rounds (microseconds)\n", rounds);
    // 20 × 1000 is the other customers' portion count fixed by the setup, not taken from the
    // arguments.
    std::printf("open portions of a party (%d listed, %d of others passed over):\n", listed, 20 * 1000);
    std::printf("  receivable finder opened and filled %8lld\n", static_cast<long long>(finderFill));
    std::printf("  raw: its query through the view     %8lld   (%d rows)\n", static_cast<long long>(rawView),
                rawRows);
    std::printf("  raw: the same on the two tables     %8lld\n", static_cast<long long>(rawTables));
    std::printf("payment of %d lines (%s settled):\n", lineCount, qPrintable(settled));
    std::printf("  first save through the editor       %8lld\n", static_cast<long long>(firstSave));
    std::printf("  saved again through the editor      %8lld\n", static_cast<long long>(resave));
    // A ratio above 1 means the editor's resave took longer than the raw statements.
    std::printf("  raw: header, release, settles       %8lld   ratio %.2f\n",
                static_cast<long long>(rawResave), double(resave) / double(rawResave));
    // Unset before the local QuietPrompt goes out of scope at return.
    ui::setPrompt(nullptr);
    return 0;
}
