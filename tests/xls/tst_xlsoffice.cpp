// Interoperability with a real spreadsheet program: LibreOffice, run headless.
// It must read what we write, and we must read what it writes.

#include "biffgrammar.h"
#include "poitestutil.h"
#include "support/capability.h"
#include "workbook/officetestutil.h"
#include "xlstestutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace xlstest;
using xls::Cell;
using xls::Error;

// Registering xls::Error as a metatype lets the data-driven rows of
// namesTheOtherFormatsOfficeWrites carry it through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(xls::Error)

namespace {

// Shorthands for expected and written cells: the brace list fills the fields after the kind in
// order and leaves the rest at their defaults, so number() has an empty text and boolean() passes
// 0 as its number.
Cell text(const QString& s) { return {Cell::Kind::Text, s}; }
Cell number(double v) { return {Cell::Kind::Number, {}, v}; }
Cell boolean(bool v) { return {Cell::Kind::Boolean, {}, 0, v}; }

// What our program writes: texts only, on three sheets, with widths and merges.
xls::Book gradeBook()
{
    xls::Book book;
    // The three sheets differ only in their names and in the period number inside the block texts,
    // so a mix-up between sheets shows as wrong text.
    for (int s = 0; s < 3; ++s) {
        xls::Sheet sheet;
        // The names Sayfa1 to Sayfa3 are also how officeReadsEveryCell finds each sheet's CSV
        // file, as karne-Sayfa1.csv and so on.
        sheet.name = QStringLiteral("Sayfa%1").arg(s + 1);
        // Column 0 holds texts that a spreadsheet could easily take for something else: an empty
        // text, a decimal with a comma, a formula, leading spaces, a line break, and a quote with
        // a comma. Each must come back through CSV exactly as written.
        const QStringList texts = {QStringLiteral("İı Ğğ Şş Çç Öö Üü"),
                                   QString(),
                                   QStringLiteral("85,5"),
                                   QStringLiteral("=1+1"),
                                   QStringLiteral("  boşluk"),
                                   QStringLiteral("iki\nsatır"),
                                   QStringLiteral("\"tırnak\", virgül")};
        // Text i goes to row i, column 0, so rows 0 to 6 of the first column.
        for (int i = 0; i < texts.size(); ++i)
            sheet.cells[{i, 0}] = text(texts[i]);
        // 150 rows by columns 1 to 5 make 750 distinct texts per sheet; for example, sheet 1, row
        // 3, column 2 becomes "1. dönem 3-2 ğ".
        for (int r = 0; r < 150; ++r) {
            for (int c = 1; c < 6; ++c)
                sheet.cells[{r, c}] = text(QStringLiteral("%1. dönem %2-%3 ğ").arg(s + 1).arg(r).arg(c));
        }
        // Row 160 lies below the 150-row block and holds 10000 characters: 5000 of a non-Latin-1
        // letter, then 5000 plain ones.
        sheet.cells[{160, 0}] = text(QString(5000, u'ş') + QString(5000, u'x')); // longer than a record
        // The map is keyed by column, with widths in characters. Columns 3 and 5 are left out, so
        // they keep the default width.
        sheet.columnWidths = {{0, 30}, {1, 12.5}, {2, 12.5}, {4, 4}};
        // A merge reads as first row, last row, first column, last column, as the {2, 2, 2, 3}
        // expected in readsWhatOfficeWrites shows. Here that means row 200 across columns 0 to 3,
        // and rows 202 to 205 across columns 1 to 2, both on rows with no cells.
        sheet.merges = {{200, 200, 0, 3}, {202, 205, 1, 2}};
        book.sheets.push_back(sheet);
    }
    return book;
}

// The flat OpenDocument input holds two sheets. "Notlar" has numbers, a Turkish text, formulas
// with no stored value, a boolean, a division by zero and a two-column merge. "İkinci" has a
// single number. The formula results in the converted file come from LibreOffice's own
// calculation.
const char* fixtureFods = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="5cm"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Notlar">
   <table:table-column table:style-name="wide"/>
   <table:table-column table:number-columns-repeated="3"/>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="42"><text:p>42</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="85.5"><text:p>85,5</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="-0.125"><text:p>-0,125</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="123456789.25"><text:p>123456789,25</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Türkçe: İı Ğğ Şş</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.A1]*2"/>
    <table:table-cell table:formula="of:=CONCATENATE(&quot;not &quot;;[.A1])"/>
    <table:table-cell table:formula="of:=[.A1]&gt;40"/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>
    <table:table-cell table:formula="of:=1/0"/>
    <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>birleşik</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
  </table:table>
  <table:table table:name="İkinci">
   <table:table-row><table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

