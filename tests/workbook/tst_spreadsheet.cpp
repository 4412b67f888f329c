// The in-process spreadsheet: addresses, values, widths, merges, and the
// steps that fail with a reason.

#include "runtime/numbertext.h"
#include "workbook/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using spreadsheet::Block;
using xls::Cell;

// Lets QTest::addColumn and QFETCH carry std::optional<Block>; an empty optional marks an address
// that must not parse.
Q_DECLARE_METATYPE(std::optional<Block>)

namespace {
// These helpers fill Cell's fields in aggregate order (kind, text, number, boolean). Only the
// field for the kind is set and the rest stay empty, 0 or false, so a whole-map QCOMPARE against
// cells read back can match.
Cell text(const QString& s) { return {Cell::Kind::Text, s, 0, false}; }
Cell number(double v) { return {Cell::Kind::Number, {}, v, false}; }
Cell boolean(bool v) { return {Cell::Kind::Boolean, {}, 0, v}; }

// A workbook of one sheet, "Notlar", as another program might have made it.
bool writeNotes(const QString& path, const std::map<std::pair<int, int>, Cell>& cells,
                const std::vector<Block>& merges = {})
{
    // The file is written with xls directly, not through spreadsheet::Application, so each test
    // starts from a workbook the spreadsheet layer did not make.
    xls::Book other;
    xls::Sheet& sheet = other.sheets.emplace_back();
    sheet.name = "Notlar";
    sheet.cells = cells;
    sheet.merges = merges;
    return xls::writeBookFile(other, path, nullptr);
}
} // namespace

