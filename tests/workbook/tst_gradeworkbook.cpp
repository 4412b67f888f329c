// Save As, Save and Open of the grade workbook, through the whole program.

#include "gradetestutil.h"
#include "pages/home/homepage.h"
#include "runtime/numbertext.h"
#include "support/capability.h"
#include "support/deepfolder.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"
#include "support/timelimit.h"
#include "workbook/spreadsheet.h"
#include "xls/compoundbuilder.h"
#include "xls/xlstestutil.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace gradetest;
using Answer = Dialogs::Answer;
using xls::Cell;

// Registers Answer with QMetaType so that openAsksFirst_data can hold it as a column of test data.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// Both file dialogs get this filter. Each recorded fileDialogs entry is "open" or "save", this
// filter, a space and the start path, so the comparisons below build the same string.
const QString filter = QStringLiteral("Excel Çalışma Kitabı (*.xls)|*.xls");
const QString name = QStringLiteral("Ayşe Yılmaz Uzunsoyadlıoğlu"); // longer than the name box takes by typing
// The class text has a slash and a hyphen; after Open it is compared on the header fields of every
// page.
const QString className = QStringLiteral("8-A/2");

// A text for every field: decimal commas, blanks, texts that are no number
// and texts longer than a box takes by typing. On form3 exam 1 is empty and
// exam 2 holds a mark; the stored score fields and year-end values differ
// from what the feeds and handlers would write.
QString storedText(const ValueCell& cell)
{
    // Texts fixed by "page.control" key, which override the rotating list below: form3's Text1
    // empty with Text2 "90", and form28's Text3 to Text5 empty or a single blank.
    static const QMap<QString, QString> fixed = {
        {"Form1.Text1", name},  {"Form1.Text2", className}, {"form3.Text1", ""},    {"form3.Text2", "90"},
        {"form26.Text1", "77"}, {"form26.Text7", "80"},     {"form27.Text7", "90"}, {"form26.Text8", "300"},
        {"form28.Text3", ""},   {"form28.Text4", ""},       {"form28.Text5", " "},
    };
    // Eleven texts, two of them empty, handed out in turn by cell position.
    static const QStringList texts = {"85,5", "",   " ", "100", "0", "=1+1", "uzun bir metin 1234567890",
                                      "abc",  "-5", "",  "90"};
    // Picks by (sheet*7 + row*3 + col) mod 11. For form3.Text3 (sheet 1, row 3, col 3) that is
    // 7+9+3 = 19, 19 mod 11 = 8, so "-5".
    return fixed.value(cell.page + u'.' + cell.control,
                       texts[(cell.sheet * 7 + cell.row * 3 + cell.col) % texts.size()]);
}

// Opening a QFile WriteOnly truncates it, so the file ends up holding exactly these bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps new files out of a folder for its lifetime: by its permissions, or,
// where they do not bind (the superuser), by the immutable attribute.
class ReadOnlyFolder {
public:
    // An empty path makes the object do nothing, so tests can build one whether or not the row
    // needs it. The owner's write permission is cut first. Only if a probe file can still be made,
    // as the superuser can, is chattr +i tried, and m_immutable records whether the destructor
    // must undo it.
    explicit ReadOnlyFolder(const QString& path) : m_path(path)
    {
        if (m_path.isEmpty())
            return;
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        if (!takesFiles())
            return;
        m_immutable = QProcess::execute("chattr", {"+i", m_path}) == 0;
    }
    // The immutable attribute is removed before the permissions are restored, because an immutable
    // folder refuses a change of mode as well. Write permission has to come back so that the
    // temporary folder can be deleted.
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            QProcess::execute("chattr", {"-i", m_path});
        if (!m_path.isEmpty())
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // True when a probe file can no longer be created, whichever of the two ways took effect; the
    // test skips its row when this is false.
    bool done() const { return !takesFiles(); }

private:
    // Tries to create a file named deneme and removes it again if that worked, so the probe leaves
    // the folder as it found it.
    bool takesFiles() const
    {
        QFile probe(QDir(m_path).filePath("deneme"));
        const bool taken = probe.open(QIODevice::WriteOnly);
        if (taken)
            probe.remove();
        return taken;
    }
    QString m_path;
    bool m_immutable = false;
};

// Builders for xls::Cell. The last field is the boolean value, which only a Boolean cell sets (see
// the true below).
Cell text(const QString& s) { return {Cell::Kind::Text, s, 0, false}; }
Cell number(double v) { return {Cell::Kind::Number, {}, v, false}; }