// A workbook as LibreOffice makes it with Arial 12 as its default font: a
// wide first column, a bold cell, a merge.
const char* largeFontFods = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:styles>
  <style:default-style style:family="table-cell"><style:text-properties style:font-name="Arial" fo:font-size="12pt"/></style:default-style>
  <style:style style:name="Default" style:family="table-cell"><style:text-properties style:font-name="Arial" fo:font-size="12pt"/></style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="8cm"/></style:style>
  <style:style style:name="bold" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Notlar">
   <table:table-column table:style-name="wide"/>
   <table:table-row>
    <table:table-cell table:style-name="bold" office:value-type="string"><text:p>Başlık</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="42"><text:p>42</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>birleşik</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

// The width LibreOffice gives the first column of the first sheet, as its
// flat document writes it ("3.1492in").
QString firstColumnWidth(const QString& fods)
{
    // The first table-column with a style name in document order belongs to the first sheet. If
    // there is none, the empty result makes the caller's check fail.
    const QRegularExpressionMatch column =
        QRegularExpression(QStringLiteral("<table:table-column table:style-name=\"([^\"]+)\"")).match(fods);
    if (!column.hasMatch())
        return {};
    // The style definition is found by the name captured above, and its column-width attribute is
    // taken as written, unit included. With no match, captured(1) is empty.
    const QRegularExpressionMatch width =
        QRegularExpression(QStringLiteral("style:name=\"%1\" style:family=\"table-column\">\\s*"
                                          "<style:table-column-properties[^>]*style:column-width=\"([^\"]+)\"")
                               .arg(column.captured(1)))
            .match(fods);
    return width.captured(1);
}

} // namespace

// Each test converts files with the soffice found in initTestCase and keeps every input and output
// inside one temporary directory. The tests use distinct file names and subdirectories, so they
// never overwrite one another.
class TestXlsOffice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void officeReadsEveryCell();
    void officeKeepsWidthsAndMerges();
    void readsWhatOfficeWrites();
    void saveKeepsTheLookOfAWorkbookOfficeMade();
    void saveKeepsTheColumnsOfAWorkbookSheetJsMade();
    void namesTheOtherFormatsOfficeWrites_data();
    void namesTheOtherFormatsOfficeWrites();

private:
    // Converts `input` into `outDir` with soffice's --convert-to `filter`.
    bool convert(const QString& input, const QString& filter, const QString& outDir);
    // The workbook `input` as LibreOffice saves it again, into `outDir`.
    std::optional<xls::Book> officeResaved(const QString& input, const QString& outDir);

    // This is the path of soffice on PATH. It stays empty when none is found, and then
    // initTestCase takes the skip branch.
    QString soffice_;
    // The directory is shared by all tests of the run and also holds the LibreOffice profile that
    // convert passes along.
    QTemporaryDir dir_;
};

void TestXlsOffice::initTestCase()
{
    // findExecutable searches PATH and returns an empty string when nothing is found.
    soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice_.isEmpty())
        NOTHESAP_SKIP_FOR_MACHINE("soffice (libreoffice-calc-nogui) is not installed");
    // Every later path is built with dir_.filePath, so a directory that could not be made must
    // stop the run here.
    QVERIFY(dir_.isValid());
}

