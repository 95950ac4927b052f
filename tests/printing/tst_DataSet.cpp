#include "printing/DataSet.h"
#include "support/TestDataFile.h"

#include <QtTest>

using namespace printing;
using data::SqlField;

class tst_DataSet : public QObject {
    Q_OBJECT

private slots:
    void everyKindReadsBackAsStored();
    void manyRowsReadBackInAnyOrder();
    void slicesAndCopiesShareRowsButNotChanges();
    void refusedQueryGivesItsError();
};

namespace {

QString describe(const SqlField& f) {
    return QString::number(int(f.kind())) + u':' + f.toString();
}

} // namespace

void tst_DataSet::everyKindReadsBackAsStored() {
    const QList<SqlField> values = {
        SqlField::null(),
        SqlField::integer(0),
        SqlField::integer(-9007199254740993LL),
        SqlField::real(-0.125),
        SqlField::real(1234567.89),
        SqlField::text(QString()),
        SqlField::text(QStringLiteral("客戶 \"A\" 𠀀 x")),
        SqlField::text(QString(300, u'w')), // a length past one byte
        SqlField::date(QStringLiteral("2024-03-01")),
    };
    QStringList columns;
    for (int i = 0; i < values.size(); ++i)
        columns << QStringLiteral("C%1").arg(i);
    DataSet set(columns);
    set.addRow(values);
    set.addRow({SqlField::text(QStringLiteral("short row"))}); // the rest read as null
    QCOMPARE(set.rowCount(), 2);
    for (int c = 0; c < values.size(); ++c) {
        QCOMPARE(describe(set.value(0, c)), describe(values.at(c)));
        QCOMPARE(describe(set.value(1, c)), c == 0 ? QStringLiteral("3:short row") : describe(SqlField::null()));
    }
    // Outside the rows or columns: null, never a neighbour's value.
    QVERIFY(set.value(-1, 1).isNull());
    QVERIFY(set.value(2, 1).isNull());
    QVERIFY(set.value(0, int(values.size())).isNull());
    QVERIFY(set.value(0, QStringLiteral("NO_SUCH")).isNull());
}

void tst_DataSet::manyRowsReadBackInAnyOrder() {
    // Enough rows that most of them are kept out of memory and read back in blocks.
    testing::TestDataFile file;
    const auto db = file.openSecond();
    QVERIFY(db);
    const int n = 80000;
    // The rows kept out of memory go to a folder of the test's own, to be looked at below.
    QTemporaryDir spillDir;
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(spillDir.path()));
    auto restoreTmp = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    DataSet set;
    QString error;
    QVERIFY2(DataSet::fromQuery(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                               "where i < %1) select i as ID, 'Product ' || i || ' 貨品 "
                                               "with a description long enough' as DESC, i * 0.25 as QTY, "
                                               "case when i % 7 = 0 then null else i end as MAYBE from n")
                                    .arg(n),
                                &set, &error, db.get()),
             qPrintable(error));
    QCOMPARE(set.rowCount(), n);
    // Named as the engine names them: a server folds unquoted names to lower case.
    QCOMPARE(set.columns().join(u',').toUpper(), QStringLiteral("ID,DESC,QTY,MAYBE"));
    auto check = [&](int r) {
        const int i = r + 1;
        QCOMPARE(set.value(r, QStringLiteral("ID")).toInteger(), qint64(i));
        QCOMPARE(set.value(r, QStringLiteral("desc")).toString(),
                 QStringLiteral("Product %1 貨品 with a description long enough").arg(i));
        QCOMPARE(set.value(r, 2).toReal(), i * 0.25);
        QCOMPARE(set.value(r, 3).isNull(), i % 7 == 0);
    };
    // Forwards, backwards and jumping, as a layout reads rows: group ends ahead, headers behind.
    for (int r = 0; r < n; r += 997)
        check(r);
    for (int r = n - 1; r >= 0; r -= 1009)
        check(r);
    for (int r : {n - 1, 0, n / 2, 1, n - 2, n / 3})
        check(r);
    // They lie there enciphered: none of their texts can be read in the file. The file may have
    // no name in the folder, so it is found among this process's open files.
    int spilled = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        if (!fd.symLinkTarget().startsWith(spillDir.path()))
            continue;
        QFile f(fd.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.size() > 1024 * 1024);
        QVERIFY(!bytes.contains("with a description long enough"));
        ++spilled;
    }
    QCOMPARE(spilled, 1);
    // A copy reads the same rows.
    const DataSet copy = set;
    QCOMPARE(copy.value(n - 1, 1).toString(), set.value(n - 1, 1).toString());
}

void tst_DataSet::slicesAndCopiesShareRowsButNotChanges() {
    DataSet set({QStringLiteral("PARTY"), QStringLiteral("AMOUNT")});
    for (int i = 0; i < 6; ++i)
        set.addRow({SqlField::text(QStringLiteral("P%1").arg(i)), SqlField::integer(i * 10)});

    const DataSet middle = set.slice(2, 3);
    QCOMPARE(middle.rowCount(), 3);
    QCOMPARE(middle.value(0, QStringLiteral("PARTY")).toString(), QStringLiteral("P2"));
    QCOMPARE(middle.value(2, 1).toInteger(), 40);
    QVERIFY(middle.value(3, 0).isNull()); // the row after the slice is not the slice's
    QVERIFY(middle.value(-1, 0).isNull());
    QCOMPARE(middle.slice(1, 10).rowCount(), 2); // a slice's slice stays inside it
    QCOMPARE(middle.slice(1, 10).value(1, 0).toString(), QStringLiteral("P4"));
    QVERIFY(set.slice(9, 2).isEmpty());

    // Adding to a slice or a copy leaves the rows it came from as they were.
    DataSet grown = middle;
    grown.addRow({SqlField::text(QStringLiteral("NEW")), SqlField::integer(99)});
    QCOMPARE(grown.rowCount(), 4);
    QCOMPARE(grown.value(3, 0).toString(), QStringLiteral("NEW"));
    QCOMPARE(middle.rowCount(), 3);
    QCOMPARE(set.rowCount(), 6);
    QCOMPARE(set.value(5, 0).toString(), QStringLiteral("P5"));
    DataSet copy = set;
    copy.addRow({SqlField::text(QStringLiteral("P6"))});
    QCOMPARE(copy.rowCount(), 7);
    QCOMPARE(set.rowCount(), 6);
    QVERIFY(set.value(6, 0).isNull());
}

void tst_DataSet::refusedQueryGivesItsError() {
    testing::TestDataFile file;
    const auto db = file.openSecond();
    DataSet set({QStringLiteral("KEPT")});
    set.addRow({SqlField::integer(1)});
    QString error;
    QVERIFY(!DataSet::fromQuery(QStringLiteral("select NO_SUCH_COLUMN from COMPANY"), &set, &error, db.get()));
    QVERIFY(error.contains(QLatin1String("NO_SUCH_COLUMN"), Qt::CaseInsensitive));
    // The set it was to fill is left as it was.
    QCOMPARE(set.rowCount(), 1);
    QCOMPARE(set.columns(), QStringList({"KEPT"}));
}

QTEST_GUILESS_MAIN(tst_DataSet)
#include "tst_DataSet.moc"