// A workbook stream in a compound file whose directory holds 40 000 entries
// in one chain, or 60 000 in a balanced tree.
QByteArray inHugeDirectory(const QByteArray& stream, bool balanced)
{
    cfbtest::CompoundBuilder builder;
    const quint32 workbook = builder.add(cfbtest::stream(QStringLiteral("Workbook"), stream));
    // The loop starts at 1 because the Workbook stream is one of the 40 000 or 60 000 entries
    // counted.
    for (int i = 1; i < (balanced ? 60000 : 40000); ++i)
        builder.add(cfbtest::stream(QStringLiteral("s%1").arg(i)));
    // Both shapes are expected to be reported as Error::Damaged, on Open as on Save.
    if (balanced)
        builder.balance(0, workbook, builder.count() - 1);
    else
        builder.chain(0, workbook, builder.count() - 1);
    return builder.build();
}

// Builds the sheets Sayfa1 to Sayfa3 with the middle one always empty, the given globals and the
// two sheet bodies, and wraps the resulting stream in a compound file.
QByteArray threeSheets(const QByteArray& globals, const QByteArray& firstSheet, const QByteArray& lastSheet)
{
    return xls::biff::wrapInCompoundFile(xlstest::workbookStream(
        globals, {{"Sayfa1", 0, 0x10, firstSheet}, {"Sayfa2", 0, 0x10, {}}, {"Sayfa3", 0, 0x10, lastSheet}}));
}

// Another program's workbook of about 3 MiB whose numbers are packed six
// bytes each (MULRK records); written again a record a number, it would be
// larger than the size limit.
QByteArray packedNumbersWorkbook()
{
    using namespace xlstest;
    QByteArray rows;
    // 2100 rows of 256 numbers make 537 600 numbers. Each row record is 4 + 4 + 1536 + 2 = 1546
    // bytes, so about 3.2 MB in all.
    for (int row = 20; row < 2120; ++row) {
        QByteArray body = u16(row) + u16(0);
        for (int col = 0; col < 256; ++col)
            body += u16(15) + u32(quint32(row * 256 + col) << 2 | 2);
        // 0x00BD is MULRK; its body ends with the last column it covers, 255.
        rows += record(0x00BD, body + u16(255));
    }
    return threeSheets({}, {}, rows);
}

// A workbook whose class cell B2 holds a text of `length` characters, in a
// shared string table continued in CONTINUE records.
QByteArray longTextWorkbook(int length)
{
    using namespace xlstest;
    const QByteArray chars(length, 'a');
    // The SST record spends 11 bytes before the first character (two 4-byte counts, the 2-byte
    // length and the 1-byte flags), so firstPart characters fill it to maxRecordData.
    constexpr int firstPart = xls::biff::maxRecordData - 11;
    QByteArray table = record(0x00FC, u32(1) + u32(1) + u16(length) + u8(0) + chars.left(firstPart));
    // Each CONTINUE record (0x003C) starts with a zero flags byte that keeps the characters one
    // byte each, then carries up to maxRecordData-1 more characters.
    for (qsizetype at = firstPart; at < length; at += xls::biff::maxRecordData - 1)
        table += record(0x003C, u8(0) + chars.mid(at, xls::biff::maxRecordData - 1));
    // Sheet 1 gets a LABELSST at row 1, column 1 (B2) that points to string 0; the last sheet gets
    // no cells.
    return threeSheets(table, record(0x00FD, cellHeader(1, 1) + u32(0)), {});
}

} // namespace

class TestGradeWorkbook : public QObject {
    Q_OBJECT
private slots:
    // The locale is set once for every test, so numbers read from a workbook come back with a
    // decimal comma, as in "85,5" below.
    void initTestCase()
    {
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Most tests save into m_dir; a failure in initTestCase stops the whole run.
        QVERIFY(m_dir.isValid());
    }

