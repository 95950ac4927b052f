#include "data/Database.h"
#include "data/PreparedStatements.h"
#include "data/ServerDatabase.h"
#include "support/SqlProbe.h"
#include "support/TestServer.h"

#include <QtTest>

// Statements a server connection keeps prepared: which texts, how many, and that a prepared
// statement gives what the same statement sent plainly gives, whatever happens to the tables.
namespace {

using data::PreparedStatements;
using data::SqlField;
using Mode = PreparedStatements::Plan::Mode;


// The program's statements kept prepared on this connection's server session.
QStringList preparedLike(data::Database& db, const QString& pattern) {
    return testing::rows(QStringLiteral("select statement from pg_prepared_statements where name like 'quel\\_stmt\\_%' "
                                     "and statement like '%1' order by prepare_time")
                          .arg(pattern), &db);
}

} // namespace

class tst_ServerStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestServerDatabase> m_database;

    // A new data file's database on the test server, or a skip without one.
    std::unique_ptr<data::Database> server() {
        m_database = std::make_unique<testing::TestServerDatabase>(false);
        QString error;
        auto db = data::Database::open(m_database->uri(), {}, &error);
        if (!db)
            qFatal("could not open the test database: %s", qPrintable(error));
        return db;
    }

#define REQUIRE_SERVER()                                                                                      \
    do {                                                                                                      \
        if (!testing::onServer())                                                                             \
            QSKIP("QUEL_TEST_BACKEND=server is not set: no PostgreSQL server to test on");                    \
    } while (false)

