#include "data/CodeNumbering.h"
#include "documents/DocType.h"

#include <QTest>

using documents::DocType;

// The type table is the one place the kinds' facts live; these check it against the series the
// numbering keeps and against how stored codes come back.
class tst_DocType : public QObject {
    Q_OBJECT
private slots:
    void everyTypeHasItsSeries() {
        for (const documents::DocTypeTraits& t : documents::DocTypeTable) {
            const auto series = data::seriesFor(documents::sysId(t.type));
            QVERIFY2(series, t.code);
            QCOMPARE(series->prefix, documents::code(t.type));
            QCOMPARE(series->table, QString::fromLatin1(t.kind == documents::Kind::Payment ? "PAYMENT_MASTER"
                                                                                          : "TRANS_MASTER"));
            QCOMPARE(data::seriesForType(documents::code(t.type))->sysId, series->sysId);
        }
    }
    void storedCodesParseBack() {
        for (const documents::DocTypeTraits& t : documents::DocTypeTable)
            QCOMPARE(documents::parseDocType(QString::fromLatin1(t.code).toLower()), t.type);
        QVERIFY(!documents::parseDocType(u"CU"));
        QVERIFY(!documents::parseDocType(u"WAREHOUSE"));
        QVERIFY(!documents::parseDocType(u""));
        QVERIFY(!documents::parseDocType(u"S"));
    }
    void stockRules() {
        // Goods go out on a sale and on a return to the vendor, and come in the other way.
        const auto out = documents::docTypes([](DocType t) { return documents::takesOut(t); });
        QCOMPARE(out, (QList<DocType>{DocType::ST, DocType::PR}));
        const auto scheduled = documents::docTypes([](DocType t) { return documents::hasSchedule(t); });
        QCOMPARE(documents::sqlList(scheduled), QStringLiteral("'ST', 'SR', 'PT', 'PR'"));
        for (DocType t : scheduled)
            QVERIFY(documents::movesStock(t));
        QCOMPARE(documents::settledType(DocType::PP), DocType::PT);
        QCOMPARE(documents::settledType(DocType::SP), DocType::ST);
    }
};

QTEST_APPLESS_MAIN(tst_DocType)
#include "tst_DocType.moc"
