// The grade workbook and a real spreadsheet program, LibreOffice run
// headless: it reads every cell that Save As writes, and Open and Save take
// a workbook that it made.

#include "gradetestutil.h"
#include "officetestutil.h"
#include "runtime/numbertext.h"
#include "support/capability.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace gradetest;

namespace {

// Three sheets as a user might make them in LibreOffice: numbers as
// numbers, a formula, cells and a merge of their own.
const char* fixtureFods = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Dönem 1">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Adı</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Ali Kaya</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>8-B</text:p></table:table-cell>
   </table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>TÜRKÇE</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="85.5"><text:p>85,5</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="90"><text:p>90</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="16"/>
    <table:table-cell table:formula="of:=[.B4]+[.C4]"/>
   </table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>kendi notum</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
  </table:table>
  <table:table table:name="Dönem 2">
   <table:table-row><table:table-cell office:value-type="string"><text:p>boş</text:p></table:table-cell></table:table-row>
  </table:table>
  <table:table table:name="Özet">
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell/>
    <table:table-cell office:value-type="float" office:value="360"><text:p>360</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="5"/>
    <table:table-cell office:value-type="float" office:value="15.25"><text:p>15,25</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

// A workbook whose pupil row is one merged cell A2:B2, over the class cell,
// with a title among its document properties. (The slashes of the title's
// namespace are character references: moc takes "//" in the raw literal for
// a comment.)
const char* mergedHeaderFods = R"fods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:dc="http:&#47;&#47;purl.org/dc/elements/1.1/"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:meta><dc:title>Ali Kaya karnesi</dc:title></office:meta>
 <office:body><office:spreadsheet>
  <table:table table:name="Dönem 1">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Adı</text:p></table:table-cell></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>Ali Kaya</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
  </table:table>
  <table:table table:name="Dönem 2"><table:table-row><table:table-cell/></table:table-row></table:table>
  <table:table table:name="Özet"><table:table-row><table:table-cell/></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document>
)fods";

} // namespace