private slots:
    void cleanup() { m_database.reset(); }

    // The plan for each text in turn: prepared on its second use, kept while used, the least
    // recently used dropped for a new one, and a refused or stale one handled as said.
    void plansFollowUse() {
        PreparedStatements cache(2);
        QCOMPARE(cache.plan("a").mode, Mode::Plain);
        const PreparedStatements::Plan a = cache.plan("a");
        QCOMPARE(a.mode, Mode::Prepare);
        cache.prepared("a");
        QCOMPARE(cache.plan("a").mode, Mode::Run);
        QCOMPARE(cache.plan("a").name, a.name);

        cache.plan("b");
        cache.plan("b");
        cache.prepared("b");
        cache.plan("a"); // a is now used more recently than b
        cache.plan("c");
        const PreparedStatements::Plan c = cache.plan("c");
        QCOMPARE(c.mode, Mode::Prepare);
        QVERIFY(c.name != a.name);
        cache.prepared("c");
        QCOMPARE(cache.size(), 2);
        QCOMPARE(cache.takeDropped(), std::vector<QByteArray>{"quel_stmt_2"}); // b's
        QVERIFY(cache.takeDropped().empty());
        QCOMPARE(cache.plan("a").mode, Mode::Run);

        // The server would not prepare it: plain from then on, nothing to forget there.
        PreparedStatements refusing(4);
        refusing.plan("x");
        QCOMPARE(refusing.plan("x").mode, Mode::Prepare);
        refusing.refused("x");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(refusing.plan("x").mode, Mode::Plain);
        QVERIFY(!refusing.hasDropped());

        // Never answered: prepared again next time, under a name never given before.
        refusing.plan("y");
        const QByteArray first = refusing.plan("y").name;
        refusing.unanswered("y");
        QVERIFY(!refusing.hasDropped());
        const PreparedStatements::Plan again = refusing.plan("y");
        QCOMPARE(again.mode, Mode::Prepare);
        QVERIFY(again.name != first);

        // Stale: the server forgets the old one, the next use prepares a new one.
        refusing.prepared("y");
        refusing.stale("y");
        QCOMPARE(refusing.takeDropped(), std::vector<QByteArray>{again.name});
        const PreparedStatements::Plan fresh = refusing.plan("y");
        QCOMPARE(fresh.mode, Mode::Prepare);
        QVERIFY(fresh.name != again.name);
    }

    // Texts used once each never reach the server's prepared statements nor push out the ones
    // that repeat.
    void oneOffTextsPassThrough() {
        PreparedStatements cache(2);
        cache.plan("kept");
        cache.plan("kept");
        cache.prepared("kept");
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(cache.plan(QByteArray::number(i)).mode, Mode::Plain);
        QCOMPARE(cache.plan("kept").mode, Mode::Run);
        QCOMPARE(cache.size(), 1);
    }

    // The same statements many times, with every kind of value, inside a transaction and
    // outside one: each time what the plain statement gives, and they really were prepared.
    void repeatsGiveTheSameResults() {
        REQUIRE_SERVER();
        auto db = server();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("refused")));
        const QString insert =
            QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values (?, ?)");
        const QString rename = QStringLiteral("update CATEGORY set CAT_DESC = ? where CAT_CODE like ?");
        const QString removed = QStringLiteral("delete from CATEGORY where CAT_CODE = ? returning CAT_DESC");
        for (const bool inTransaction : {false, true}) {
            const QString prefix = inTransaction ? QStringLiteral("T") : QStringLiteral("O");
            if (inTransaction)
                QVERIFY(db->begin());
            for (int i = 0; i < 12; ++i) {
                const SqlField description = i % 3 == 0   ? SqlField()
                                             : i % 3 == 1 ? SqlField::text(QStringLiteral("it's %1").arg(i))
                                                          : SqlField::integer(i);
                QCOMPARE(db->execute(insert, {SqlField::text(prefix + QString::number(i)), description}), 1);
            }
            for (int i = 0; i < 4; ++i)
                QCOMPARE(db->execute(rename, {SqlField::text(QStringLiteral("round %1").arg(i)),
                                              SqlField::text(prefix + QStringLiteral("1%"))}),
                         3); // 1, 10, 11
            const QStringList deleted{QStringLiteral("<null>"), QStringLiteral("round 3"), QStringLiteral("2"),
                                      QStringLiteral("<null>")};
            for (int i = 0; i < 4; ++i) {
                data::Cursor c = db->query(removed, {SqlField::text(prefix + QString::number(i))});
                QVERIFY2(c.ok() && !c.eof(), qPrintable(c.error()));
                QCOMPARE(c.field(0).isNull() ? QStringLiteral("<null>") : c.field(0).toString(), deleted[i]);
            }
            if (inTransaction)
                QVERIFY(db->commit());
            QCOMPARE(testing::rows(QStringLiteral("select CAT_CODE, CAT_DESC from CATEGORY where CAT_CODE like '%1%' "
                                                "order by CAT_CODE")
                                     .arg(prefix), db.get()),
                     (QStringList{prefix + QStringLiteral("10|round 3"), prefix + QStringLiteral("11|round 3"),
                                  prefix + QStringLiteral("4|it's 4"), prefix + QStringLiteral("5|5"),
                                  prefix + QStringLiteral("6|<null>"), prefix + QStringLiteral("7|it's 7"),
                                  prefix + QStringLiteral("8|8"), prefix + QStringLiteral("9|<null>")}));
        }
        QCOMPARE(preparedLike(*db, QStringLiteral("insert into CATEGORY%")).size(), 1);
        QCOMPARE(preparedLike(*db, QStringLiteral("update CATEGORY%")).size(), 1);
        QCOMPARE(preparedLike(*db, QStringLiteral("delete from CATEGORY%")).size(), 1);
    }

    // A prepared statement whose table changed under it (a column more, a column of another
    // type) is sent plainly once and prepared afresh, inside a transaction and outside one,
    // without a refusal.
    void aChangedTableIsPreparedAfresh() {
        REQUIRE_SERVER();
        auto db = server();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("refused")));
        QCOMPARE(db->execute(QStringLiteral("create table QUEL_T (A integer, B integer)")), 0);
        const QString insert = QStringLiteral("insert into QUEL_T (A, B) values (?, ?) returning *");
        const auto inserted = [&](const QList<SqlField>& values) {
            QStringList row;
            data::Cursor c = db->query(insert, values);
            if (!c.ok() || c.eof())
                return QStringLiteral("refused: ") + c.error();
            for (int i = 0; i < c.fieldCount(); ++i)
                row << (c.field(i).isNull() ? QStringLiteral("<null>") : c.field(i).toString());
            return row.join(u'|');
        };
        for (int i = 0; i < 3; ++i)
            QCOMPARE(inserted({SqlField::integer(i), SqlField::integer(i)}), QStringLiteral("%1|%1").arg(i));
        QCOMPARE(preparedLike(*db, QStringLiteral("insert into QUEL_T%")).size(), 1);

        // Its rows have another shape now.
        QCOMPARE(db->execute(QStringLiteral("alter table QUEL_T add column C integer")), 0);
        for (int i = 3; i < 6; ++i)
            QCOMPARE(inserted({SqlField::integer(i), SqlField::integer(i)}), QStringLiteral("%1|%1|<null>").arg(i));

        // Its values are of another type now, changed inside the transaction that uses it.
        QVERIFY(db->begin());
        QCOMPARE(db->execute(QStringLiteral("alter table QUEL_T alter column B type varchar(10)")), 0);
        for (int i = 6; i < 9; ++i)
            QCOMPARE(inserted({SqlField::integer(i), SqlField::text(QStringLiteral("b%1").arg(i))}),
                     QStringLiteral("%1|b%1|<null>").arg(i));
        QVERIFY(db->commit());
        QCOMPARE(testing::rows(QStringLiteral("select count(*), sum(A) from QUEL_T"), db.get()), QStringList{QStringLiteral("9|36")});
        // The old statements are gone from the server, the new one is there.
        QCOMPARE(preparedLike(*db, QStringLiteral("insert into QUEL_T%")).size(), 1);
    }

    // However many different statements repeat, the server keeps a bounded number prepared,
    // and the recent ones still serve.
    void theServerKeepsABoundedNumber() {
        REQUIRE_SERVER();
        auto db = server();
        const int statements = data::ServerDatabase::PreparedLimit + 60;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < statements; ++i)
                QCOMPARE(db->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = ? where SYS_ID = 'CORP_TEL' "
                                                    "and %1 = %1")
                                         .arg(i),
                                     {SqlField::integer(round)}),
                         1);
        const QStringList kept = preparedLike(*db, QStringLiteral("%"));
        QVERIFY2(kept.size() <= data::ServerDatabase::PreparedLimit, qPrintable(QString::number(kept.size())));
        QVERIFY2(kept.size() >= data::ServerDatabase::PreparedLimit / 2, qPrintable(QString::number(kept.size())));
        QVERIFY(kept.last().contains(QStringLiteral("and %1 = %1").arg(statements - 1)));
    }

    // A prepared statement the data refuses (a duplicate key) inside a transaction ends
    // neither the transaction nor what it did; the same statement serves again after it.
    void aRefusalKeepsTheTransaction() {
        REQUIRE_SERVER();
        auto db = server();
        const QString insert = QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values (?, 'x')");
        QVERIFY(db->begin());
        for (const char* code : {"R1", "R2", "R3"})
            QCOMPARE(db->execute(insert, {SqlField::text(QString::fromLatin1(code))}), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*duplicate key")));
        QCOMPARE(db->execute(insert, {SqlField::text(QStringLiteral("r2"))}), -1);
        QCOMPARE(db->lastFault().kind, data::EngineFault::Kind::Refused);
        QVERIFY(db->inTransaction());
        QCOMPARE(db->execute(insert, {SqlField::text(QStringLiteral("R4"))}), 1);
        QVERIFY(db->commit());
        QCOMPARE(testing::rows(QStringLiteral("select CAT_CODE from CATEGORY where CAT_CODE like 'R_' order by 1"), db.get()),
                 (QStringList{"R1", "R2", "R3", "R4"}));
        QCOMPARE(preparedLike(*db, QStringLiteral("insert into CATEGORY%")).size(), 1);
    }

    // A statement the server will not prepare (its name is taken on the session) goes the
    // plain way instead, every time, in a transaction and out of one.
    void aFailedPrepareGoesPlainly() {
        REQUIRE_SERVER();
        auto db = server();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("refused")));
        const QStringList last = testing::rows(QStringLiteral("select coalesce(max(substr(name, 11)::integer), 0) from "
                                                            "pg_prepared_statements where name like 'quel\\_stmt\\_%'"), db.get());
        QCOMPARE(last.size(), 1);
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(db->execute(QStringLiteral("prepare quel_stmt_%1 as select %1").arg(last[0].toInt() + i)), 0);
        const QString update = QStringLiteral("update SYS_PARAM set SYS_VALUE = ? where SYS_ID = 'CORP_TEL'");
        for (const bool inTransaction : {false, true}) {
            if (inTransaction)
                QVERIFY(db->begin());
            for (int i = 0; i < 4; ++i)
                QCOMPARE(db->execute(update, {SqlField::integer(i)}), 1);
            if (inTransaction)
                QVERIFY(db->commit());
        }
        QCOMPARE(testing::rows(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = 'CORP_TEL'"), db.get()),
                 QStringList{QStringLiteral("3")});
        QCOMPARE(preparedLike(*db, QStringLiteral("update SYS_PARAM%")), QStringList{});
    }
};

QTEST_MAIN(tst_ServerStatements)
#include "tst_ServerStatements.moc"
