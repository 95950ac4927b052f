/*
 * Puts rows into the program's database with plain SQL and reads finished reports back as text or
 * bytes, for the report tests. Each insert helper builds one statement with QString::arg and
 * passes it to exec. When exec reports a failure, the helper's QVERIFY fails the calling test.
 * QVERIFY returns only from the helper, so the caller carries on after a failed insert. The tests
 * open a testing::TestSession before calling any of these, and the rows then live as long as that
 * session's database.
 */
#pragma once

// Rows for the report tests, put in with SQL: parties, categories, products, documents with
// their lines and payment portions, stock rows.

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/ReportDocument.h"
#include "printing/ReportOutput.h"
#include "support/PdfText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace fixture {

// A negative row count from the database means the statement failed. The statement and the
// database's error text both go to the warning log, so a broken fixture shows which SQL it was.
// Zero or more rows counts as success.
inline bool exec(const QString& sql) {
    const int rows = data::program().Db->execute(sql);
    if (rows < 0)
        qWarning("%s\n%s", qPrintable(sql), qPrintable(data::program().Db->lastError()));
    return rows >= 0;
}

// Fills the company heading fields on the process-wide program values. Later tests in the same run
// still see them unless something resets them.
inline void profile() {
    data::ProgramValues& p = data::program();
    p.CorpName = QStringLiteral("Quelmara Trading Co. Ltd.");
    p.CorpAddr1 = QStringLiteral("Unit 1203, 12/F, Harbour Centre");
    p.CorpAddr2 = QStringLiteral("25 Harbour Road, Wan Chai");
    p.CorpAddr3 = QStringLiteral("Hong Kong");
    p.CorpTel = QStringLiteral("2511 0001");
    p.CorpFax = QStringLiteral("2511 0002");
}

// The type goes into COM_TYPE as given; the tests use CU for customers and VE for vendors.
// Address, telephone and fax are fixed, so every party has the same contact details. When nameC is
// left out, the Chinese description is an empty string, not null.
inline void party(const QString& code, const QString& type, const QString& nameE, const QString& nameC = {}) {
    QVERIFY(exec(
        QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, COM_TEL, "
                       "COM_FAX) values ('%1', '%2', '%3', '%4', '88 Nathan Road', '2366 8899', '2366 8800')")
            .arg(code, type, nameE, nameC)));
}

inline void category(const QString& code, const QString& desc) {
    QVERIFY(exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('%1', '%2')")
                     .arg(code, desc)));
}

inline void warehouse(const QString& code, const QString& desc) {
    QVERIFY(exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('%1', '%2')")
                     .arg(code, desc)));
}

// extra is spliced straight after CAT_CODE in the column list, and extraValues after the category
// value, so each must start with a comma. For example, ", PRO_SAFE_QTY" with ", 12" adds a safe
// quantity of 12. Brand and model come from the code: P01 gets 'Brand P01' and 'M-P01'.
inline void product(const QString& code, const QString& desc, const QString& cat, const QString& extra = {},
                    const QString& extraValues = {}) {
    QVERIFY(exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, CAT_CODE%4) "
                                "values ('%1', '%2', 'Brand %1', 'M-%1', '%3'%5)")
                     .arg(code, desc, cat, extra, extraValues)));
}

// qty goes in through a second, integer arg and without quotes, so the column receives a number.
inline void stock(const QString& productCode, const QString& war, int qty) {
    QVERIFY(exec(
        QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', '%2', %3)")
            .arg(productCode, war)
            .arg(qty)));
}

// A document of type code.left(2) on an ISO date for a party (empty for none).
inline void document(const QString& code, const QString& date, const QString& partyCode) {
    // An empty partyCode is written as the bare word null; otherwise the code is wrapped in quotes
    // here, which is why %4 has none in the template. The type is the first two letters of the
    // code, so "ST0003" is stored as type "ST". The currency is always HKD at rate 1, with a net
    // total of 0.
    QVERIFY(exec(
        QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_CODE, "
                       "TMA_CUR_RATE, TMA_PAY_TERM, TMA_NET_TOTAL) values ('%1', '%2', '%3', %4, 'HKD', 1, "
                       "'30 days', 0)")
            .arg(code, code.left(2), date,
                 partyCode.isEmpty() ? QStringLiteral("null") : u'\'' + partyCode + u'\'')));
}

// seq is left-padded to three digits and stored as text, so 7 becomes '007'. qty and subTotal go
// in unquoted, so strings such as "-3" or "21.50" are read as numbers. Unit price and discount are
// always 0.
inline void line(const QString& code, int seq, const QString& productCode, const QString& qty,
                 const QString& subTotal, const QString& war = QStringLiteral("W1")) {
    QVERIFY(exec(
        QStringLiteral("insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, "
                       "TIT_UNIT_PRICE, TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) values ('%1', '%2', '%3', '%4', "
                       "%5, 0, 0, %6)")
            .arg(code, QString::number(seq).rightJustified(3, u'0'), productCode, war, qty, subTotal)));
}

// A payment portion; paid is 'Y', 'N' (open, as a save leaves a portion it computed) or null (never
// filled).
inline void portion(const QString& code, int seq, const QString& amount,
                    const QString& paid = QStringLiteral("'N'"),
                    const QString& remark = QStringLiteral("Portion")) {
    // paid is spliced without quotes, so the caller passes "'Y'", "'N'" or "null" with the quotes
    // included. Unlike line, the sequence is not padded. The portion percent is always 100.
    QVERIFY(
        exec(QStringLiteral(
                 "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, "
                 "TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', '%3', 100, %4, %5)")
                 .arg(code, QString::number(seq), remark, amount, paid)));
}

// Every text of every page, one page after another.
inline QString textOf(const printing::ReportDocument& doc) {
    // Within a page, texts are joined by newlines; pages are separated by a form feed on a line of
    // its own.
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all << doc.texts(p).join(u'\n');
    return all.join(QStringLiteral("\n\f\n"));
}

// The report written as PDF and read back by poppler.
inline QString pdfOf(const printing::ReportDocument& doc) {
    // The temporary directory and the PDF inside it are deleted when dir goes out of scope on
    // return, after the text has been read. A failed write returns an empty string, so a later
    // contains check fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    if (!printing::ReportOutput::writePdf(doc, path, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return testing::pdfText(path);
}

// SHA-256 of the whole file. An empty array comes back when the file cannot be opened, so two
// unreadable files hash equal.
inline QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace fixture
