// The grade workbook that Save As writes, cell by cell: every fixed text,
// width and merge of the three sheets, and every field in its value cell.

#include "gradetestutil.h"
#include "runtime/numbertext.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"
#include "workbook/spreadsheet.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace gradetest;

namespace {

// One fixed text of the workbook: sheet counts from 1, where 1 and 2 are the term sheets and 3 the
// summary, and address is an A1-style cell name that checkWorkbook turns into a row and column
// with spreadsheet::parseAddress.
struct Fixed {
    int sheet;
    QString address;
    QString text;
};

// Every fixed text, as Save As writes it (its typing errors included).
std::vector<Fixed> fixedTexts()
{
    std::vector<Fixed> texts;
    // The 21 column headings of row 3 on each term sheet, placed from B3 to V3 by the loop below.
    const QStringList headers = {
        "1. SINAV",     "2. SINAV",     "3. SINAV",       "4. SINAV",  "1. PROJE",     "2. PROJE",     "PROJE ORT.",
        "1. DİEK",      "2. DİEK",      "3. DİEK",        "DİEK ORT.", "1. PER. GÖR.", "2. PER. GÖR.", "3. PER. GÖR.",
        "4. PER. GÖR.", "5. PER. GÖR.", "PER. GÖR. ORT.", "PBYÇ",      "DERS NOTU",    "AOP",          "VAKO PUANI"};
    // The eleven subject names for rows A4 to A14, one list per term sheet, picked by sheet - 1.
    const QStringList subjects[2] = {{"TÜRKÇE", "MATEMATİK", "FEN VE TEKNOLOJİ", "TC İnk. Tar. ve Ata.", "İNGİLİZCE",
                                      "Din Kül. ve Ahl. Bil.", "BEDEN EĞİTİMİ", "Vatan. ve Dem. Eğt.", "MÜZİK",
                                      "GÖRSEL SANATLAR", "TEKNOLOJİ VE TASARIM"},
                                     {"TÜRKÇE", "MATEMATİK", "FEN VE TEKNOLOJİ", "TC İNKILAP TARİHİ VE ATATÜRKÇÜLÜK",
                                      "İNGİLİZCE", "DİN KÜLTÜRÜ VE AHLAK BİLGİSİ", "BEDEN EĞİTİMİ",
                                      "Vatan. ve Dem. Eğt.", "MÜZİK", "GÖRSEL SANATLAR", "TEKNOLOJİ VE TASARIM"}};
    // Each term sheet gets 5 single texts, 11 subjects and 21 headings, 37 in all, which is the 2
    // * 37 that checkWorkbook expects.
    for (int sheet = 1; sheet <= 2; ++sheet) {
        texts.push_back({sheet, "C1", "DARVEK VE VAKO RIREROVAV YAZILIMI"});
        texts.push_back({sheet, "D2", sheet == 1 ? "I. Dönem Notları" : "II. Dönem Notları"});
        texts.push_back({sheet, "A1", "Öğrencinin Adı"});
        texts.push_back({sheet, "B1", "Sınıfı"});
        texts.push_back({sheet, "A3", "DERSİN ADI"});
        for (int r = 0; r < 11; ++r)
            texts.push_back({sheet, QStringLiteral("A%1").arg(4 + r), subjects[sheet - 1][r]});
        // Column letters are built by adding c to 'B', so c = 20 gives V; this holds only while
        // the headings end at Z.
        for (int c = 0; c < headers.size(); ++c)
            texts.push_back({sheet, QChar(u'B' + c) + QStringLiteral("3"), headers[c]});
    }
    const std::vector<Fixed> summary = {
        {3, "A1", "Öğrencinin Adı"},
        {3, "B1", "sınıfı"},
        {3, "D1", "DARVEK VE VAKO RIREROVAV YAZILIMI"},
        {3, "D2", "DÖNEM SONU VE YIL SONU NOTLARI"},
        {3, "A4", "ORTAMALAR VE YIL SONU"},
        {3, "B4", "Türkçe"},
        {3, "C4", "Matematik"},
        {3, "D4", "fen ve teknoloji"},
        {3, "E4", "TV İnk. Tar. ve Ata."},
        {3, "F4", "İngilizce"},
        {3, "G4", "Din Kül. ve Ahl. Bil."},
        {3, "H4", "Dönem Sonu AOP"},
        {3, "I4", "Dönem Sonu VAKO Puanı"},
        {3, "A5", "I. Dönem Sonu Ortamaları"},
        {3, "A6", "II. Dönem Sonu Ortamaları"},
        {3, "A8", "YIL SONU"},
        {3, "A9", "6. Sınıf AOP"},
        {3, "A10", "7. Sınıf AOP"},
        {3, "A11", "8. Sınıf AOP"},
        {3, "A12", "I. Dönem VAKO Puanı"},
        {3, "A13", "II. Dönem VAKO Puanı"},
        {3, "A14", "Ortalama VAKO Puanı"},
        {3, "A15", "YERLEŞTİRME PUANI"},
        {3, "B16", "Bu yazılımda yapılan hesaplamalar resmi değer taşımayıp bilgilendirme amaclı yapılmaktadır."},
        {3, "I18", QStringLiteral(NOTHESAP_MAINTAINER)},
        {3, "I19", QStringLiteral("Twitter: ") + QStringLiteral(NOTHESAP_CONTACT_TWITTER)},
        {3, "I20", QStringLiteral("İleti: ") + QStringLiteral(NOTHESAP_CONTACT_EMAIL)},
    };
    texts.insert(texts.end(), summary.begin(), summary.end());
    return texts;
}

// Width per zero-based column of both term sheets, A to V; the whole map is compared, so a width
// missing or extra in the saved file fails.
const std::map<int, double> termWidths = {{0, 23},  {1, 8},   {2, 8},  {3, 8},   {4, 8},   {5, 7},   {6, 7},   {7, 12},
                                          {8, 7},   {9, 7},   {10, 7}, {11, 10}, {12, 13}, {13, 13}, {14, 13}, {15, 13},
                                          {16, 13}, {17, 15}, {18, 7}, {19, 11}, {20, 7},  {21, 12}};
// Widths of the nine summary columns, A to I.
const std::map<int, double> summaryWidths = {{0, 25}, {1, 7},  {2, 11}, {3, 18}, {4, 20},
                                             {5, 9},  {6, 20}, {7, 18}, {8, 26}};

// Takes the merges by value and orders them by first row, then first column, so the comparison
// does not depend on the order the reader returns them in.
std::vector<xls::CellRange> sorted(std::vector<xls::CellRange> merges)
{
    std::sort(merges.begin(), merges.end(), [](const xls::CellRange& a, const xls::CellRange& b) {
        return std::tie(a.firstRow, a.firstCol) < std::tie(b.firstRow, b.firstCol);
    });
    return merges;
}

// The workbook holds exactly the fixed texts and the value cells given,
// each in its cell, and nothing else; the widths and merges of its layout.
void checkWorkbook(const QString& path, const std::map<std::tuple<int, int, int>, QString>& values)
{
    xls::Error error;
    // The error is passed in only so a failed read can say why in the message below.
    const std::optional<xls::Book> book = xls::readBookFile(path, &error);
    QVERIFY2(book, qPrintable(spreadsheet::describe(error)));
    QCOMPARE(book->sheets.size(), size_t(3));

    // Keyed by sheet, row and column, the same key used for the cells read back below.
    std::map<std::tuple<int, int, int>, QString> expected;
    for (const Fixed& fixed : fixedTexts()) {
        const spreadsheet::Block at = *spreadsheet::parseAddress(fixed.address);
        expected[{fixed.sheet, at.firstRow, at.firstCol}] = fixed.text;
    }
    // Checked before the values go in: 74 term texts plus 27 summary texts, so if two fixed texts
    // named the same cell the map would hold fewer.
    QCOMPARE(expected.size(), size_t(2 * 37 + 27));
    // Empty fields are left out, so a saved cell with empty text counts as unexpected; a value on
    // a fixed cell replaces that text.
    for (const auto& [at, text] : values)
        if (!text.isEmpty())
            expected[at] = text;

    auto where = [](int sheet, int row, int col) {
        return QStringLiteral("sheet %1 %2").arg(sheet).arg(spreadsheet::addressText({row, row, col, col}));
    };
    // Sheets are read from index 0, while the keys count from 1, hence s + 1.
    for (int s = 0; s < 3; ++s) {
        const xls::Sheet& sheet = book->sheets[size_t(s)];
        QCOMPARE(sheet.name, QStringLiteral("Sayfa%1").arg(s + 1));
        // Each matched cell is erased, so whatever stays in expected after all three sheets was
        // never written.
        for (const auto& [at, cell] : sheet.cells) {
            QCOMPARE(cell.kind, xls::Cell::Kind::Text);
            const auto want = expected.find({s + 1, at.first, at.second});
            QVERIFY2(
                want != expected.end(),
                qPrintable(QStringLiteral("unexpected cell %1: %2").arg(where(s + 1, at.first, at.second), cell.text)));
            QCOMPARE(cell.text, want->second);
            expected.erase(want);
        }
        QCOMPARE(sheet.columnWidths, s < 2 ? termWidths : summaryWidths);
    }
    for (const auto& [at, text] : expected)
        QFAIL(qPrintable(
            QStringLiteral("%1 lacks %2").arg(where(std::get<0>(at), std::get<1>(at), std::get<2>(at)), text)));
    // Each range is first row, last row, first column, last column, as where builds them: the
    // title over C1 to H1 and the term name over D2 to G2.
    const std::vector<xls::CellRange> termMerges = {{0, 0, 2, 7}, {1, 1, 3, 6}};
    QCOMPARE(sorted(book->sheets[0].merges), termMerges);
    QCOMPARE(sorted(book->sheets[1].merges), termMerges);
    QCOMPARE(sorted(book->sheets[2].merges), (std::vector<xls::CellRange>{{0, 0, 3, 5}, {1, 1, 3, 5}, {15, 16, 1, 8}}));
}

} // namespace

class TestGradeWorkbookLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // One directory serves both tests; each writes a file of its own name.
        QVERIFY(m_dir.isValid());
    }

    // Each field holds a text of its own, and each lands in its own cell.
    void everyFieldInItsCell()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        // The page and control names make each text distinct, so a field written to the wrong cell
        // shows up as a mismatch.
        auto textOf = [](const ValueCell& cell) { return QStringLiteral("%1 %2,5").arg(cell.page, cell.control); };
        fillFields(shell, textOf);
        std::map<std::tuple<int, int, int>, QString> values;
        for (const ValueCell& cell : valueCells()) {
            // Confirms each field really holds its text before the save, so a later mismatch lies
            // in the writing.
            QCOMPARE(shell.page(cell.page)->text(cell.control), textOf(cell));
            values[{cell.sheet, cell.row, cell.col}] = textOf(cell);
        }
        // The map keeps one entry per cell, so two fields mapped to one cell would bring this
        // below 491.
        QCOMPARE(values.size(), size_t(491)); // every value cell a field of its own

        const QString path = m_dir.filePath("karne.xls");
        dialogs.chooseFile(path);
        QVERIFY(shell.saveAs());
        // No message box at all means the save raised no warning.
        QVERIFY(dialogs.boxes.isEmpty());
        checkWorkbook(path, values);
    }

    // Straight after start-up the layout is complete; the value cells hold
    // what the new pages hold.
    void newPagesGiveTheLayout()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        std::map<std::tuple<int, int, int>, QString> values;
        // Whatever the fresh pages hold; empty ones must leave their cells out of the file.
        for (const ValueCell& cell : valueCells())
            values[{cell.sheet, cell.row, cell.col}] = program.shell().page(cell.page)->text(cell.control);
        const QString path = m_dir.filePath("bos.xls");
        dialogs.chooseFile(path);
        QVERIFY(program.shell().saveAs());
        checkWorkbook(path, values);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestGradeWorkbookLayout)
#include "tst_gradeworkbooklayout.moc"