bool TestXlsOffice::convert(const QString& input, const QString& filter, const QString& outDir)
{
    // Every conversion passes the same "profile" directory inside dir_, so the profile lives only
    // as long as the temporary directory.
    return office::convert(soffice_, dir_.filePath(QStringLiteral("profile")), input, filter, outDir);
}

void TestXlsOffice::officeReadsEveryCell()
{
    const xls::Book book = gradeBook();
    const QString path = dir_.filePath(QStringLiteral("karne.xls"));
    Error error = Error::None;
    QVERIFY(xls::writeBookFile(book, path, &error));
    // With the all-sheets option, LibreOffice writes one CSV per sheet into this directory, named
    // after the input's base name and the sheet.
    const QString out = dir_.filePath(QStringLiteral("csv"));
    // Every sheet (-1) to its own file, UTF-8 (76), comma and double quote.
    QVERIFY(convert(
        path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"), out));

    for (const xls::Sheet& sheet : book.sheets) {
        QFile csv(QDir(out).filePath(QStringLiteral("karne-%1.csv").arg(sheet.name)));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
        // rows[r][c] is the text of row r, column c, with the file decoded as UTF-8 to match the
        // 76 in the filter.
        const QList<QStringList> rows = office::parseCsv(QString::fromUtf8(csv.readAll()));
        // Only cells that exist in the book are checked; anything extra in the CSV is ignored.
        for (const auto& [at, cell] : sheet.cells) {
            // A row or column past the CSV's end counts as empty. So the empty text at row 1
            // matches even when the CSV leaves it out, while a lost non-empty text fails.
            const QString got =
                at.first < rows.size() && at.second < rows[at.first].size() ? rows[at.first][at.second] : QString();
            // The comparison is exact: "85,5" read back as a number, or "=1+1" read back as 2,
            // would fail here.
            if (got != cell.text)
                QFAIL(qPrintable(QStringLiteral("%1!%2,%3: \"%4\" read as \"%5\"")
                                     .arg(sheet.name)
                                     .arg(at.first)
                                     .arg(at.second)
                                     .arg(cell.text.left(40), got.left(40))));
        }
    }
}

std::optional<xls::Book> TestXlsOffice::officeResaved(const QString& input, const QString& outDir)
{
    // LibreOffice keeps the input's base name, so for an .xls input the resaved file has the same
    // file name inside outDir.
    if (!convert(input, QStringLiteral("xls:MS Excel 97"), outDir))
        return std::nullopt;
    Error error = Error::None;
    // The read error is dropped. A failed conversion and an unreadable result both give
    // std::nullopt.
    return xls::readBookFile(QDir(outDir).filePath(QFileInfo(input).fileName()), &error);
}

// Saved again by LibreOffice, the workbook keeps its sheets, texts, widths and merges.
void TestXlsOffice::officeKeepsWidthsAndMerges()
{
    const xls::Book book = gradeBook();
    const QString path = dir_.filePath(QStringLiteral("olcu.xls"));
    Error error = Error::None;
    QVERIFY(xls::writeBookFile(book, path, &error));
    const QString out = dir_.filePath(QStringLiteral("resaved"));
    QVERIFY(convert(path, QStringLiteral("xls:MS Excel 97"), out));

    // The error variable is reused from the write, and readBookFile sets it again for this read.
    const std::optional<xls::Book> back = xls::readBookFile(QDir(out).filePath(QStringLiteral("olcu.xls")), &error);
    QCOMPARE(error, Error::None);
    QVERIFY(back);
    // The ResavedElsewhere mode is passed to bookDifference, and an empty result means no
    // difference was found.
    const QString difference = bookDifference(*back, book, ReadBack::ResavedElsewhere);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestXlsOffice::readsWhatOfficeWrites()
{
    // The fixture is converted to .xls by LibreOffice, and the result's path comes back, or an
    // empty string if that failed.
    const QString path = office::officeMade(soffice_, dir_.path(), QStringLiteral("fixture"), fixtureFods,
                                            QStringLiteral("xls:MS Excel 97"));
    QVERIFY(!path.isEmpty());

    // Starting from Damaged rather than None proves that readBookFile itself reported success,
    // instead of leaving the first value untouched.
    Error error = Error::Damaged;
    const std::optional<xls::Book> book = xls::readBookFile(path, &error);
    QCOMPARE(error, Error::None);
    QVERIFY(book);
    QCOMPARE(book->sheets.size(), size_t(2));
    const xls::Sheet& sheet = book->sheets[0];
    QCOMPARE(sheet.name, QStringLiteral("Notlar"));
    QCOMPARE(book->sheets[1].name, QStringLiteral("İkinci"));

    // Entries are row, column and cell. The covered cell at row 2, column 3 is not listed, so it
    // is not checked.
    const std::vector<std::tuple<int, int, Cell>> expected = {
        {0, 0, number(42)},
        {0, 1, number(85.5)},
        {0, 2, number(-0.125)},
        {0, 3, number(123456789.25)},
        {1, 0, text(QStringLiteral("Türkçe: İı Ğğ Şş"))},
        {1, 1, number(84)}, // =A1*2, its cached result
        {1, 2, text(QStringLiteral("not 42"))}, // a text result, in a STRING record
        {1, 3, boolean(true)}, // =A1>40
        {2, 0, boolean(false)},
        {2, 1, {Cell::Kind::Error, QStringLiteral("#DIV/0!"), 7}},
        {2, 2, text(QStringLiteral("birleşik"))},
    };
    for (const auto& [row, col, cell] : expected) {
        const auto it = sheet.cells.find({row, col});
        QVERIFY2(it != sheet.cells.end(), qPrintable(QStringLiteral("%1,%2 missing").arg(row).arg(col)));
        // On a mismatch, the whole book is dumped to show what was read instead.
        QVERIFY2(it->second == cell, qPrintable(QStringLiteral("%1,%2: %3").arg(row).arg(col).arg(dump(*book))));
    }
    QCOMPARE(book->sheets[1].cells.at({0, 0}), number(7));
    // The two-column span at row 2 becomes one merge over columns 2 to 3.
    QCOMPARE(sheet.merges, (std::vector<xls::CellRange>{{2, 2, 2, 3}}));
    // 5 cm is about 25 characters of the standard font; the others keep the default.
    QVERIFY(sheet.columnWidths.count(0) && sheet.columnWidths.count(1));
    // The band from 20 to 30 allows for rounding between centimetres and characters.
    QVERIFY2(sheet.columnWidths.at(0) > 20 && sheet.columnWidths.at(0) < 30,
             qPrintable(QString::number(sheet.columnWidths.at(0))));
    QVERIFY(sheet.columnWidths.at(1) < sheet.columnWidths.at(0));
}

// Saved over by us, a workbook LibreOffice made with Arial 12 keeps its
// fonts, its cells' formats and its widths: LibreOffice shows the first
// column as wide as before, and the file follows the record grammar and
// reads in Apache POI.
void TestXlsOffice::saveKeepsTheLookOfAWorkbookOfficeMade()
{
    const QString fods = dir_.filePath(QStringLiteral("buyuk.fods"));
    QFile file(fods);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(largeFontFods);
    file.close();
    const QString made = dir_.filePath(QStringLiteral("made"));
    // LibreOffice names its output after the input, so the file it made is made/buyuk.xls.
    QVERIFY(convert(fods, QStringLiteral("xls:MS Excel 97"), made));
    Error error = Error::None;
    const std::optional<xls::Book> book = xls::readBookFile(QDir(made).filePath(QStringLiteral("buyuk.xls")), &error);
    QVERIFY(book);
    QVERIFY(!book->look.empty());
    // 12 points times 20 twips per point gives 240, read as a little-endian 16-bit value from the
    // start of the first font's bytes.
    QCOMPARE(le16(book->look.fonts[0]), 240); // Arial 12, in twips
    const std::vector<xls::CellFormat>& formats = book->sheets[0].cellFormats;
    QVERIFY(!formats.empty() && formats[0].row == 0 && formats[0].col == 0); // the bold cell

    // Cell B1 changes from the number 42 to the text "85,5", so the save must write a changed cell
    // while keeping the look it read.
    xls::Book changed = *book;
    changed.sheets[0].cells[{0, 1}] = text(QStringLiteral("85,5"));
    const QString savedDir = dir_.filePath(QStringLiteral("saved"));
    // A separate directory keeps the saved file apart from made/buyuk.xls of the same name, and
    // lets both convert to buyuk.fods without clashing.
    QVERIFY(QDir().mkpath(savedDir));
    const QString saved = QDir(savedDir).filePath(QStringLiteral("buyuk.xls"));
    QVERIFY(xls::writeBookFile(changed, saved, &error));

    // The grammar check runs on a stream built again from the same changed book, not on the bytes
    // read from the saved file.
    const QStringList problems = biffgrammar::problems(xls::biff::buildWorkbookStream(changed, &error));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    const std::optional<xls::Book> back = xls::readBookFile(saved, &error);
    QVERIFY(back);
    QVERIFY(back->look.fonts == book->look.fonts);
    QVERIFY(back->look.xfs == book->look.xfs);
    QVERIFY(back->sheets[0].cellFormats == book->sheets[0].cellFormats);
    QCOMPARE(back->sheets[0].columnWidths, book->sheets[0].columnWidths);
    QCOMPARE(back->sheets[0].merges, book->sheets[0].merges);
    QCOMPARE(back->sheets[0].defaultRowHeight, book->sheets[0].defaultRowHeight);
    QCOMPARE(back->sheets[0].name, QStringLiteral("Notlar"));
    QCOMPARE(back->sheets[0].cells.at({0, 0}), text(QStringLiteral("Başlık")));

    const QString madeFods = dir_.filePath(QStringLiteral("madefods")),
                  savedFods = dir_.filePath(QStringLiteral("savedfods"));
    QVERIFY(convert(QDir(made).filePath(QStringLiteral("buyuk.xls")), QStringLiteral("fods"), madeFods));
    QVERIFY(convert(saved, QStringLiteral("fods"), savedFods));
    // A file that cannot be opened reads as empty, so firstColumnWidth finds nothing and the
    // checks below fail.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString before = firstColumnWidth(read(QDir(madeFods).filePath(QStringLiteral("buyuk.fods"))));
    QVERIFY(!before.isEmpty());
    // The width comes from LibreOffice's fods output for each file, so the two files are judged as
    // LibreOffice shows them.
    QCOMPARE(firstColumnWidth(read(QDir(savedFods).filePath(QStringLiteral("buyuk.fods")))), before);

    // The POI check runs only after every LibreOffice check has passed. A machine without Java or
    // POI skips just this last part.
    if (poi::java().isEmpty())
        NOTHESAP_SKIP_FOR_MACHINE("java or Apache POI (default-jdk-headless, libapache-poi-java) is not installed");
    const std::optional<poi::Dump> poiRead = poi::dump(saved);
    QVERIFY(poiRead);
    // The widths as LibreOffice stored them.
    poi::StoredWidths widths;
    // One list per sheet, in sheet order, holds the raw widths stored in LibreOffice's file, so
    // expectedLines can predict what POI reports for our save.
    for (const xls::Sheet& sheet : book->sheets)
        widths.emplace_back(sheet.storedColumnWidths.begin(), sheet.storedColumnWidths.end());
    const QStringList differences = poi::differences(poiRead->lines, poi::expectedLines(changed, widths));
    // Only the first 10 differences are printed.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(u'\n')));
    QCOMPARE(poiRead->font, QStringLiteral("font Arial 240"));
}

// Saved over by us, the workbook SheetJS made keeps how LibreOffice shows its
// columns: each as many characters wide as before, in the font of
// LibreOffice's default cell style, as it writes them into a workbook of its
// own. The file has no style records, so that LibreOffice keeps its own
// default; a Normal style on the file's first XF would make that Arial 12,
// and every column narrower in its characters.
void TestXlsOffice::saveKeepsTheColumnsOfAWorkbookSheetJsMade()
{
    // XLS_TEST_DATA is the directory of the stored test files, joined here as a string literal.
    const QString made = QStringLiteral(XLS_TEST_DATA "/sheetjs.xls");
    Error error = Error::None;
    std::optional<xls::Book> book = xls::readBookFile(made, &error);
    QVERIFY(book);
    // Changing one cell makes this a real save of edited content rather than a plain copy.
    book->sheets[0].cells[{3, 1}] = text(QStringLiteral("70"));
    const QString savedDir = dir_.filePath(QStringLiteral("sheetjs"));
    QVERIFY(QDir().mkpath(savedDir));
    const QString saved = QDir(savedDir).filePath(QStringLiteral("sheetjs.xls"));
    QVERIFY(xls::writeBookFile(*book, saved, &error));

    // Both the untouched file and our save are resaved by LibreOffice, so the widths compared are
    // the ones LibreOffice itself writes.
    const std::optional<xls::Book> before = officeResaved(made, dir_.filePath(QStringLiteral("sheetjs-made")));
    const std::optional<xls::Book> after = officeResaved(saved, dir_.filePath(QStringLiteral("sheetjs-saved")));
    QVERIFY(before && after);
    QCOMPARE(after->sheets.size(), book->sheets.size());
    int columns = 0;
    for (size_t s = 0; s < book->sheets.size(); ++s) {
        // The file's own columns: the others have no width in it, which
        // LibreOffice takes for a default of its own and the format for 8.
        for (const auto& [col, width] : book->sheets[s].columnWidths) {
            // Every column that has a width in the file must still have one after both resaves.
            QVERIFY(before->sheets[s].columnWidths.count(col) && after->sheets[s].columnWidths.count(col));
            const double was = before->sheets[s].columnWidths.at(col), is = after->sheets[s].columnWidths.at(col);
            // Equality is exact; any rounding drift in our stored widths would show here as a
            // different number of characters.
            QVERIFY2(is == was, qPrintable(QStringLiteral("%1 column %2: %3 characters, %4 before")
                                               .arg(book->sheets[s].name)
                                               .arg(col)
                                               .arg(is)
                                               .arg(was)));
            ++columns;
        }
    }
    // Counting the columns keeps the test from passing on an empty loop, for example if the file's
    // widths stopped being read.
    QCOMPARE(columns, 3);
}

// The formats a workbook is often kept in instead are refused with what they are.
void TestXlsOffice::namesTheOtherFormatsOfficeWrites_data()
{
    // Each row gives a LibreOffice --convert-to filter, with the extension before the colon, and
    // the error our reader must report for the result.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Error>("expected");
    QTest::newRow("newer Excel workbook") << "xlsx:Calc MS Excel 2007 XML" << Error::NewerExcel;
    QTest::newRow("OpenDocument spreadsheet") << "ods:calc8" << Error::OpenDocument;
}

void TestXlsOffice::namesTheOtherFormatsOfficeWrites()
{
    QFETCH(QString, filter);
    QFETCH(Error, expected);
    // The name becomes, for example, "biçim-xlsx", so each row writes a file of its own.
    const QString path = office::officeMade(soffice_, dir_.path(),
                                            QStringLiteral("biçim-") + filter.section(u':', 0, 0), fixtureFods, filter);
    QVERIFY(!path.isEmpty());
    Error error = Error::None;
    // The read must fail outright, and the error must name the format rather than just report
    // damage.
    QVERIFY(!xls::readBookFile(path, &error));
    QCOMPARE(error, expected);
}

QTEST_GUILESS_MAIN(TestXlsOffice)
#include "tst_xlsoffice.moc"