// Each private slot runs as one test. All of them share m_dir for their files and the Turkish
// locale set in initTestCase.
class TestSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before any test, because the expected texts follow this locale: 85.5 reads back as
        // "85,5" and booleans read back as Turkish words.
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Every later test builds its paths inside this directory, so it must exist.
        QVERIFY(m_dir.isValid());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<std::optional<Block>>("block");
        QTest::newRow("lower case") << "a2" << std::optional<Block>(Block{1, 1, 0, 0});
        QTest::newRow("upper case") << "I4" << std::optional<Block>(Block{3, 3, 8, 8});
        QTest::newRow("range") << "c1:h1" << std::optional<Block>(Block{0, 0, 2, 7});
        QTest::newRow("corners reversed") << "b17:I16" << std::optional<Block>(Block{15, 16, 1, 8});
        QTest::newRow("last cell") << "IV65536" << std::optional<Block>(Block{65535, 65535, 255, 255});
        // IV65536 is the largest address that parses, and each of these rows goes one past a row
        // or column bound.
        QTest::newRow("column beyond IV") << "IW1" << std::optional<Block>();
        QTest::newRow("row 0") << "A0" << std::optional<Block>();
        QTest::newRow("row beyond 65536") << "A65537" << std::optional<Block>();
        QTest::newRow("no row") << "A" << std::optional<Block>();
        QTest::newRow("no column") << "12" << std::optional<Block>();
        QTest::newRow("three corners") << "a1:b2:c3" << std::optional<Block>();
        QTest::newRow("blank inside") << "a 1" << std::optional<Block>();
        QTest::newRow("non-ASCII letter") << "Ş1" << std::optional<Block>();
        QTest::newRow("empty") << "" << std::optional<Block>();
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(std::optional<Block>, block);
        // The round trip accepts whatever spelling addressText produces, as long as it parses back
        // to the same block.
        QCOMPARE(spreadsheet::parseAddress(address), block);
        if (block)
            QCOMPARE(spreadsheet::parseAddress(spreadsheet::addressText(*block)), block);
    }

    // A new workbook has three sheets; values go in as texts, exactly, and
    // come back as texts; widths and merges land where the address says.
    void newWorkbookTakesTextsWidthsAndMerges()
    {
        spreadsheet::Application app;
        spreadsheet::Workbook* book = app.addWorkbook();
        // Worksheets are numbered from 1, so worksheet(3) is the last of three. worksheet(4)
        // returns null and leaves its reason in app.failure().
        QCOMPARE(book->worksheetCount(), 3);
        QCOMPARE(book->worksheet(3)->name(), QStringLiteral("Sayfa3"));
        QVERIFY(!book->worksheet(4));
        QCOMPARE(app.failure(), QStringLiteral("çalışma kitabında 4. çalışma sayfası yok"));

        spreadsheet::Worksheet* sheet = book->worksheet(1);
        // Texts that look like a number, a formula, a blank or a zero-padded number are stored and
        // read back unchanged. The address case does not matter: "i4" writes and "I4" reads.
        for (const QString& text :
             {QStringLiteral("85,5"), QStringLiteral(" "), QStringLiteral("=1+1"), QStringLiteral("007")}) {
            QVERIFY(sheet->range("i4")->setValue(text));
            QCOMPARE(*sheet->range("I4")->value(), text);
        }
        // Clearing a cell still yields a value, an empty text, rather than no value.
        QVERIFY(sheet->range("I4")->setValue(QString()));
        QCOMPARE(*sheet->range("i4")->value(), QString());

        QVERIFY(sheet->range("b17:I16")->merge());
        QVERIFY(sheet->range("b17:I16")->setValue("uyarı"));
        // Setting a value on an unmerged range writes it into every cell: C1, D1 and E1 become
        // (0,2), (0,3) and (0,4).
        QVERIFY(sheet->range("c1:e1")->setValue("x"));
        QVERIFY(sheet->range("a1")->setColumnWidth(23));
        // Width 23 is accepted and 256 is refused.
        QVERIFY(!sheet->range("b1")->setColumnWidth(256));
        // A text one character longer than xls::maxTextLength is refused.
        QVERIFY(!sheet->range("b1")->setValue(QString(xls::maxTextLength + 1, u'a')));
        // range() returns null for an address that does not parse, and the failure quotes the
        // address as given.
        QVERIFY(!sheet->range("A1:"));
        QCOMPARE(app.failure(), QStringLiteral("\"A1:\" bir hücre adresi değil"));

        const QString path = m_dir.filePath("yeni.xls");
        QVERIFY(book->saveAs(path));
        xls::Error error;
        const std::optional<xls::Book> stored = xls::readBookFile(path, &error);
        QVERIFY(stored);
        const xls::Sheet& first = stored->sheets[0];
        // The merged block keeps its value in its first cell only.
        const std::map<std::pair<int, int>, Cell> cells = {
            {{15, 1}, text("uyarı")}, {{0, 2}, text("x")}, {{0, 3}, text("x")}, {{0, 4}, text("x")}};
        QCOMPARE(first.cells, cells);
        QCOMPARE(first.merges, (std::vector<Block>{{15, 16, 1, 8}}));
        // Widths are keyed by zero-based column, so A is 0.
        QCOMPARE(first.columnWidths, (std::map<int, double>{{0, 23}}));
        QCOMPARE(book->path(), path);
    }

    // Cells that another program wrote come back as texts; an error value
    // cannot be given as a text.
    void readsEveryKindOfCell()
    {
        const QString path = m_dir.filePath("diger.xls");
        // An empty Cell{} reads back as "". The error cell reads back as no value at all.
        QVERIFY(writeNotes(path, {{{0, 0}, number(85.5)},
                                  {{0, 1}, number(90)},
                                  {{0, 2}, boolean(true)},
                                  {{0, 3}, boolean(false)},
                                  {{0, 4}, Cell{}},
                                  {{0, 5}, Cell{Cell::Kind::Error, "#DIV/0!", 7, false}}}));

        spreadsheet::Application app;
        spreadsheet::Workbook* book = app.openWorkbook(path);
        QVERIFY(book);
        spreadsheet::Worksheet* first = book->worksheet(1);
        const QStringList expected = {"85,5", "90", "DOĞRU", "YANLIŞ", "", ""};
        for (int col = 0; col < expected.size(); ++col)
            QCOMPARE(*first->range(QChar(u'A' + col) + QStringLiteral("1"))->value(), expected[col]);
        QVERIFY(!first->range("F1")->value());
        QCOMPARE(app.failure(), QStringLiteral("Notlar sayfasının F1 hücresi bir hata değeri (#DIV/0!) taşıyor"));
    }

    // A value lands in its cell also where another program merged cells over
    // it: that merge is split. Merges that hide no text stay.
    void valuesSplitTheMergesOverThem()
    {
        const QString path = m_dir.filePath("birlesik.xls");
        // The merges are A2:B2 (which holds the text in A2), A10:D12, E5:F6 and G1:H1.
        QVERIFY(
            writeNotes(path, {{{1, 0}, text("Ali Kaya")}}, {{1, 1, 0, 1}, {9, 11, 0, 3}, {4, 5, 4, 5}, {0, 0, 6, 7}}));

        spreadsheet::Application app;
        spreadsheet::Workbook* book = app.openWorkbook(path);
        QVERIFY(book);
        spreadsheet::Worksheet* first = book->worksheet(1);
        // B2 lies inside A2:B2 and C11 inside A10:D12, so both of those merges are split. F6 is
        // only emptied, so E5:F6 stays. G1:H1 gets its value through the merged range itself, so
        // that merge also stays.
        QVERIFY(first->range("B2")->setValue("8-C"));
        QVERIFY(first->range("c11")->setValue("90"));
        QVERIFY(first->range("F6")->setValue(QString()));
        QVERIFY(first->range("G1:H1")->setValue("başlık"));
        QVERIFY(book->save());

        const std::optional<xls::Book> stored = xls::readBookFile(path, nullptr);
        QVERIFY(stored);
        const std::map<std::pair<int, int>, Cell> cells = {
            {{0, 6}, text("başlık")}, {{1, 0}, text("Ali Kaya")}, {{1, 1}, text("8-C")}, {{10, 2}, text("90")}};
        QCOMPARE(stored->sheets[0].cells, cells);
        QCOMPARE(stored->sheets[0].merges, (std::vector<Block>{{4, 5, 4, 5}, {0, 0, 6, 7}}));
    }

    // A cell that another program's merge hides may still hold a value,
    // which reads back: emptied, it is empty, and the merge stays.
    void emptyingACellUnderAMergeEmptiesIt()
    {
        const QString path = m_dir.filePath("gizli.xls");
        // B2 under the merge A2:B2.
        QVERIFY(writeNotes(path, {{{1, 0}, text("Ali Kaya")}, {{1, 1}, text("8-B")}}, {{1, 1, 0, 1}}));

        spreadsheet::Application app;
        spreadsheet::Workbook* book = app.openWorkbook(path);
        QVERIFY(book);
        // The hidden cell's value is readable. Emptying it removes the cell from the stored map,
        // and because no text is hidden any more the merge is kept.
        QCOMPARE(*book->worksheet(1)->range("B2")->value(), QStringLiteral("8-B"));
        QVERIFY(book->worksheet(1)->range("B2")->setValue(QString()));
        QVERIFY(book->save());

        const std::optional<xls::Book> stored = xls::readBookFile(path, nullptr);
        QVERIFY(stored);
        QCOMPARE(stored->sheets[0].cells, (std::map<std::pair<int, int>, Cell>{{{1, 0}, text("Ali Kaya")}}));
        QCOMPARE(stored->sheets[0].merges, (std::vector<Block>{{1, 1, 0, 1}}));
    }

    void failuresGiveTheirReason()
    {
        spreadsheet::Application app;
        QVERIFY(!app.openWorkbook(m_dir.filePath("yok.xls")));
        QCOMPARE(app.failure(), QStringLiteral("dosya bulunamadı"));
        const QString loop = m_dir.filePath("dongu.xls");
        // This creates a symbolic link that points at itself, so resolving it loops.
        QVERIFY(QFile::link(loop, loop));
        QVERIFY(!app.openWorkbook(loop));
        QCOMPARE(app.failure(), spreadsheet::describe(xls::Error::LinkLoop));

        const QString text = m_dir.filePath("metin.xls");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A plain text file with an .xls name is refused as not a workbook.
        file.write("Öğrencinin Adı;Sınıfı\n");
        file.close();
        QVERIFY(!app.openWorkbook(text));
        QCOMPARE(app.failure(), spreadsheet::describe(xls::Error::NotAWorkbook));

        spreadsheet::Workbook* book = app.addWorkbook();
        // saveAs does not create missing folders.
        QVERIFY(!book->saveAs(m_dir.filePath("yok/klasor.xls")));
        QCOMPARE(app.failure(), spreadsheet::describe(xls::Error::FolderMissing));
        QVERIFY(!book->saveAs(m_dir.path()));
        QCOMPARE(app.failure(), QStringLiteral("orada bir dosya değil, bir klasör var"));
        // Both saveAs calls failed, so the new book still has no path and save() has nothing to
        // write to.
        QVERIFY(!book->save());
        QCOMPARE(app.failure(), QStringLiteral("çalışma kitabının bir dosyası yok"));

        // A damaged workbook: the reason says which record, where. Its
        // workbook stream begins with a CODEPAGE record in place of the
        // globals' BOF (0x0809, 16 bytes, BIFF8, globals).
        xls::Book one;
        one.sheets.emplace_back().name = "Sayfa1";
        // A one-sheet workbook is serialized in memory so that its bytes can be altered.
        QByteArray bytes = xls::writeBook(one);
        const QByteArray globalsBof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
        // There is exactly one occurrence, so indexOf finds that record and no other.
        QCOMPARE(bytes.count(globalsBof), 1);
        // Only the two id bytes are overwritten; the size and body stay. The stream still splits
        // into records, but its first record is the wrong one, which the failure reports at byte
        // 0.
        bytes.replace(bytes.indexOf(globalsBof), 2, QByteArray("\x42\x00", 2));
        const QString damaged = m_dir.filePath("bozuk.xls");
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QVERIFY(!app.openWorkbook(damaged));
        QCOMPARE(app.failure(), QStringLiteral("çalışma kitabı bozuk (0. bayttaki CODEPAGE kaydı)"));

        // After quit there is no active workbook.
        app.quit();
        QVERIFY(!app.activeWorkbook());
    }

private:
    QTemporaryDir m_dir;
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