// Test class whose slots all share m_dir, which holds the saved workbooks, the CSV and FODS output
// and the LibreOffice profile, and m_soffice, which initTestCase finds once before the other slots
// use it.
class TestGradeWorkbookOffice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A Turkish locale writes numbers with a decimal comma, which is why the fixture's 85.5 is
        // expected back as "85,5" and the sum as "175,5".
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // An empty path means soffice is not on PATH, and every later slot would need it.
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_soffice.isEmpty())
            NOTHESAP_SKIP_FOR_MACHINE("soffice (libreoffice-calc-nogui) is not installed");
        // Every file of the test case goes into this folder, which QTemporaryDir removes with all
        // its contents when the test object is destroyed.
        QVERIFY(m_dir.isValid());
    }

    void officeReadsEveryCellOfSaveAs()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        // Texts chosen to be hard for a CSV round trip: a decimal comma, empty and blank texts, a
        // text that looks like a formula, Turkish letters with quotes and a comma, a zero and a
        // long text. The list is static so that the capture-less lambda can reach it.
        static const QStringList texts = {"85,5", "", " ", "=1+1", "Şğüİı \"tırnak\", virgül", "0", "uzun bir metin"};
        // Neighbouring columns get different texts because the row is multiplied by 5. For
        // example, row 0 column 0 gives index 0, "85,5", and row 2 column 3 gives (10 + 3) % 7 =
        // 6, "uzun bir metin".
        fillFields(program.shell(),
                   [](const ValueCell& cell) { return texts[(cell.row * 5 + cell.col) % texts.size()]; });
        const QString path = m_dir.filePath("karne.xls");
        dialogs.chooseFile(path);
        QVERIFY(program.shell().saveAs());
        // The program's own reader gives the sheets and their cells, so every text that Save As
        // stored becomes a text that LibreOffice must read identically.
        const std::optional<xls::Book> book = xls::readBookFile(path, nullptr);
        QVERIFY(book);

        // LibreOffice names each sheet's CSV after the input file and the sheet, as in
        // karne-<sheet>.csv, which is the name the loop below opens.
        const QString out = m_dir.filePath("csv");
        // Every sheet (-1) to its own file, UTF-8 (76), comma and double quote.
        QVERIFY(convert(path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", out));
        // Counts the compared cells, so that a book with next to no cells cannot pass by comparing
        // nothing.
        int found = 0;
        for (const xls::Sheet& sheet : book->sheets) {
            QFile csv(QDir(out).filePath(QStringLiteral("karne-%1.csv").arg(sheet.name)));
            QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
            const QList<QStringList> rows = office::parseCsv(QString::fromUtf8(csv.readAll()));
            for (const auto& [at, cell] : sheet.cells) {
                const auto [row, col] = at;
                // A cell beyond the CSV's rows or columns reads as empty, because a CSV export
                // drops empty cells at the end of a row or file. An empty text stored there
                // therefore still matches.
                const QString read = row < rows.size() && col < rows[row].size() ? rows[row][col] : QString();
                QVERIFY2(read == cell.text, qPrintable(QStringLiteral("%1 %2,%3: \"%4\" read as \"%5\"")
                                                           .arg(sheet.name)
                                                           .arg(row)
                                                           .arg(col)
                                                           .arg(cell.text, read)));
                ++found;
            }
        }
        // The whole book must have yielded more than 101 compared cells.
        QVERIFY(found > 101);
    }

    // LibreOffice turns fixtureFods into a BIFF8 .xls. The program opens that file, shows its
    // values on the pages, changes one field and saves. Every cell, merge and width of
    // LibreOffice's own must come back.
    void openAndSaveAWorkbookOfficeMade()
    {
        // "elde" is the base name of the made file; an empty result means the conversion failed.
        const QString path = office::officeMade(m_soffice, m_dir.path(), "elde", fixtureFods, "xls:MS Excel 97");
        QVERIFY(!path.isEmpty());
        const std::optional<xls::Book> made = xls::readBookFile(path, nullptr);
        QVERIFY(made);

        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        dialogs.chooseFile(path);
        shell.open();
        // Any warning or error during the open would have been collected in boxes.
        QVERIFY(dialogs.boxes.isEmpty());
        Page* form3 = program.registry().page("form3");
        // Column T (index 19) follows A, B, C and the 16 repeated empty cells D to S. Its formula
        // B4 + C4 = 85.5 + 90 = 175.5 reaches Text25 in the Turkish form.
        QCOMPARE(shell.home()->text("Text1"), QStringLiteral("Ali Kaya"));
        QCOMPARE(form3->text("Text1"), QStringLiteral("85,5"));
        QCOMPARE(form3->text("Text2"), QStringLiteral("90"));
        QCOMPARE(form3->text("Text25"), QStringLiteral("175,5"));
        QCOMPARE(form3->checkBox("Check1")->value(), 1);
        QCOMPARE(form3->checkBox("Check3")->value(), 0);
        // On Özet, B5 (360) and H5 (15.25) are read. H is index 7: A is empty, B holds 360, five
        // repeated empty cells fill C to G, and then comes H.
        QCOMPARE(program.registry().page("form26")->text("Text1"), QStringLiteral("360"));
        QCOMPARE(program.registry().page("form26")->text("Text7"), QStringLiteral("15,25"));

        // Text3 maps to D4, one of the repeated empty cells, which the save must fill with 70.
        form3->setText("Text3", "70");
        // The open set the current file, so the save writes to path with no file dialog.
        shell.save();
        QVERIFY(dialogs.boxes.isEmpty());
        const std::optional<xls::Book> saved = xls::readBookFile(path, nullptr);
        QVERIFY(saved);
        QCOMPARE(saved->sheets.size(), made->sheets.size());
        const xls::Sheet& first = saved->sheets[0];
        QCOMPARE(first.name, QStringLiteral("Dönem 1"));
        QCOMPARE(cellText(first, 0, 0), QStringLiteral("Adı"));
        QCOMPARE(cellText(first, 3, 0), QStringLiteral("TÜRKÇE"));
        // The user's own text in A6 lies under a merge of its own; it is not a field, yet it must
        // survive the save.
        QCOMPARE(cellText(first, 5, 0), QStringLiteral("kendi notum"));
        // The merges and column widths must equal those that LibreOffice wrote.
        QCOMPARE(first.merges, made->sheets[0].merges);
        QCOMPARE(first.columnWidths, made->sheets[0].columnWidths);
        QCOMPARE(cellText(first, 3, 1), QStringLiteral("85,5"));
        QCOMPARE(cellText(first, 3, 3), QStringLiteral("70"));
        QCOMPARE(cellText(first, 3, 19), QStringLiteral("175,5"));
        QCOMPARE(cellText(saved->sheets[1], 0, 0), QStringLiteral("boş"));
        QCOMPARE(saved->sheets[2].name, QStringLiteral("Özet"));
    }

    // Kaydet stores every value, also under a merge the other program laid
    // over a value cell, and gives back every stream of its file.
    void saveOverAWorkbookOfficeMergedAndDescribed()
    {
        // The pupil row of this workbook is one merged cell over A2:B2, and its metadata carries a
        // title.
        const QString path =
            office::officeMade(m_soffice, m_dir.path(), "birlesik", mergedHeaderFods, "xls:MS Excel 97");
        QVERIFY(!path.isEmpty());
        const std::optional<xls::Book> made = xls::readBookFile(path, nullptr);
        QVERIFY(made);
        // The single merge read back from LibreOffice's file is A2:B2, in zero-based rows and
        // columns.
        QCOMPARE(made->sheets[0].merges, (std::vector<xls::CellRange>{{1, 1, 0, 1}}));
        // The compound file carries the property stream that holds document properties such as the
        // title.
        QVERIFY(std::any_of(made->otherEntries.begin(), made->otherEntries.end(), [](const xls::CompoundEntry& e) {
            return e.path == QStringList{QStringLiteral("\u0005SummaryInformation")};
        }));

        ScriptedDialogs dialogs;
        {
            // The program lives in this block, so it is destroyed before the file is read again.
            Program program;
            program.start();
            Shell& shell = program.shell();
            dialogs.chooseFile(path);
            shell.open();
            QVERIFY(dialogs.boxes.isEmpty());
            QCOMPARE(shell.home()->text("Text1"), QStringLiteral("Ali Kaya"));
            // Text2 is the class cell B2, which lies under the merge.
            shell.home()->setText("Text2", "8-C");
            shell.save();
            QVERIFY(dialogs.boxes.isEmpty());
        }
        const std::optional<xls::Book> saved = xls::readBookFile(path, nullptr);
        QVERIFY(saved);
        QCOMPARE(cellText(saved->sheets[0], 1, 0), QStringLiteral("Ali Kaya"));
        QCOMPARE(cellText(saved->sheets[0], 1, 1), QStringLiteral("8-C"));
        // After the save the merge is gone, so the value in B2 shows.
        QVERIFY(saved->sheets[0].merges.empty());
        // Every other compound-file entry, the summary stream included, comes back exactly as it
        // was.
        QVERIFY(saved->otherEntries == made->otherEntries);

        // A fresh program must show the stored class value on opening.
        Program again;
        again.start();
        dialogs.chooseFile(path);
        again.shell().open();
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(again.shell().home()->text("Text2"), QStringLiteral("8-C"));

        // LibreOffice reads the document's title back from the saved file.
        const QString back = m_dir.filePath("geri");
        // The output takes its name from the input's base name, hence birlesik.fods.
        QVERIFY(convert(path, "fods", back));
        QFile reread(QDir(back).filePath("birlesik.fods"));
        QVERIFY(reread.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(reread.readAll()).contains(QStringLiteral("<dc:title>Ali Kaya karnesi</dc:title>")));
    }

private:
    bool convert(const QString& input, const QString& filter, const QString& outDir)
    {
        // The LibreOffice profile folder lives in the temporary directory and goes away with it.
        return office::convert(m_soffice, m_dir.filePath("profile"), input, filter, outDir);
    }

    // Stays empty until initTestCase finds soffice.
    QString m_soffice;
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestGradeWorkbookOffice)
#include "tst_gradeworkbookoffice.moc"