    // Aç, Kaydet and Farklı Kaydet are enabled on every page and reach the
    // workbook from there.
    void everyPageReachesTheWorkbook()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        // A page that lacks one of the three menu actions is skipped for it; where a page has the
        // action, it must be enabled.
        for (const QString& pageName : program.registry().names()) {
            Page* page = program.registry().page(pageName);
            for (const char* item : {"mnuac", "mnukaydet", "mnufarklikaydet"})
                if (QAction* action = page->action(item))
                    QVERIFY2(action->isEnabled(), qPrintable(pageName + u' ' + item));
        }
        // Both dialogs are cancelled. The recorded strings end in an empty start path, because no
        // file is current.
        dialogs.chooseFile(std::nullopt);
        program.registry().page("Form20")->action("mnufarklikaydet")->trigger();
        dialogs.chooseFile(std::nullopt);
        program.registry().page("form28")->action("mnuac")->trigger();
        QCOMPARE(dialogs.fileDialogs, (QStringList{"save " + filter + u' ', "open " + filter + u' '}));
    }

    void saveAsFromTheDialogThenResets()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        fillFields(shell, storedText);
        // With a current file, Save As opens its dialog at that file, as the recorded string below
        // shows.
        shell.setCurrentFile(m_dir.filePath("acilan.xls"));
        const QMap<QString, QString> before = pageState(program);

        // Cancelled: nothing written, nothing changed.
        dialogs.chooseFile(std::nullopt);
        QVERIFY(!shell.saveAs());
        QCOMPARE(dialogs.fileDialogs, QStringList{"save " + filter + u' ' + m_dir.filePath("acilan.xls")});
        QCOMPARE(pageState(program), before);
        QCOMPARE(shell.currentFile(), m_dir.filePath("acilan.xls"));

        const QString path = m_dir.filePath("farkli.xls");
        dialogs.chooseFile(path);
        // form28 is shown here so that the checks below can see a successful Save As hide it and
        // bring back the home page.
        program.registry().page("form28")->showPage();
        QVERIFY(shell.saveAs());
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(xls::readBookFile(path, nullptr));
        // After a successful Save As the current file and every entry are cleared, as this check
        // and the next three require.
        QCOMPARE(shell.currentFile(), QString());
        QVERIFY(!shell.anythingEntered());
        QVERIFY(shell.home()->isVisible());
        QVERIFY(!program.registry().page("form28")->isVisible());
    }

    void saveWantsTheName()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        fillFields(shell, storedText);
        // Only the name is emptied; every other page keeps its texts, so any change below comes
        // from Save itself.
        shell.home()->setText("Text1", QString());
        program.registry().page("Form4")->showPage();
        const QMap<QString, QString> before = pageState(program);

        shell.save();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Uyarı!"));
        QCOMPARE(dialogs.boxes[0].text,
                 QStringLiteral("'Öğrenci Adı' boş bırakılamaz. Lütfen 'Öğrenci Adı'nı girerek tekrar ddeneyiniz."));
        QCOMPARE(dialogs.boxes[0].icon, Dialogs::Icon::Information);
        QCOMPARE(dialogs.boxes[0].buttons, Dialogs::Buttons::Ok);
        QVERIFY(dialogs.fileDialogs.isEmpty());
        QVERIFY(shell.home()->isVisible());
        QVERIFY(program.registry().page("Form4")->isVisible());
        // Focus is put on the name box, ready for the user to type the name.
        QCOMPARE(shell.home()->focusWidget(), shell.home()->control("Text1"));
        QMap<QString, QString> after = pageState(program);
        // Only the home page's visibility may change, so its old value is copied over; every field
        // and every other page must be unchanged.
        after["Form1.visible"] = before["Form1.visible"];
        QCOMPARE(after, before);

        // A name of blanks is a name: with no current file Save is Save As.
        shell.home()->setText("Text1", " ");
        // The Save As dialog is cancelled; a box count still at 1 shows that no second warning was
        // shown.
        dialogs.chooseFile(std::nullopt);
        shell.save();
        QCOMPARE(dialogs.fileDialogs, QStringList{"save " + filter + u' '});
        QCOMPARE(dialogs.boxes.size(), 1);
    }

    // Save after Open: the value cells take the fields' texts; everything
    // else the workbook holds stays, also in a workbook another program made.
    void saveRewritesOnlyTheValueCells()
    {
        xls::Book other;
        // Four sheets, one more than the program uses. Each has cells inside and outside the value
        // area, a boolean, column widths and a merge, none of which Save may change.
        for (const char* sheetName : {"Birinci", "İkinci", "Üçüncü", "Ek"}) {
            xls::Sheet sheet;
            sheet.name = QString::fromUtf8(sheetName);
            sheet.cells[{0, 0}] = text("başka bir programın çalışma kitabı");
            sheet.cells[{1, 2}] = number(7);
            sheet.cells[{3, 1}] = number(85.5); // B4: a value cell holding a number
            sheet.cells[{4, 4}] = text("eski"); // E5
            sheet.cells[{99, 25}] = text("uzakta");
            sheet.cells[{20, 22}] = {Cell::Kind::Boolean, {}, 0, true};
            sheet.columnWidths = {{0, 40}, {5, 3}};
            sheet.merges = {{19, 20, 4, 5}};
            other.sheets.push_back(sheet);
        }
        const QString path = m_dir.filePath("baska.xls");
        QVERIFY(xls::writeBookFile(other, path, nullptr));

        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        dialogs.chooseFile(path);
        shell.open();
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(shell.currentFile(), path);
        // The number 85.5 in B4 of the first sheet arrives as text with a decimal comma; E5 of the
        // third sheet fills form26's Text4.
        QCOMPARE(program.registry().page("form3")->text("Text1"), QStringLiteral("85,5"));
        QCOMPARE(program.registry().page("form26")->text("Text4"), QStringLiteral("eski"));

        fillFields(shell, storedText);
        // Records what each field holds after filling, not storedText, because the saved cells
        // must match what the pages hold.
        std::map<std::tuple<int, int, int>, QString> values;
        for (const ValueCell& cell : valueCells())
            values[{cell.sheet, cell.row, cell.col}] = shell.page(cell.page)->text(cell.control);
        shell.save();
        QVERIFY(dialogs.boxes.isEmpty());
        // A successful Save clears the current file and the entries, just as Save As does.
        QCOMPARE(shell.currentFile(), QString());
        QVERIFY(!shell.anythingEntered());

        const std::optional<xls::Book> saved = xls::readBookFile(path, nullptr);
        QVERIFY(saved);
        QCOMPARE(saved->sheets.size(), other.sheets.size());
        for (size_t s = 0; s < other.sheets.size(); ++s) {
            const xls::Sheet& was = other.sheets[s];
            const xls::Sheet& now = saved->sheets[s];
            QCOMPARE(now.name, was.name);
            QCOMPARE(now.columnWidths, was.columnWidths);
            QCOMPARE(now.merges, was.merges);
            // Starts from the workbook as it was written and applies this sheet's value cells: an
            // empty field removes its cell, any other text replaces it as a text cell. The fourth
            // sheet has no value cells and must come back as it was.
            std::map<std::pair<int, int>, Cell> expected = was.cells;
            for (const auto& [at, value] : values) {
                // Sheets in values are numbered from 1, while s counts from 0.
                if (std::get<0>(at) != int(s) + 1)
                    continue;
                if (value.isEmpty())
                    expected.erase({std::get<1>(at), std::get<2>(at)});
                else
                    expected[{std::get<1>(at), std::get<2>(at)}] = text(value);
            }
            QCOMPARE(now.cells, expected);
        }
    }

    void failuresWarnAndChangeNothing_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("file"); // chosen in the dialog, or the current file
        QTest::addColumn<QByteArray>("held"); // what the file holds before; empty: no file
        QTest::addColumn<bool>("readOnly"); // the folder takes no new file
        QTest::addColumn<QString>("reason");

        // A two-sheet book, which Save refuses for lack of a third sheet, and a three-sheet book
        // with an old text. Their bytes show that a failed save leaves the file untouched.
        xls::Book twoSheets;
        twoSheets.sheets.resize(2);
        twoSheets.sheets[0].name = "Sayfa1";
        twoSheets.sheets[1].name = "Sayfa2";
        const QByteArray twoSheetBytes = xls::writeBook(twoSheets);
        xls::Book threeSheets = twoSheets;
        threeSheets.sheets.emplace_back().name = "Sayfa3";
        threeSheets.sheets.back().cells[{0, 0}] = text("eski");
        const QByteArray workbookBytes = xls::writeBook(threeSheets);
        const QString noPermission = spreadsheet::describe(xls::Error::AccessDenied);

        // The folder yok does not exist inside the temporary folder.
        QTest::newRow("Save As into a missing folder")
            << true << "yok/karne.xls" << QByteArray() << false << spreadsheet::describe(xls::Error::FolderMissing);
        // klasor is made by the test function before the program starts.
        QTest::newRow("Save As onto a folder")
            << true << "klasor" << QByteArray() << false << spreadsheet::describe(xls::Error::IsAFolder);
        QTest::newRow("Save As over a workbook in a read-only folder")
            << true << "eski.xls" << workbookBytes << true << noPermission;
        // gitti.xls is never written, so held is empty and the file stays missing.
        QTest::newRow("Save, current file gone")
            << false << "gitti.xls" << QByteArray() << false << QStringLiteral("dosya bulunamadı");
        QTest::newRow("Save, current file no workbook") << false << "metin.xls" << QByteArray("Ad;Sınıf\nAyşe;8-A\n")
                                                        << false << spreadsheet::describe(xls::Error::NotAWorkbook);
        QTest::newRow("Save, two worksheets") << false << "iki.xls" << twoSheetBytes << false
                                              << QStringLiteral("çalışma kitabında 3. çalışma sayfası yok");
        QTest::newRow("Save, workbook in a read-only folder")
            << false << "eski.xls" << workbookBytes << true << noPermission;
        // A valid three-sheet stream is given a directory of 40 000 chained entries, so only the
        // directory's shape makes the file unusable.
        QTest::newRow("Save, current file with a directory too deep to walk")
            << false << "derin.xls" << inHugeDirectory(xls::biff::buildWorkbookStream(threeSheets, nullptr), false)
            << false << spreadsheet::describe(xls::Error::Damaged);
        QTest::newRow("Save, workbook that would grow past the size limit")
            << false << "sayilar.xls" << packedNumbersWorkbook() << false
            << spreadsheet::describe(xls::Error::TooLarge);
    }
    void failuresWarnAndChangeNothing()
    {
        QFETCH(bool, saveAs);
        QFETCH(QString, file);
        QFETCH(QByteArray, held);
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // klasor is made for every row, so the folder row has a target; the final entry count
        // includes it.
        QVERIFY(QDir(dir.path()).mkdir("klasor"));
        const QString path = dir.filePath(file);
        if (!held.isEmpty())
            writeFile(path, held);
        // An empty path leaves the folder writable for the rows that do not need it read-only.
        ReadOnlyFolder folder(readOnly ? dir.path() : QString());
        if (readOnly && !folder.done())
            NOTHESAP_SKIP_FOR_MACHINE(
                "no way to make a folder read-only here: its permissions do not bind and chattr +i did not take");

        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        fillFields(shell, storedText);
        // With Save As, the current file is another name, onceki.xls, which must survive the
        // failure; with Save, the target itself is the current file.
        const QString current = saveAs ? dir.filePath("onceki.xls") : path;
        shell.setCurrentFile(current);
        // form28 is shown so that pageState can show the visible page did not change either.
        program.registry().page("form28")->showPage();
        const QMap<QString, QString> before = pageState(program);

        if (saveAs) {
            dialogs.chooseFile(path);
            QVERIFY(!shell.saveAs());
        } else {
            shell.save();
        }
        // Exactly one box: the save warning, ending in the row's reason.
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Çalışma kitabı kaydedilemedi: %1.").arg(reason)});
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Uyarı!"));
        QCOMPARE(dialogs.boxes[0].icon, Dialogs::Icon::Information);
        QCOMPARE(pageState(program), before);
        QCOMPARE(shell.currentFile(), current);
        // fileBytes gives an empty array for a missing file, which matches an empty held.
        QCOMPARE(fileBytes(path), held);
        // Only klasor and, where the row wrote one, the held file may remain. A failed save leaves
        // no extra or partial file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 1 + (held.isEmpty() ? 0 : 1));
    }

    // What Save As writes, Open and Kaydet read, however deep its folder: at
    // the longest path the system takes a workbook is saved, opened and saved
    // again; at one byte more, Open and Save As say that the path is too long,
    // and nothing is written.
    void aPathIsTakenAsFarAsTheSystemTakesIt()
    {
        QTemporaryDir dir;
        const DeepFolder deep(dir.path(), PATH_MAX);
        QVERIFY(deep.made());
        // As the test's own comment says, PATH_MAX - 1 is the longest path the system takes;
        // PATH_MAX counts the terminating zero byte.
        const QString longest = deep.file(PATH_MAX - 1);
        const QString tooLong = deep.file(PATH_MAX);
        const QString reason = spreadsheet::describe(xls::Error::PathTooLong);
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();

        dialogs.chooseFile(tooLong);
        shell.open();
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Çalışma kitabı açılamadı: %1.").arg(reason)});
        dialogs.clear();
        fillFields(shell, storedText);
        dialogs.chooseFile(tooLong);
        QVERIFY(!shell.saveAs());
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Çalışma kitabı kaydedilemedi: %1.").arg(reason)});
        // Neither the failed Open nor the failed Save As may leave an entry in the deepest folder.
        QCOMPARE(deep.entries(), QStringList());
        dialogs.clear();

        dialogs.chooseFile(longest);
        QVERIFY(shell.saveAs());
        dialogs.chooseFile(longest);
        shell.open();
        QCOMPARE(shell.currentFile(), longest);
        // Open brings back the name that Save As wrote, so the longest path was both written and
        // read.
        QCOMPARE(shell.home()->text("Text1"), name);
        shell.home()->setText("Text1", QStringLiteral("Ali Veli"));
        // No dialog is queued: Save must write over the opened file in place, and any file dialog
        // would fail the test.
        shell.save();
        QCOMPARE(dialogs.texts(), QStringList());
        const std::optional<xls::Book> saved = xls::readBookFile(longest, nullptr);
        QVERIFY(saved);
        QCOMPARE(cellText(saved->sheets[0], 1, 0), QStringLiteral("Ali Veli"));
        // Afterwards the folder holds only the one workbook, under its own name.
        QCOMPARE(deep.entries(), QStringList{QFileInfo(longest).fileName()});
    }

    // Fill every page, Save As, Open: every field holds its text again, and
    // an entry is ticked exactly when its mark box holds a text.
    void openRestoresEveryField()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        fillFields(shell, storedText);
        // Before saving, every field must hold exactly its storedText, so that the comparison
        // after Open tests the workbook and not the filling.
        for (const ValueCell& cell : valueCells())
            QCOMPARE(shell.page(cell.page)->text(cell.control), storedText(cell));
        const QString path = m_dir.filePath("gidis-donus.xls");
        dialogs.chooseFile(path);
        QVERIFY(shell.saveAs());

        // Form7 and form28 are both shown before Open. Afterwards Form7 stays visible and form28
        // is hidden, as the checks at the end require.
        program.registry().page("Form7")->showPage();
        program.registry().page("form28")->showPage();
        dialogs.chooseFile(path);
        shell.open();
        QCOMPARE(dialogs.fileDialogs.last(), "open " + filter + u' ');
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(shell.currentFile(), path);

        for (const ValueCell& cell : valueCells()) {
            Page* page = program.registry().page(cell.page);
            QCOMPARE(page->text(cell.control), storedText(cell));
            // Only the term sheets' pages carry ticks. A tick is on exactly when its text is not
            // empty, so a single blank " " ticks its entry as well.
            if (CheckBox* tick = page->checkBox(QString(cell.control).replace("Text", "Check")); tick && cell.sheet < 3)
                QVERIFY2(tick->value() == (storedText(cell).isEmpty() ? 0 : 1),
                         qPrintable(cell.page + u'.' + tick->objectName()));
        }
        // Every subject page's header takes the name and class from the file.
        for (const QString& pageName : term1Pages + term2Pages) {
            Page* page = program.registry().page(pageName);
            QCOMPARE(page->text("Text17"), name);
            QCOMPARE(page->text("Text15"), className);
            QVERIFY(page->button("Command5")->isEnabled());
        }
        Page* form3 = program.registry().page("form3");
        // With exam 1 empty and exam 2 holding a mark, Open leaves Text2 editable and Text1
        // read-only.
        QVERIFY(!form3->textBox("Text2")->isReadOnly());
        QVERIFY(form3->textBox("Text1")->isReadOnly());
        // Form2 and Form14 hold no value cell, yet they receive the name and class too.
        for (const char* pageName : {"Form2", "Form14"}) {
            QCOMPARE(program.registry().page(pageName)->text("Text1"), name);
            QCOMPARE(program.registry().page(pageName)->text("Text2"), className);
        }
        for (const char* pageName : {"form26", "form27"}) {
            QCOMPARE(program.registry().page(pageName)->text("Text11"), name);
            QCOMPARE(program.registry().page(pageName)->text("Text9"), className);
        }
        QVERIFY(shell.home()->isVisible());
        QVERIFY(program.registry().page("Form7")->isVisible());
        QVERIFY(!program.registry().page("form28")->isVisible());

        // The opened workbook is the current file: Save As starts from it.
        dialogs.chooseFile(std::nullopt);
        QVERIFY(!shell.saveAs());
        QCOMPARE(dialogs.fileDialogs.last(), "save " + filter + u' ' + path);
    }

    // Each term sheet gives its own pages their header; the summary sheet
    // gives the term average pages theirs.
    void openTakesEachSheetsHeader()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        const QString path = m_dir.filePath("basliklar.xls");
        dialogs.chooseFile(path);
        // Saving a program with nothing entered gives a valid three-sheet file whose headers are
        // edited next.
        QVERIFY(shell.saveAs());
        std::optional<xls::Book> book = xls::readBookFile(path, nullptr);
        QVERIFY(book);
        // Each sheet gets its own header, "Ad 1" and "S1" and so on, so every page shows which
        // sheet it read from.
        for (int s = 0; s < 3; ++s) {
            book->sheets[size_t(s)].cells[{1, 0}] = text(QStringLiteral("Ad %1").arg(s + 1));
            book->sheets[size_t(s)].cells[{1, 1}] = text(QStringLiteral("S%1").arg(s + 1));
        }
        QVERIFY(xls::writeBookFile(*book, path, nullptr));

        dialogs.chooseFile(path);
        shell.open();
        QVERIFY(dialogs.boxes.isEmpty());
        // Each row gives a page, its name field, its class field and the sheet it must read;
        // form28 shows sheet 1's header in its labels.
        const QList<std::tuple<QString, QString, QString, int>> headers = {
            {"Form1", "Text1", "Text2", 1},     {"Form2", "Text1", "Text2", 1},   {"form3", "Text17", "Text15", 1},
            {"Form13", "Text17", "Text15", 1},  {"Form14", "Text1", "Text2", 2},  {"Form15", "Text17", "Text15", 2},
            {"Form25", "Text17", "Text15", 2},  {"form26", "Text11", "Text9", 3}, {"form27", "Text11", "Text9", 3},
            {"form28", "Label12", "Label10", 1}};
        for (const auto& [pageName, nameField, classField, sheet] : headers) {
            Page* page = program.registry().page(pageName);
            QCOMPARE(page->text(nameField), QStringLiteral("Ad %1").arg(sheet));
            QCOMPARE(page->text(classField), QStringLiteral("S%1").arg(sheet));
        }
    }

    void openAsksFirst_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saveDialog");
        QTest::addColumn<bool>("openDialog");
        QTest::addColumn<bool>("reset");
        // Cancel stops at the question. Yes runs Save As, and its cancelled dialog stops Open too.
        // No discards the entries, so the pages are reset even though the open dialog is
        // cancelled.
        QTest::newRow("Cancel") << Answer::Cancel << false << false << false;
        QTest::newRow("Yes, Save As cancelled") << Answer::Yes << true << false << false;
        QTest::newRow("No") << Answer::No << false << true << true;
    }
    void openAsksFirst()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, saveDialog);
        QFETCH(bool, openDialog);
        QFETCH(bool, reset);
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        // No name, but marks: the question comes all the same.
        fillFields(shell, storedText);
        shell.home()->setText("Text1", QString());
        const QMap<QString, QString> before = pageState(program);
        // The answer is queued, plus a cancel for each file dialog the row expects; idle() below
        // then shows every queued result was used.
        dialogs.answer(answer);
        if (saveDialog)
            dialogs.chooseFile(std::nullopt);
        if (openDialog)
            dialogs.chooseFile(std::nullopt);
        shell.open();
        QCOMPARE(dialogs.texts(), QStringList{"Değişiklikleri kaydetmek istiyor musunuz?"});
        QVERIFY(dialogs.idle());
        // Together with idle(), this count shows that no file dialog beyond the queued ones was
        // opened.
        QCOMPARE(dialogs.fileDialogs.size(), int(saveDialog) + int(openDialog));
        QCOMPARE(shell.anythingEntered(), !reset);
        // Where nothing is reset, every field, tick and visibility must be as it was before Open.
        if (!reset)
            QCOMPARE(pageState(program), before);
    }

    // A workbook that cannot be read whole changes no page and keeps the
    // current file; the warning says why.
    void unreadableWorkbooksChangeNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "dosya bulunamadı";
        QTest::newRow("no workbook") << "text" << spreadsheet::describe(xls::Error::NotAWorkbook);
        // An empty reason only requires the warning's opening words; the reason for a half file is
        // not checked.
        QTest::newRow("cut short") << "truncated"
                                   << "";
        QTest::newRow("two worksheets") << "two sheets"
                                        << "çalışma kitabında 3. çalışma sayfası yok";
        // B15 of Sayfa3 is row 14, column 1, where the error cell is written below.
        QTest::newRow("error value in the last cell") << "error"
                                                      << "Sayfa3 sayfasının B15 hücresi bir hata değeri (#N/A) taşıyor";
        // One character more than maxTextLength (32767), built by longTextWorkbook.
        QTest::newRow("text longer than a cell takes")
            << "long text"
            << "Sayfa1 sayfasının B2 hücresi 32767 karakterden uzun bir metin taşıyor";
        QTest::newRow("directory of 40 000 entries in a chain")
            << "deep directory" << spreadsheet::describe(xls::Error::Damaged);
        QTest::newRow("directory of 60 000 entries in a tree")
            << "wide directory" << spreadsheet::describe(xls::Error::Damaged);
        QTest::newRow("newer Excel workbook") << "xlsx" << spreadsheet::describe(xls::Error::NewerExcel);
    }
    void unreadableWorkbooksChangeNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        ScriptedDialogs dialogs;
        // The data tag in the file name gives each row a file of its own in the shared m_dir.
        const QString path = m_dir.filePath(QStringLiteral("bozuk-%1.xls").arg(QTest::currentDataTag()));
        {
            // The writing program lives only inside this block, so it is gone before the reading
            // program starts; the dialogs outlive both.
            StartedProgram writer;
            fillFields(writer.shell(), storedText);
            dialogs.chooseFile(path);
            QVERIFY(writer.shell().saveAs());
        }
        if (damage == u"missing") {
            QVERIFY(QFile::remove(path));
        } else if (damage == u"text") {
            writeFile(path, "Öğrencinin Adı\tSınıfı\n");
        } else if (damage == u"truncated") {
            // Keeps the first half of the saved bytes. Both fileBytes calls run before writeFile
            // opens the file.
            writeFile(path, fileBytes(path).left(fileBytes(path).size() / 2));
        } else if (damage == u"long text") {
            writeFile(path, longTextWorkbook(xls::maxTextLength + 1));
        } else if (damage.endsWith(u" directory")) {
            // The two directory rows keep the saved workbook stream and rebuild only the compound
            // file around it.
            const std::optional<QByteArray> stream = xls::biff::extractWorkbookStream(fileBytes(path), nullptr);
            QVERIFY(stream);
            writeFile(path, inHugeDirectory(*stream, damage == u"wide directory"));
        } else if (damage == u"xlsx") {
            // A ZIP local header: signature, version 20 and zeroed fields, then a name length of
            // 15, no extra field and the name xl/workbook.xml, as the newer Excel format begins.
            writeFile(path, QByteArray("PK\x03\x04\x14\x00\x00\x00\x00\x00", 10) + QByteArray(16, '\0')
                                + xlstest::u16(15) + xlstest::u16(0) + "xl/workbook.xml");
        } else {
            // The last two rows edit the saved workbook through the library: the third sheet is
            // dropped, or an #N/A error cell is put at B15 of Sayfa3.
            std::optional<xls::Book> book = xls::readBookFile(path, nullptr);
            QVERIFY(book);
            if (damage == u"two sheets")
                book->sheets.pop_back();
            else
                book->sheets[2].cells[{14, 1}] = {Cell::Kind::Error, "#N/A", 42, false};
            QVERIFY(xls::writeBookFile(*book, path, nullptr));
        }

        StartedProgram program;
        Shell& shell = program.shell();
        // The current file must still be set after the failed Open.
        shell.setCurrentFile(m_dir.filePath("onceki.xls"));
        const QMap<QString, QString> before = pageState(program);
        dialogs.chooseFile(path);
        QElapsedTimer timer;
        timer.start();
        shell.open();
        // Every damaged file, the 60 000-entry directory included, must be turned away within a
        // second, four times as long under the address sanitizer.
        NOTHESAP_VERIFY_WITHIN(timer, 1000);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY2(dialogs.boxes[0].text.startsWith(QStringLiteral("Çalışma kitabı açılamadı: ")),
                 qPrintable(dialogs.boxes[0].text));
        if (!reason.isEmpty())
            QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Çalışma kitabı açılamadı: %1.").arg(reason));
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Uyarı!"));
        // Any half-read content would show up here as a changed field or tick.
        QCOMPARE(pageState(program), before);
        QCOMPARE(shell.currentFile(), m_dir.filePath("onceki.xls"));
    }

private:
    // Shared by the tests, each under file names of its own; the folder is deleted with the test
    // object.
    QTemporaryDir m_dir;
};

// Makes the application object the pages need and runs the private slots in order, each _data slot
// before its test.
QTEST_MAIN(TestGradeWorkbook)
#include "tst_gradeworkbook.moc"
