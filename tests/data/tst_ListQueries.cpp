/*
 * Checks, against one shared table of awkward texts, that SqlPrefix, SqlExact and SqlContains give
 * exactly the rows of the LIKE patterns SqlLike builds for them, that the prefix and exact forms
 * reach the column's index, that a NUL survives a statement, and that FieldValueUtf8 shows what
 * FieldValue shows. initTestCase builds table T once, with a case-insensitive text column V, an
 * index on it, one row for each entry of Stored numbered by N in order, and one null row. Every
 * list case then only reads T through values(). The NUL and FieldValueUtf8 cases make their own
 * tables, N and R.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"

#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using testing::rows;

namespace {

// Texts a code or name column may hold: case pairs, the pattern characters, quotes, the
// escape character, Chinese, characters beyond U+FFFF (the last of them too), blanks, and the
// neighbours of the bounds a range needs ('@' and '[' round the capitals, U+D7FF and U+E000
// round the surrogates).
const QStringList Stored{u"C001"_s,
                         u"c002"_s,
                         u"C0"_s,
                         u"C"_s,
                         u"D"_s,
                         u"O'Neil"_s,
                         u"o'neil's"_s,
                         u"100% cotton"_s,
                         u"100 x"_s,
                         u"100%"_s,
                         u"a_b"_s,
                         u"aXb"_s,
                         u"a\\b"_s,
                         u"a\\\\b"_s,
                         u"\\x"_s,
                         u"@home"_s,
                         u"@"_s,
                         u"[x"_s,
                         u"`y"_s,
                         u"Ab"_s,
                         u"aB c"_s,
                         u"zz"_s,
                         u"{"_s,
                         u"~"_s,
                         u"客戶 1"_s,
                         u"客戶"_s,
                         u"客人"_s,
                         u"客"_s,
                         u"宿"_s,
                         u"\U0001F600x"_s,
                         u"\U0001F601"_s,
                         u"\U0001F600"_s,
                         u"\U0010FFFF"_s,
                         u"\U0010FFFFa"_s,
                         u"\U0010FFFF\U0010FFFF"_s,
                         u"Ä"_s,
                         u"äb"_s,
                         u"ÄB"_s,
                         u""_s,
                         u" a"_s,
                         u"a "_s,
                         u" "_s,
                         u"A"_s,
                         u"a"_s,
                         u"B"_s,
                         u"Z["_s,
                         u"Z@"_s,
                         u"z@x"_s,
                         u"z`"_s,
                         u"\uD7FF"_s,
                         u"\uD7FFz"_s,
                         u"\uE000"_s,
                         u"\uFFFF"_s,
                         u"％"_s};

// Runs a condition against T and returns its V texts ordered by V and then N. Texts the case-blind
// collation ties, such as "A" and "a", then still come back in insertion order, so two result
// lists can be compared element by element.
QStringList values(const QString& condition) {
    return rows(QStringLiteral("select V from T where %1 order by V, N").arg(condition));
}

} // namespace

class tst_ListQueries : public QObject {
    Q_OBJECT

private:
    // Held for the whole run: created in initTestCase before any statement and reset in
    // cleanupTestCase.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    // One data file for all cases: they only read the table.
    void initTestCase() {
        m_session = std::make_unique<testing::TestSession>();
        // N orders the texts a case-blind order leaves tied, on either engine.
        QVERIFY(data::program().Db->execute(QStringLiteral("create table T (N integer, V %1)")
                                                .arg(data::dialect::caseInsensitiveText())) >= 0);
        // prefixAndExactUseTheIndex looks for this index by its name T_V in the plan.
        QVERIFY(data::program().Db->execute(QStringLiteral("create index T_V on T (V)")) >= 0);
        // N counts from 1 in Stored's order, and the null row takes the number after the last
        // text.
        int n = 0;
        for (const QString& v : Stored)
            QCOMPARE(data::ExecuteSql(QStringLiteral("insert into T (N, V) values (%1, %2)")
                                          .arg(QString::number(++n), data::SqlText(v, false))),
                     1);
        // The null row is there so that no condition, not even the prefix of an empty box, may
        // return a null V.
        QCOMPARE(data::ExecuteSql(QStringLiteral("insert into T (N, V) values (%1, null)").arg(++n)), 1);
    }
    void cleanupTestCase() { m_session.reset(); }

    // The range, "=" and "is not null" take exactly the rows the LIKE they replace takes, in the
    // same order.
    void prefixAndExactMatchLike_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("startingWith"); // rows the prefix finds, so no case is vacuous

        // An empty prefix is expected to match every stored text, the empty one among them, but
        // not the null row, so the count is Stored.size().
        QTest::newRow("empty box: every text, no null") << u""_s << int(Stored.size());
        // Case-blind: "c" matches C001, c002, C0 and C.
        QTest::newRow("small letter finds capitals") << u"c"_s << 4;
        QTest::newRow("code prefix") << u"C0"_s << 3;
        QTest::newRow("capital finds small letters") << u"AB"_s << 2;
        QTest::newRow("apostrophe") << u"O'"_s << 2;
        QTest::newRow("doubled apostrophes") << u"''"_s << 0;
        QTest::newRow("statement typed") << u"' or '1'='1"_s << 0;
        // The percent is taken literally: "100% cotton" and "100%" match, "100 x" does not.
        QTest::newRow("percent is literal") << u"100%"_s << 2;
        QTest::newRow("lone percent") << u"%"_s << 0;
        // Only "a_b" matches. "aXb" would match too if the underscore acted as a wildcard.
        QTest::newRow("underscore is literal") << u"a_"_s << 1;
        QTest::newRow("lone underscore") << u"_"_s << 0;
        QTest::newRow("backslash") << u"a\\"_s << 2;
        QTest::newRow("lone backslash") << u"\\"_s << 1;
        QTest::newRow("Chinese") << u"客"_s << 4;
        QTest::newRow("Chinese word") << u"客戶"_s << 2;
        QTest::newRow("beyond U+FFFF") << u"\U0001F600"_s << 2;
        QTest::newRow("the highest character") << u"\U0010FFFF"_s << 3;
        QTest::newRow("only highest characters") << u"\U0010FFFF\U0010FFFF"_s << 1;
        // "ä" finds only "äb", while "Ä" and "ÄB" stay out: the expected counts treat case as
        // ignored for ASCII letters alone.
        QTest::newRow("case beyond ASCII is kept") << u"ä"_s << 1;
        QTest::newRow("capital beyond ASCII") << u"Ä"_s << 2;
        // "@" sits just before the capitals, so a bound made from it must not reach into the
        // letters; only "@home" and "@" match.
        QTest::newRow("at sign: bound past the capitals") << u"@"_s << 2;
        QTest::newRow("at sign after a letter") << u"z@"_s << 2;
        QTest::newRow("backquote") << u"z`"_s << 1;
        QTest::newRow("bracket") << u"["_s << 1;
        QTest::newRow("leading blank") << u" a"_s << 1;
        QTest::newRow("blank") << u" "_s << 2;
        QTest::newRow("trailing blank") << u"a "_s << 1;
        QTest::newRow("before the surrogates") << u"\uD7FF"_s << 2;
        QTest::newRow("last of the first plane") << u"\uFFFF"_s << 1;
        QTest::newRow("everything at once") << u"a\\%_'"_s << 0;
        // A text ending in an unpaired high surrogate is not a whole character, yet the helpers
        // must still agree with LIKE on it.
        QTest::newRow("broken surrogate keeps the like") << (u"a"_s + QChar(0xD800)) << 0;
    }

    // SqlLike's two flags are paired here as (false, true) for the prefix, (false, false) for the
    // exact match and (true, true) for contains. The LIKE result is first checked against
    // startingWith, so two empty lists cannot agree by accident.
    void prefixAndExactMatchLike() {
        QFETCH(QString, typed);
        QFETCH(int, startingWith);
        const QString column = QStringLiteral("V");
        const QStringList like =
            values(column + QStringLiteral(" like ") + data::SqlLike(typed, false, true));
        QCOMPARE(like.size(), startingWith);
        QCOMPARE(values(data::SqlPrefix(column, typed)), like);
        QCOMPARE(values(data::SqlExact(column, typed)),
                 values(column + QStringLiteral(" like ") + data::SqlLike(typed, false, false)));
        QCOMPARE(values(data::SqlContains(column, typed)),
                 values(column + QStringLiteral(" like ") + data::SqlLike(typed, true, true)));
    }

    void prefixAndExactUseTheIndex_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("searched");
        QTest::newRow("prefix") << data::SqlPrefix(u"V"_s, u"C0"_s) << u"(V>? AND V<?)"_s;
        // No character follows U+10FFFF, so a prefix made only of it gets a lower bound alone and
        // the plan shows just (V>?).
        QTest::newRow("prefix without upper bound") << data::SqlPrefix(u"V"_s, u"\U0010FFFF"_s) << u"(V>?)"_s;
        QTest::newRow("exact") << data::SqlExact(u"V"_s, u"a_b"_s) << u"(V=?)"_s;
    }

    // Asks the file engine for its query plan and looks for the index search text, for example
    // "INDEX T_V (V>? AND V<?)" for the prefix "C0". The whole plan is printed when that text is
    // missing.
    void prefixAndExactUseTheIndex() {
        QUEL_FILE_ONLY("the file engine's plan; the finders check the server's");
        QFETCH(QString, condition);
        QFETCH(QString, searched);
        const QString plan =
            rows(QStringLiteral("explain query plan select V from T where ") + condition).join(u'\n');
        QVERIFY2(plan.contains(QStringLiteral("INDEX T_V ") + searched), qPrintable(plan));
    }

    // A NUL in a text reaches the data file with everything after it, and a statement holding
    // one as a pattern or a program value still runs.
    void aNulSurvivesTheStatement_data() {
        QTest::addColumn<QString>("text");
        const QChar nul(u'\0');
        QTest::newRow("inside") << (u"a"_s + nul + u"b"_s);
        QTest::newRow("alone") << QString(nul);
        QTest::newRow("at the ends, with quotes") << (QString(nul) + u"it's"_s + nul + u"'"_s + nul);
        QTest::newRow("two together, Chinese after") << (u"x"_s + nul + nul + u"客戶"_s);
    }

    void aNulSurvivesTheStatement() {
        QUEL_FILE_ONLY("a server's text holds no NUL");
        QFETCH(QString, text);
        // Table N is created once and emptied for each row, so the single row read back holds this
        // row's text.
        QVERIFY(data::program().Db->execute(u"create table if not exists N (V TEXT COLLATE NOCASE)"_s) >= 0);
        QVERIFY(data::program().Db->execute(u"delete from N"_s) >= 0);
        QCOMPARE(data::ExecuteSql(u"insert into N (V) values (%1)"_s.arg(data::SqlText(text))), 1);
        // length(cast(V as blob)) counts the stored bytes. A text cut at its first NUL would give
        // fewer bytes than the UTF-8 of the whole text; "a\0b", for example, must store 3 bytes.
        data::Cursor c = data::RunQuery(u"select V, length(cast(V as blob)) from N"_s);
        QVERIFY2(c.ok() && !c.eof(), qPrintable(c.error()));
        QCOMPARE(c.field(0).toString(), text);
        QCOMPARE(c.field(1).toInteger(), qint64(text.toUtf8().size()));

        // Only that the LIKE statement runs is checked, not the count it returns.
        data::Cursor like =
            data::RunQuery(u"select count(*) from N where V like "_s + data::SqlLike(text, true, true));
        QVERIFY2(like.ok(), qPrintable(like.error()));
        // The same text goes through the program value PRODUCT_CODE and must read back unchanged.
        QVERIFY(data::SetParam(u"PRODUCT_CODE"_s, text));
        QCOMPARE(data::GetParam(u"PRODUCT_CODE"_s), text);
    }

    // The grid's path reads the statement's bytes; it shows exactly what FieldValue shows.
    void fieldValueUtf8ShowsWhatFieldValueShows() {
        QUEL_FILE_ONLY("a column of no declared type, which only the file's engine has");
        // X has no declared type, so it keeps each value in the kind the expression produced:
        // integer, real, text or null. D is declared DATE.
        QVERIFY(data::program().Db->execute(QStringLiteral("create table R (X, D DATE)")) >= 0);
        const char* const stored[] = {"0",
                                      "-5",
                                      "9223372036854775807",
                                      "12.5",
                                      "0.1 + 0.2",
                                      "1.0 / 2048",
                                      "3.0 / 2048",
                                      "-5.0 / 2048",
                                      "0.00000000005",
                                      "-0.0",
                                      "1e15",
                                      "1e20",
                                      "123456.789",
                                      "2.0 / 3",
                                      "null",
                                      "''",
                                      "' a '",
                                      "' 1 '",
                                      "'1'",
                                      "'Y'",
                                      "'12.50'",
                                      "char(12288) || 'x' || char(12288)",
                                      "char(160) || 'y'",
                                      "'x' || char(133)",
                                      "'Tab' || char(9)",
                                      "char(128512) || ' x ' || char(128512)",
                                      "'x ' || char(12288)",
                                      "char(12288)",
                                      "char(10) || 'z '",
                                      "'客戶 '",
                                      "'2026-12-12'",
                                      "'2026-12-12 14:03:00'",
                                      "' 2026-01-02 '",
                                      "'no date'"};
        // Each expression is inserted into both columns, so every value is shown once as stored in
        // X and once through the DATE column D.
        for (const char* value : stored)
            QCOMPARE(data::ExecuteSql(
                         QStringLiteral("insert into R (X, D) values (%1, %1)").arg(QLatin1String(value))),
                     1);
        // Counts the comparisons, so the final check proves every row was seen: 2 columns times
        // the 5 kinds in "snmdb" makes 10 for each stored value.
        int compared = 0;
        // One scratch buffer is passed to every FieldValueUtf8 call.
        QByteArray scratch;
        for (data::Cursor row = data::RunQuery(QStringLiteral("select X, D from R")); !row.eof();
             row.next()) {
            for (int position = 0; position < 2; ++position) {
                for (const QChar kind : QStringLiteral("snmdb")) {
                    // FieldValue's text, as UTF-8, is the reference that each FieldValueUtf8
                    // result must equal byte for byte.
                    const QByteArray expected = data::FieldValue(row.field(position), kind).toUtf8();
                    QCOMPARE(data::FieldValueUtf8(row, position, kind, scratch).toByteArray(), expected);
                    ++compared;
                }
            }
        }
        QCOMPARE(compared, int(std::size(stored)) * 10);
        // A date column's text shows as a date; the same text elsewhere stays as stored.
        data::Cursor dates = data::RunQuery(QStringLiteral("select X, D from R where X = '2026-12-12'"));
        // Kind 's' on D turns the stored text 2026-12-12 into 12/12/2026, while the same kind on X
        // leaves it as stored.
        QCOMPARE(data::FieldValueUtf8(dates, 1, u's', scratch).toByteArray(), QByteArray("12/12/2026"));
        QCOMPARE(data::FieldValueUtf8(dates, 0, u's', scratch).toByteArray(), QByteArray("2026-12-12"));
    }
};

QTEST_MAIN(tst_ListQueries)
#include "tst_ListQueries.moc"
