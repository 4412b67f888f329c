// A strict independent reader: Apache POI's HSSF reader must read what we
// write, cell for cell, with the widths and merges we store.

#include "poitestutil.h"
#include "support/capability.h"

#include <QTemporaryDir>
#include <QTest>

using xls::Cell;

// Registered so QFETCH can pass whole books and expected stored widths from the data function to
// the test function.
Q_DECLARE_METATYPE(xls::Book)
Q_DECLARE_METATYPE(poi::StoredWidths)

namespace {

// Shorthand for a text cell; the Cell fields after the text are left at their defaults.
Cell text(const QString& s) { return {Cell::Kind::Text, s}; }

// Three sheets covering much of what the writer stores: 960 texts with Turkish letters per sheet,
// a text that spills past one record, a line break, a number, widths and merges.
xls::Book fullBook()
{
    xls::Book book;
    for (int s = 0; s < 3; ++s) {
        xls::Sheet& sheet = book.sheets.emplace_back();
        sheet.name = QStringLiteral("Dönem %1").arg(s + 1);
        for (int r = 0; r < 120; ++r) {
            for (int c = 0; c < 8; ++c)
                sheet.cells[{r, c}] = text(QStringLiteral("öğrenci %1 ders %2 ĞŞİ").arg(r).arg(c));
        }
        sheet.cells[{130, 0}] = text(QString(6000, u'ş') + QStringLiteral("son")); // longer than a record
        sheet.cells[{131, 1}] = text(QStringLiteral("iki\nsatır"));
        sheet.cells[{132, 2}] = {Cell::Kind::Number, {}, 85.5};
        // Width 0 hides column 7, and 12.5 checks that a fractional width survives; columns 4 to 6
        // have no entry and so no stored width.
        sheet.columnWidths = {{0, 23}, {1, 8}, {2, 8}, {3, 12.5}, {7, 0}};
        // Two merged ranges, a single-row one and a taller one, which POI must report back as
        // stored.
        sheet.merges = {{140, 140, 0, 3}, {142, 145, 1, 2}};
    }
    return book;
}

} // namespace

class TestXlsPoi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // POI runs in a Java process, so without java the class is skipped for this machine
        // instead of failing.
        if (poi::java().isEmpty())
            NOTHESAP_SKIP_FOR_MACHINE("java or Apache POI (default-jdk-headless, libapache-poi-java) is not installed");
        QVERIFY(m_dir.isValid());
    }

    // Widths in 1/256 of a character with Excel's padding of 5/7 of one:
    // 23 characters are stored as 6071.
    void poiReadsWhatWeWrite_data()
    {
        QTest::addColumn<xls::Book>("book");
        QTest::addColumn<poi::StoredWidths>("widths");
        // From the rule above: 8 characters give 2048 + 182.86 = 2230.86, stored as 2231; 12.5
        // give 3200 + 182.86 = 3382.86, stored as 3383; a hidden column stays 0.
        const std::map<int, int> fullWidths = {{0, 6071}, {1, 2231}, {2, 2231}, {3, 3383}, {7, 0}};
        QTest::newRow("three sheets of texts, numbers, widths and merges")
            << fullBook() << poi::StoredWidths(3, fullWidths);
        xls::Book empty;
        for (const char* name : {"Sayfa1", "Sayfa2", "Sayfa3"})
            empty.sheets.emplace_back().name = QString::fromLatin1(name);
        // Sheets that set no widths are expected to store none.
        QTest::newRow("three empty sheets") << empty << poi::StoredWidths();
        // A file made by another program is read and one cell changed, so it is written again from
        // what was read; its widths are expected as that file held them.
        std::optional<xls::Book> other = xls::readBookFile(QStringLiteral(XLS_TEST_DATA "/sheetjs.xls"), nullptr);
        QVERIFY(other);
        other->sheets[0].cells[{3, 2}] = text(QStringLiteral("75"));
        // As SheetJS stored them.
        QTest::newRow("saved over a workbook SheetJS made")
            << *other << poi::StoredWidths{{{0, 7893}, {1, 3285}, {2, 1749}}};
    }

    void poiReadsWhatWeWrite()
    {
        QFETCH(xls::Book, book);
        QFETCH(poi::StoredWidths, widths);
        // Each row writes its own file, named by its tag, inside the directory that lives for the
        // whole run.
        const QString path = m_dir.filePath(QStringLiteral("%1.xls").arg(QTest::currentDataTag()));
        QVERIFY(xls::writeBookFile(book, path, nullptr));
        const std::optional<poi::Dump> read = poi::dump(path);
        QVERIFY(read);
        const QStringList differences = poi::differences(read->lines, poi::expectedLines(book, widths));
        // Only the first ten differences are printed on failure, enough to find the fault without
        // flooding the log.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(u'\n')));
        // A book with no look of its own is written in the writer's Arial of height 200; a book
        // that carries a look is expected at 240.
        QCOMPARE(read->font, book.look.empty() ? QStringLiteral("font Arial 200") : QStringLiteral("font Arial 240"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestXlsPoi)
#include "tst_xlspoi.moc"
