// The shared string table: written in records of at most 8224 bytes, split
// only where the continuation rules allow it, and read back as it was.

#include "biffgrammar.h"
#include "xls/sharedstrings.h"
#include "xlstestutil.h"

#include <QTest>

using namespace xls::biff;

namespace {

struct Written {
    QByteArray stream;
    std::vector<Record> records;
};

Written written(const std::vector<QString>& strings)
{
    SharedStrings table;
    for (const QString& s : strings)
        table.use(s);
    Stream s;
    table.write(s);
    Written w{s.bytes, {}};
    Records records(w.stream);
    for (Record r; records.next(r);)
        w.records.push_back(r);
    return w;
}

} // namespace

class TestSharedStrings : public QObject {
    Q_OBJECT

private slots:
    void splitOnlyWhereAllowed_data()
    {
        QTest::addColumn<QList<QString>>("strings");
        // The SST body starts with 8 bytes of counts; a one-byte string of n
        // characters takes 3 + n bytes.
        const int firstRoom = maxRecordData - 8;
        QTest::newRow("one-byte characters filling the first record exactly")
            << QList<QString>{QString(firstRoom - 3, u'a'), QStringLiteral("sonra")};
        QTest::newRow("two-byte characters going on in a CONTINUE record")
            << QList<QString>{QString(6000, u'ş'), QStringLiteral("kısa")};
        QTest::newRow("one-byte text going on where two-byte text began")
            << QList<QString>{QString(firstRoom - 3 - 11, u'x'), QStringLiteral("ab") + QString(20, u'ğ')};
        QTest::newRow("room for a header only, not for its first character")
            << QList<QString>{QString(firstRoom - 3 - 3, u'a'), QStringLiteral("b")};
        QTest::newRow("an empty text at the end of a record")
            << QList<QString>{QString(firstRoom - 3 - 3, u'a'), QString(), QStringLiteral("c")};
        QTest::newRow("the longest text a cell takes, in two-byte characters")
            << QList<QString>{QString(xls::maxTextLength, u'İ')};
        QList<QString> many;
        for (int i = 0; i < 3000; ++i)
            many << QStringLiteral("öğrenci %1").arg(i);
        QTest::newRow("thousands of texts") << many;
    }

    void splitOnlyWhereAllowed()
    {
        QFETCH(QList<QString>, strings);
        const Written w = written({strings.begin(), strings.end()});
        QVERIFY(w.records.size() >= 2);
        QCOMPARE(w.records.front().id, quint16(RecSst));
        QCOMPARE(w.records.back().id, quint16(RecExtSst));
        for (size_t i = 1; i + 1 < w.records.size(); ++i) {
            QCOMPARE(w.records[i].id, quint16(RecContinue));
            QVERIFY(w.records[i].size > 0);
        }
        for (const Record& r : w.records)
            QVERIFY(r.size <= maxRecordData);
        // Our own reader also takes a header split from its first character;
        // the walk of the continuation rules does not.
        const QStringList problems = biffgrammar::Walk(w.stream).stringProblems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        Records records(w.stream);
        Record sst;
        QVERIFY(records.next(sst));
        std::vector<QString> back;
        QVERIFY(readSharedStrings(records, sst, back));
        QCOMPARE(QList<QString>(back.begin(), back.end()), strings);
        QCOMPARE(records.peekId(), int(RecExtSst));
    }

    // Each text once, in order of first use; the header counts every use.
    void eachTextOnce()
    {
        SharedStrings table;
        for (const char* text : {"a", "b", "a", "c", "b"})
            table.use(QString::fromLatin1(text));
        QCOMPARE(table.indexOf(QStringLiteral("a")), 0u);
        QCOMPARE(table.indexOf(QStringLiteral("b")), 1u);
        QCOMPARE(table.indexOf(QStringLiteral("c")), 2u);
        Stream s;
        table.write(s);
        QCOMPARE(xlstest::le32(s.bytes, 4), 5u);
        QCOMPARE(xlstest::le32(s.bytes, 8), 3u);
    }
};

QTEST_GUILESS_MAIN(TestSharedStrings)
#include "tst_sharedstrings.moc"
